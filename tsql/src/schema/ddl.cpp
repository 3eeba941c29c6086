// CREATE and DROP of tables, indexes and views; TRUNCATE TABLE.
#include "schema/ddl.h"

#include "run/interpreter.h"
#include "schema/catalog.h"
#include "schema/row_versions.h"
#include "support/ascii_case.h"
#include "translate/printer.h"

namespace tsql::detail {

Savepoint::Savepoint(Database::Impl& db, std::string name) : db_(db), name_(std::move(name)) {
  db_.exec("SAVEPOINT " + name_);
}

Savepoint::~Savepoint() {
  if (!open_) return;
  try {
    db_.exec("ROLLBACK TO " + name_);
    db_.exec("RELEASE " + name_);
  } catch (...) {
    // the connection is in trouble already; the error that brought us here is what counts
  }
  db_.invalidateSchema();
}

void Savepoint::release() {
  db_.exec("RELEASE " + name_);
  open_ = false;
}

namespace {

bool exists(Database::Impl& db, const char* sql, const std::string& a, const std::string& b = {}) {
  PreparedStatement ps = db.prepare(sql, "");
  sqlite3_bind_text(ps.get(), 1, a.c_str(), -1, SQLITE_TRANSIENT);
  if (!b.empty()) sqlite3_bind_text(ps.get(), 2, b.c_str(), -1, SQLITE_TRANSIENT);
  return sqlite3_step(ps.get()) == SQLITE_ROW;
}

std::string schemaOf(const std::string& table) {
  return !table.empty() && (table[0] == '#' || table[0] == '@') ? "temp" : "main";
}

std::string storedName(Database::Impl& db, const std::string& name) {
  const TableInfo* t = db.schema->table(name);
  return t ? t->name : name;
}

}  // namespace

bool tableExists(Database::Impl& db, const std::string& name) {
  std::string sql = "SELECT 1 FROM " + schemaOf(name) +
                    ".sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE";
  return exists(db, sql.c_str(), name);
}

bool referencedByOthers(Database::Impl& db, const std::string& table) {
  std::string sql =
      "SELECT m.name FROM " + schemaOf(table) +
      ".sqlite_schema m JOIN pragma_foreign_key_list(m.name) f "
      "WHERE m.type = 'table' AND f.\"table\" = ?1 COLLATE NOCASE AND m.name <> ?1 COLLATE NOCASE";
  return exists(db, sql.c_str(), table);
}

TableModel loadTable(Database::Impl& db, const std::string& name) {
  std::string sql = "SELECT sql FROM " + schemaOf(name) +
                    ".sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE";
  PreparedStatement ps = db.prepare(sql, "");
  sqlite3_bind_text(ps.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(ps.get()) != SQLITE_ROW)
    throwSql(4902, "Cannot find the object \"" + name +
                       "\" because it does not exist or you do not have permissions.");
  TableModel m = modelFromSql(reinterpret_cast<const char*>(sqlite3_column_text(ps.get(), 0)));
  m.temp = schemaOf(name) == "temp";
  return m;
}

void createTable(Database::Impl& db, const Statement& s) {
  std::string name = s.table.last();
  if (tableExists(db, name) || exists(db,
                                      "SELECT 1 FROM main.tsql_objects WHERE name = ?1 COLLATE "
                                      "NOCASE AND type IN ('U','V','P','FN')",
                                      name))
    throwSql(2714, "There is already an object named '" + name + "' in the database.");
  Printer printer(*db.schema, nullptr, db.dateOrder_);
  TableModel model = modelFromCreate(s, printer);
  // a constraint is an object of the database: its name must be free (the names the layer makes
  // up for unnamed ones stand for SQL Server's unique generated names and are not checked)
  if (!model.temp) {
    std::vector<std::string> named;
    auto claim = [&](const ConstraintDef& c) {
      if (c.name.empty()) return;
      bool twice = false;
      for (const auto& n : named) twice = twice || iequals(n, c.name);
      if (twice || iequals(c.name, name) ||
          exists(db, "SELECT 1 FROM main.tsql_objects WHERE name = ?1 COLLATE NOCASE", c.name))
        throwSql(2714, "There is already an object named '" + c.name + "' in the database.");
      named.push_back(c.name);
    };
    for (const auto& def : s.columnDefs)
      for (const auto& c : def.constraints) claim(c);
    for (const auto& c : s.constraints) claim(c);
  }
  for (const auto& f : model.foreignKeys)
    if (!iequals(f.refTable, name) && !tableExists(db, f.refTable))
      throwSql(1767, "Foreign key '" + f.name + "' references invalid table '" + f.refTable + "'.");
  Savepoint sp(db, "tsql_create");
  db.exec(model.createSql());
  keepRowVersions(db, model);
  if (!model.temp) syncTableObjects(db, name);
  if (model.temp) db.tempIdentities.erase(toLowerAscii(name));
  for (const auto& def : s.columnDefs) {
    if (!def.identity) continue;
    storeIdentity(db, name, model.temp, def.identitySeed, def.identityStep);
    if (def.identitySeed != 1)
      db.exec("INSERT INTO " + std::string(model.temp ? "temp" : "main") +
              ".sqlite_sequence (name, seq) VALUES (" + Printer::stringLiteral(name) + ", " +
              std::to_string(def.identitySeed - 1) + ")");
  }
  sp.release();
  db.invalidateSchema();
}

void dropTables(Database::Impl& db, const Statement& s) {
  for (const auto& n : s.names) {
    std::string name = n.last();
    if (!tableExists(db, name)) {
      if (s.ifExists) continue;
      throwSql(3701, "Cannot drop the table '" + name +
                         "', because it does not exist or you do not have permission.");
    }
    name = storedName(db, name);
    std::string schema = schemaOf(name);
    // SQL Server refuses to drop a table that another table refers to
    if (referencedByOthers(db, name))
      throwSql(3726, "Could not drop object 'dbo." + name +
                         "' because it is referenced by a FOREIGN KEY constraint.");
    Savepoint sp(db, "tsql_drop");
    db.exec("DROP TABLE " + schema + "." + Printer::quote(name));
    if (schema == "main") dropTableObjects(db, name);
    sp.release();
    db.invalidateSchema();
  }
}

void createIndex(Database::Impl& db, const Statement& s) {
  std::string table = s.table.last();
  if (!tableExists(db, table))
    throwSql(1088, "Cannot find the object \"" + table +
                       "\" because it does not exist or you do not have permissions.");
  table = storedName(db, table);
  const TableInfo* info = db.schema->table(table);
  std::string schema = schemaOf(table);
  std::string sql = "SELECT 1 FROM " + schema +
                    ".sqlite_schema WHERE type = 'index' AND name = ?1 COLLATE NOCASE";
  if (exists(db, sql.c_str(), s.name2))
    throwSql(1913, "The operation failed because an index or statistics with name '" + s.name2 +
                       "' already exists on table '" + table + "'.");
  std::string cols;
  for (size_t i = 0; i < s.indexColumns.size(); ++i) {
    const auto& c = s.indexColumns[i];
    if (!info || !info->find(c.name))
      throwSql(1911, "Column name '" + c.name + "' does not exist in the target table or view.");
    cols += (i ? ", " : "") + Printer::quote(info->find(c.name)->name) + (c.desc ? " DESC" : "");
  }
  // INCLUDE columns only make an index covering in SQL Server; they change nothing here
  std::string out = std::string("CREATE ") + (s.unique ? "UNIQUE " : "") + "INDEX " + schema + "." +
                    Printer::quote(s.name2) + " ON " + Printer::quote(table) + " (" + cols + ")";
  if (s.where) {
    Printer printer(*db.schema, nullptr, db.dateOrder_);
    out += " WHERE " + printer.expr(*s.where).sql;
  }
  try {
    db.exec(out);
  } catch (SqlError& e) {
    if (e.number == 2601 || e.number == 2627) {
      e.number = 1505;
      e.message =
          "The CREATE UNIQUE INDEX statement terminated because a duplicate key was found for the "
          "object name 'dbo." +
          table + "' and the index name '" + s.name2 + "'.";
    }
    throw;
  }
  db.invalidateSchema();
}

void dropIndexes(Database::Impl& db, const Statement& s) {
  for (const auto& n : s.names) {
    // DROP INDEX table.index or DROP INDEX index ON table
    std::string index = n.last();
    std::string table = n.parts.size() >= 2 ? n.parts[n.parts.size() - 2] : std::string();
    std::string schema = schemaOf(table);
    std::string sql = "SELECT 1 FROM " + schema +
                      ".sqlite_schema WHERE type = 'index' AND name = ?1 COLLATE NOCASE" +
                      std::string(table.empty() ? "" : " AND tbl_name = ?2 COLLATE NOCASE");
    if (!exists(db, sql.c_str(), index, table)) {
      if (exists(db,
                 "SELECT 1 FROM main.tsql_objects WHERE name = ?1 COLLATE NOCASE AND type IN "
                 "('PK','UQ')",
                 index))
        throwSql(3723, "An explicit DROP INDEX is not allowed on index '" + table + "." + index +
                           "'. It is being used for PRIMARY KEY or UNIQUE constraint enforcement.");
      if (s.ifExists) continue;
      throwSql(3701, "Cannot drop the index '" + (table.empty() ? index : table + "." + index) +
                         "', because it does not exist or you do not have permission.");
    }
    db.exec("DROP INDEX " + schema + "." + Printer::quote(index));
    db.invalidateSchema();
  }
}

void truncateTable(Database::Impl& db, const Statement& s) {
  std::string table = s.table.last();
  if (!tableExists(db, table))
    throwSql(4701, "Cannot find the object \"" + table +
                       "\" because it does not exist or you do not have permissions.");
  table = storedName(db, table);
  std::string schema = schemaOf(table);
  if (referencedByOthers(db, table))
    throwSql(4712, "Cannot truncate table '" + table +
                       "' because it is being referenced by a FOREIGN KEY constraint.");
  Savepoint sp(db, "tsql_truncate");
  db.exec("DELETE FROM " + schema + "." + Printer::quote(table));
  // TRUNCATE starts the identity again at its seed
  if (exists(db,
             ("SELECT 1 FROM " + schema + ".sqlite_schema WHERE name = 'sqlite_sequence'").c_str(),
             "")) {
    int64_t seed = 1, step = 1;
    identityOf(db, table, schema == "temp", seed, step);
    db.exec("DELETE FROM " + schema +
            ".sqlite_sequence WHERE name = " + Printer::stringLiteral(table));
    if (seed != 1)
      db.exec("INSERT INTO " + schema + ".sqlite_sequence (name, seq) VALUES (" +
              Printer::stringLiteral(table) + ", " + std::to_string(seed - 1) + ")");
  }
  sp.release();
}

void createView(Database::Impl& db, const Statement& s) {
  std::string name = s.table.last();
  bool present = exists(
      db, "SELECT 1 FROM main.sqlite_schema WHERE type = 'view' AND name = ?1 COLLATE NOCASE",
      name);
  if (present && !s.isAlter)
    throwSql(2714, "There is already an object named '" + name + "' in the database.");
  if (!present && tableExists(db, name))
    throwSql(2714, "There is already an object named '" + name + "' in the database.");
  Printer printer(*db.schema, nullptr, db.dateOrder_);
  std::string select = printer.query(*s.query);
  std::string cols;
  for (size_t i = 0; i < s.columns.size(); ++i)
    cols += (i ? ", " : "") + Printer::quote(s.columns[i]);
  if (s.columns.empty()) {
    std::vector<Column> result = columnsOf(db.prepare(select, s.sourceText).get());
    for (size_t i = 0; i < result.size(); ++i)
      if (result[i].name.empty())
        throwSql(4511,
                 "Create View or Function failed because no column name was specified for column " +
                     std::to_string(i + 1) + ".");
  }
  Savepoint sp(db, "tsql_view");
  if (present) db.exec("DROP VIEW main." + Printer::quote(storedName(db, name)));
  db.exec("CREATE VIEW main." + Printer::quote(name) + (cols.empty() ? "" : " (" + cols + ")") +
          " AS " + select);
  storeRoutine(db, name, "V", s.definitionText);
  sp.release();
  db.invalidateSchema();
}

void dropViews(Database::Impl& db, const Statement& s) {
  for (const auto& n : s.names) {
    std::string name = n.last();
    if (!exists(db,
                "SELECT 1 FROM main.sqlite_schema WHERE type = 'view' AND name = ?1 COLLATE NOCASE",
                name)) {
      if (s.ifExists) continue;
      throwSql(3701, "Cannot drop the view '" + name +
                         "', because it does not exist or you do not have permission.");
    }
    Savepoint sp(db, "tsql_view");
    db.exec("DROP VIEW main." + Printer::quote(storedName(db, name)));
    dropRoutine(db, name);
    sp.release();
    db.invalidateSchema();
  }
}

}  // namespace tsql::detail
