#pragma once
// The layer's side of the kill points (tsql/kill_points.h): every connection it opens calls this.
struct sqlite3;

namespace tsql::detail {

// Counts the connection's statements while the kill points are armed; does nothing otherwise.
void watchStatements(sqlite3* db);

}  // namespace tsql::detail
