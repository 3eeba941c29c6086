#pragma once
// ROWVERSION (TIMESTAMP) columns: a counter for the database and the triggers that give every
// inserted and updated row its next value (row_versions.cpp).
#include "run/session.h"
#include "schema/schema_cache.h"
#include "schema/table_model.h"

struct sqlite3;

namespace tsql::detail {

struct Statement;

// tsql_rowversion(n): the 8 bytes of a row version, most significant first.
void registerRowVersionFunction(sqlite3* db);
// Gives the row version column of `table` (if it has one) its triggers and the database its
// counter, where they are missing.
void keepRowVersions(Database::Impl& db, const TableModel& table);
// @@DBTS: the row version given last in the database.
Value databaseTimestamp(Database::Impl& db);
// 273 for an INSERT that names the row version column of `table`, 272 for an UPDATE that sets it.
void refuseRowVersionWrites(const TableInfo& table, const Statement& s);

}  // namespace tsql::detail
