// CREATE SCHEMA and DROP SCHEMA. A schema is a row of type 'SCH' in the object table; an object
// in it is kept under "schema.name" (see foldSchema), so it is a table, view or routine of its
// own name to SQLite and to the object table, and the catalogue views read the schema back from
// the name. dbo, guest, INFORMATION_SCHEMA and sys always exist.
#include "schema/catalog.h"
#include "schema/ddl.h"
#include "support/ascii_case.h"
#include "support/errors.h"

namespace tsql::detail {

namespace {

bool fixedSchema(const std::string& name) {
  return iequals(name, "dbo") || iequals(name, "guest") || iequals(name, "INFORMATION_SCHEMA") ||
         iequals(name, "sys");
}

bool schemaExists(Database::Impl& db, const std::string& name) {
  if (fixedSchema(name)) return true;
  PreparedStatement ps = db.prepare(
      "SELECT 1 FROM main.tsql_objects WHERE type = 'SCH' AND name = ?1 COLLATE NOCASE", "");
  sqlite3_bind_text(ps.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  return db.stepOwn(ps.get()) == SQLITE_ROW;
}

}  // namespace

void createSchema(Database::Impl& db, const Statement& s) {
  const std::string& name = s.name2;
  if (schemaExists(db, name))
    throwSql(2714, "There is already an object named '" + name + "' in the database.");
  PreparedStatement ps = db.prepare(
      "INSERT INTO main.tsql_objects (name, type, create_date, modify_date) VALUES (?1, 'SCH', "
      "datetime('now','localtime'), datetime('now','localtime'))",
      "");
  sqlite3_bind_text(ps.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  int rc = db.stepOwn(ps.get());
  if (rc != SQLITE_DONE) throw sqliteError(db.db, rc, "CREATE SCHEMA");
}

void dropSchemas(Database::Impl& db, const Statement& s) {
  for (const auto& n : s.names) {
    const std::string& name = n.last();
    if (fixedSchema(name))
      throwSql(3708, "Cannot drop the schema '" + name + "' because it is a system schema.");
    if (!schemaExists(db, name)) {
      if (s.ifExists) continue;
      throwSql(3701, "Cannot drop the schema '" + name +
                         "', because it does not exist or you do not have permission.");
    }
    // a schema that still holds objects stays
    PreparedStatement used = db.prepare(
        "SELECT substr(name, length(?1) + 2) FROM main.tsql_objects WHERE type <> 'SCH' AND "
        "parent_object_id = 0 AND name LIKE ?1 || '.%' ESCAPE '\\' ORDER BY object_id",
        "");
    std::string pattern;
    for (char c : name)
      pattern += (c == '%' || c == '_' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    sqlite3_bind_text(used.get(), 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
    if (db.stepOwn(used.get()) == SQLITE_ROW)
      throwSql(3729, "Cannot drop schema '" + name +
                         "' because it is being referenced by object '" +
                         reinterpret_cast<const char*>(sqlite3_column_text(used.get(), 0)) + "'.");
    PreparedStatement drop = db.prepare(
        "DELETE FROM main.tsql_objects WHERE type = 'SCH' AND name = ?1 COLLATE NOCASE", "");
    sqlite3_bind_text(drop.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    db.stepOwn(drop.get());
  }
}

void requireSchemaOf(Database::Impl& db, const Name& object) {
  const std::string& name = object.last();
  size_t dot = name.find('.');
  if (dot == std::string::npos || (!name.empty() && (name[0] == '#' || name[0] == '@'))) return;
  std::string schema = name.substr(0, dot);
  if (!schemaExists(db, schema))
    throwSql(2760, "The specified schema name \"" + schema +
                       "\" either does not exist or you do not have permission to use it.");
}

}  // namespace tsql::detail
