#pragma once
// A text dump of a database's schema, catalogue and rows, to see that running a script again
// changes nothing.
#include <string>

#include "test_support.h"

namespace tsql::testing {

inline std::string dump(Database& db) {
  std::string out;
  for (const auto& r :
       rawQuery(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY type, name"))
    out += r[0] + " " + r[1] + ": " + r[2] + "\n";
  // by name: a procedure dropped and created again gets a new id, in SQL Server as well
  for (const auto& r : rawQuery(
           db,
           "SELECT o.name, o.type, ifnull(p.name, ''), ifnull(o.parent_column, ''), "
           "ifnull(o.definition, ''), ifnull(o.ref_table, '') FROM tsql_objects o "
           "LEFT JOIN tsql_objects p ON p.object_id = o.parent_object_id ORDER BY o.name, o.type"))
    out += "object " + r[0] + " " + r[1] + " " + r[2] + " " + r[3] + " " + r[4] + " " + r[5] + "\n";
  for (const auto& t : rawQuery(db,
                                "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT "
                                "LIKE 'tsql%' AND name <> 'sqlite_sequence' ORDER BY name")) {
    out += "rows of " + t[0] + "\n";
    // row versions are new on every write; they are not part of the comparison
    for (const auto& r : rawQuery(db, "SELECT * FROM \"" + t[0] + "\" ORDER BY 1")) {
      for (const auto& c : r) out += c + "|";
      out += "\n";
    }
  }
  for (const auto& r : rawQuery(
           db, "SELECT name, seq FROM sqlite_sequence WHERE name <> 'tsql_objects' ORDER BY name"))
    out += "sequence " + r[0] + " " + r[1] + "\n";
  return out;
}

// Runs an update script twice: the second run must leave the database as the first one left it.
inline void expectSecondRunChangesNothing(Database& db, const std::string& script) {
  db.execute(script);
  std::string first = dump(db);
  db.execute(script);
  EXPECT_EQ(dump(db), first);
}

}  // namespace tsql::testing
