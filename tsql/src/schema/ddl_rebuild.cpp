// Changing a table that SQLite's ALTER TABLE cannot change. Two ways:
// - in place, when only the text of the definition changes (foreign keys, checks, defaults):
//   rows that read a changed default from the definition get their values written into them,
//   the stored definition is replaced, and the rows are checked against the new constraints;
// - by a rebuild when the rows must be rewritten: SQLite's documented procedure (foreign keys
//   off outside the transaction, new table, copy, drop, rename, indexes and triggers again,
//   foreign_key_check), with the AUTOINCREMENT counter carried over and legacy renaming so that
//   views naming the table do not break the rename. Inside a transaction, a table that foreign
//   keys point at cannot be dropped (the drop deletes its rows first, which cascades into the
//   children, and the keys cannot be switched off there): the new table's pages and the old
//   one's change places in the schema instead, and the old pages go with the working table.
#include <cctype>

#include "schema/catalog.h"
#include "schema/ddl.h"
#include "support/ascii_case.h"
#include "translate/printer.h"

namespace tsql::detail {

namespace {

std::vector<std::string> textColumn(Database::Impl& db, const std::string& sql,
                                    const std::string& arg) {
  PreparedStatement ps = db.prepare(sql, "");
  sqlite3_bind_text(ps.get(), 1, arg.c_str(), -1, SQLITE_TRANSIENT);
  std::vector<std::string> out;
  while (sqlite3_step(ps.get()) == SQLITE_ROW) {
    auto t = sqlite3_column_text(ps.get(), 0);
    out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
  }
  return out;
}

int64_t intValue(Database::Impl& db, const std::string& sql, const std::string& arg = {}) {
  PreparedStatement ps = db.prepare(sql, "");
  if (!arg.empty()) sqlite3_bind_text(ps.get(), 1, arg.c_str(), -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(ps.get());
  if (rc == SQLITE_ROW) return sqlite3_column_int64(ps.get(), 0);
  if (rc != SQLITE_DONE) throw sqliteError(db.db, rc, sql);
  return -1;
}

// Rows of `table` that break its foreign keys: the first one as a message, empty when none.
std::string foreignKeyViolation(Database::Impl& db, const std::string& table,
                                const TableModel* model) {
  PreparedStatement ps =
      db.prepare("PRAGMA main.foreign_key_check(" + Printer::quote(table) + ")", "");
  int rc = sqlite3_step(ps.get());
  if (rc == SQLITE_DONE) return {};
  if (rc != SQLITE_ROW) throw sqliteError(db.db, rc, "foreign_key_check");
  std::string parent = reinterpret_cast<const char*>(sqlite3_column_text(ps.get(), 2));
  int fkid = sqlite3_column_int(ps.get(), 3);
  std::string name;
  // pragma_foreign_key_list numbers the keys from the last one declared
  if (model && fkid >= 0 && static_cast<size_t>(fkid) < model->foreignKeys.size())
    name = model->foreignKeys[model->foreignKeys.size() - 1 - static_cast<size_t>(fkid)].name;
  std::string column;
  if (model && fkid >= 0 && static_cast<size_t>(fkid) < model->foreignKeys.size()) {
    const auto& refs =
        model->foreignKeys[model->foreignKeys.size() - 1 - static_cast<size_t>(fkid)].refColumns;
    if (!refs.empty()) column = ", column '" + refs[0] + "'";
  }
  return "The ALTER TABLE statement conflicted with the FOREIGN KEY constraint \"" + name +
         "\". The conflict occurred in database \"main\", table \"dbo." + parent + "\"" + column +
         ".";
}

// CHECK constraints are not enforced while it lives (PRAGMA ignore_check_constraints).
class ChecksIgnored {
 public:
  explicit ChecksIgnored(Database::Impl& db)
      : db_(db), already_(intValue(db, "PRAGMA ignore_check_constraints") == 1) {
    if (!already_) db_.exec("PRAGMA ignore_check_constraints = ON");
  }
  ~ChecksIgnored() {
    try {
      if (!already_) db_.exec("PRAGMA ignore_check_constraints = OFF");
    } catch (...) {
      // the connection is in trouble already; the error that brought us here is what counts
    }
  }
  ChecksIgnored(const ChecksIgnored&) = delete;
  ChecksIgnored& operator=(const ChecksIgnored&) = delete;

 private:
  Database::Impl& db_;
  bool already_;
};

bool hasReferrers(Database::Impl& db, const std::string& table, const TableModel& target) {
  for (const auto& f : target.foreignKeys)
    if (iequals(f.refTable, table)) return true;
  return referencedByOthers(db, table);
}

// The column that an UPDATE writing the rows again sets to itself: preferably one that sets off
// no foreign key check (rows may break a key added WITH NOCHECK), no key index and no rowid change.
std::string quietColumn(const TableModel& t) {
  std::string best;
  int bestCost = 99;
  for (const auto& c : t.columns) {
    int cost = &c == t.rowidColumn() ? 4 : 0;
    for (const auto& f : t.foreignKeys) cost |= usesColumn(f.columns, c.name) ? 2 : 0;
    if (t.primaryKey) cost |= usesColumn(t.primaryKey->columns, c.name) ? 1 : 0;
    for (const auto& u : t.uniques) cost |= usesColumn(u.columns, c.name) ? 1 : 0;
    if (cost < bestCost) {
      best = c.name;
      bestCost = cost;
    }
  }
  return best;
}

// A definition put in place must keep where each value is found in the rows.
void checkSameRowFormat(const TableModel& stored, const TableModel& target) {
  bool same = stored.columns.size() == target.columns.size();
  for (size_t i = 0; same && i < stored.columns.size(); ++i)
    same = iequals(stored.columns[i].name, target.columns[i].name);
  const ColumnModel* a = stored.rowidColumn();
  const ColumnModel* b = target.rowidColumn();
  same = same && (a == nullptr) == (b == nullptr) && (!a || iequals(a->name, b->name));
  if (!same)
    throwSql(4929, "The change of table '" + target.name +
                       "' moves values within its rows; it cannot be made in place.");
}

// SQLite's ADD COLUMN leaves the rows that were there alone: they hold no value for the new
// column and read its default from the stored definition, in the column's type. Before the
// definition gives a column another default (or its default another type), every row that may
// be such a row (it reads the old default, or NULL) is written again, and then holds all its
// values itself. The other rows hold their value already and are not touched.
void writeDefaultsIntoRows(Database::Impl& db, const TableModel& stored, const TableModel& target) {
  std::string where;
  for (size_t i = 0; i < target.columns.size(); ++i) {
    const ColumnModel& before = stored.columns[i];
    const ColumnModel& after = target.columns[i];
    if (before.defaultSql == after.defaultSql &&
        (before.defaultSql.empty() || iequals(before.declType, after.declType)))
      continue;
    std::string q = Printer::quote(before.name);
    where += (where.empty() ? "" : " OR ") + q + " IS NULL";
    if (!before.defaultSql.empty()) where += " OR " + q + " IS (" + before.defaultSql + ")";
  }
  if (where.empty()) return;
  std::string set = Printer::quote(quietColumn(stored));
  // the values stay as they are, so there is nothing for the checks to check (rows may break a
  // check added WITH NOCHECK)
  ChecksIgnored quiet(db);
  db.exec("UPDATE main." + Printer::quote(target.name) + " SET " + set + " = " + set + " WHERE " +
          where);
}

// The rows must satisfy the checks a change adds WITH CHECK.
void verifyChecks(Database::Impl& db, const TableModel& table,
                  const std::vector<CheckModel>& checks) {
  for (const auto& c : checks) {
    int64_t bad =
        intValue(db, "SELECT 1 FROM " + std::string(table.temp ? "temp." : "main.") +
                         Printer::quote(table.name) + " WHERE NOT (" + c.sql + ") LIMIT 1");
    if (bad == 1)
      throwSql(547, "The ALTER TABLE statement conflicted with the CHECK constraint \"" + c.name +
                        "\". The conflict occurred in database \"main\", table \"dbo." +
                        table.name + "\".");
  }
}

// A failure while the rows are copied into the new table, told in the words of the change.
SqlError copyError(const SqlError& e, const TableModel& target, const std::string& fresh) {
  SqlError out = e;
  if (e.number == 2601 || e.number == 2627) {
    // the new key or unique constraint over rows that hold a value twice
    std::string index = target.primaryKey ? target.primaryKey->name : std::string();
    for (const auto& u : target.uniques) {
      std::string cols;
      for (const auto& c : u.columns) cols += (cols.empty() ? "" : ", ") + fresh + "." + c;
      if (e.native.find(cols) != std::string::npos &&
          e.native.size() - e.native.find(cols) == cols.size())
        index = u.name;
    }
    out.number = 1505;
    out.message =
        "The CREATE UNIQUE INDEX statement terminated because a duplicate key was found for the "
        "object name 'dbo." +
        target.name + "' and the index name '" + index + "'.";
    return out;
  }
  for (size_t p; (p = out.message.find(fresh)) != std::string::npos;)
    out.message.replace(p, fresh.size(), target.name);
  if (e.number == 515 && out.message.size() >= 13 &&
      out.message.compare(out.message.size() - 13, 13, "INSERT fails.") == 0)
    out.message.replace(out.message.size() - 13, 13, "UPDATE fails.");
  return out;
}

// The stored CREATE TABLE text under the name `as`: only the name after CREATE TABLE changes, so
// the constraints stay in the order that numbers the table's automatic indexes.
std::string renamedDefinition(const std::string& sql, const std::string& as) {
  static const std::string prefix = "CREATE TABLE";
  if (sql.size() < prefix.size() || !iequals(sql.substr(0, prefix.size()), prefix))
    throwSql(4929, "Not a table definition: " + sql);
  size_t at = prefix.size();
  while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at]))) ++at;
  size_t end = at;
  if (end < sql.size() && (sql[end] == '"' || sql[end] == '[' || sql[end] == '`')) {
    const char close = sql[end] == '[' ? ']' : sql[end];
    for (++end; end < sql.size(); ++end)
      if (sql[end] == close) {
        if (close != ']' && end + 1 < sql.size() && sql[end + 1] == close)
          ++end;  // doubled: part of the name
        else
          break;
      }
    ++end;
  } else {
    while (end < sql.size() && !std::isspace(static_cast<unsigned char>(sql[end])) &&
           sql[end] != '(')
      ++end;
  }
  const size_t body = sql.find_first_not_of(" \t\r\n", end);
  if (body == std::string::npos || sql[body] != '(')
    throwSql(4929, "The definition of a table cannot be read back for a change: " + sql);
  return prefix + " " + Printer::quote(as) + " " + sql.substr(body);
}

// The tables whose foreign keys point at `table` (itself left out).
std::vector<std::string> referrersOf(Database::Impl& db, const std::string& table) {
  return textColumn(
      db,
      "SELECT DISTINCT m.name FROM main.sqlite_schema m JOIN pragma_foreign_key_list(m.name) f "
      "WHERE m.type = 'table' AND f.\"table\" = ?1 COLLATE NOCASE AND m.name <> ?1 COLLATE NOCASE",
      table);
}

// A row of `child` that breaks one of its keys pointing at `parent`, as a message; empty when none.
std::string childViolation(Database::Impl& db, const std::string& child,
                           const std::string& parent) {
  PreparedStatement ps = db.prepare(
      "SELECT \"parent\" FROM pragma_foreign_key_check(?1) WHERE \"parent\" = ?2 COLLATE NOCASE",
      "");
  sqlite3_bind_text(ps.get(), 1, child.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(ps.get(), 2, parent.c_str(), -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(ps.get());
  if (rc == SQLITE_DONE) return {};
  if (rc != SQLITE_ROW) throw sqliteError(db.db, rc, "foreign_key_check");
  return "The ALTER TABLE statement conflicted with the REFERENCE constraint of table \"dbo." +
         child + "\". The conflict occurred in database \"main\", table \"dbo." + parent + "\".";
}

struct SchemaEntry {
  std::string name;
  int64_t rootpage = 0;
  std::string sql;
};

SchemaEntry tableEntry(Database::Impl& db, const std::string& name) {
  PreparedStatement ps = db.prepare(
      "SELECT name, rootpage, sql FROM main.sqlite_schema WHERE type = 'table' AND name = ?1 "
      "COLLATE NOCASE",
      "");
  sqlite3_bind_text(ps.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(ps.get()) != SQLITE_ROW)
    throwSql(4902, "Cannot find the object \"" + name + "\".");
  return SchemaEntry{reinterpret_cast<const char*>(sqlite3_column_text(ps.get(), 0)),
                     sqlite3_column_int64(ps.get(), 1),
                     reinterpret_cast<const char*>(sqlite3_column_text(ps.get(), 2))};
}

void runBound(Database::Impl& db, const std::string& sql, const std::vector<std::string>& texts,
              const std::vector<int64_t>& numbers = {}) {
  PreparedStatement ps = db.prepare(sql, "");
  int i = 1;
  for (const auto& t : texts) sqlite3_bind_text(ps.get(), i++, t.c_str(), -1, SQLITE_TRANSIENT);
  for (auto n : numbers) sqlite3_bind_int64(ps.get(), i++, n);
  int rc = sqlite3_step(ps.get());
  if (rc != SQLITE_DONE) throw sqliteError(db.db, rc, "UPDATE sqlite_schema");
}

// `table` takes the pages and the definition of `fresh` (its automatic indexes with them), and
// `fresh` those of `table`; no row is deleted, so no key pointing at `table` acts. The entry of
// an automatic index must come after its table's entry in the schema, so the ones that move to
// `fresh` are put at the end.
void swapTablePages(Database::Impl& db, const std::string& table, const std::string& fresh) {
  const SchemaEntry old = tableEntry(db, table);
  const SchemaEntry made = tableEntry(db, fresh);
  const std::string oldSqlAsFresh = renamedDefinition(old.sql, made.name);
  const std::string newSql = renamedDefinition(made.sql, old.name);
  int64_t version = intValue(db, "PRAGMA main.schema_version");
  db.exec("PRAGMA writable_schema = ON");
  try {
    runBound(
        db,
        "UPDATE main.sqlite_schema SET rootpage = CASE name WHEN ?1 THEN ?5 ELSE ?6 END, "
        "sql = CASE name WHEN ?1 THEN ?3 ELSE ?4 END WHERE type = 'table' AND name IN (?1, ?2)",
        {old.name, made.name, newSql, oldSqlAsFresh}, {made.rootpage, old.rootpage});
    runBound(db,
             "UPDATE main.sqlite_schema SET name = 'sqlite_autoindex_' || CASE tbl_name WHEN ?1 "
             "THEN ?2 ELSE ?1 END || "
             "substr(name, length('sqlite_autoindex_' || tbl_name) + 1), tbl_name = CASE tbl_name "
             "WHEN ?1 THEN ?2 ELSE ?1 END "
             "WHERE type = 'index' AND sql IS NULL AND tbl_name IN (?1, ?2)",
             {old.name, made.name});
    std::vector<int64_t> moving;
    {
      PreparedStatement list = db.prepare(
          "SELECT rowid FROM main.sqlite_schema WHERE type = 'index' AND sql IS NULL AND tbl_name "
          "= ?1 ORDER BY rowid",
          "");
      sqlite3_bind_text(list.get(), 1, made.name.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(list.get()) == SQLITE_ROW)
        moving.push_back(sqlite3_column_int64(list.get(), 0));
    }
    for (int64_t rowid : moving)
      runBound(db,
               "UPDATE main.sqlite_schema SET rowid = (SELECT max(rowid) + 1 FROM "
               "main.sqlite_schema) WHERE rowid = ?1",
               {}, {rowid});
    db.exec("PRAGMA main.schema_version = " + std::to_string(version + 1));
    db.exec("PRAGMA writable_schema = RESET");  // off, and the schema is read again
  } catch (...) {
    db.exec("PRAGMA writable_schema = RESET");
    throw;
  }
  db.invalidateSchema();
}
}  // namespace

void checkForeignKeys(Database::Impl& db, const TableModel& table) {
  std::string v = foreignKeyViolation(db, table.name, &table);
  if (!v.empty()) throwSql(547, v);
}

void replaceDefinition(Database::Impl& db, const TableModel& target, bool checkKeys,
                       const std::vector<CheckModel>& newChecks) {
  Savepoint sp(db, "tsql_alter");
  TableModel stored = loadTable(db, target.name);
  checkSameRowFormat(stored, target);
  writeDefaultsIntoRows(db, stored, target);
  int64_t version = intValue(db, "PRAGMA main.schema_version");
  db.exec("PRAGMA writable_schema = ON");
  try {
    PreparedStatement ps =
        db.prepare("UPDATE main.sqlite_schema SET sql = ?1 WHERE type = 'table' AND name = ?2", "");
    std::string sql = target.createSql();
    sqlite3_bind_text(ps.get(), 1, sql.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ps.get(), 2, target.name.c_str(), -1, SQLITE_TRANSIENT);
    int rc = db.stepOwn(ps.get());
    if (rc != SQLITE_DONE) throw sqliteError(db.db, rc, "UPDATE sqlite_schema");
    db.exec("PRAGMA main.schema_version = " + std::to_string(version + 1));
    db.exec("PRAGMA writable_schema = RESET");  // off, and the schema is read again
  } catch (...) {
    db.exec("PRAGMA writable_schema = RESET");  // off, and the schema is read again
    throw;
  }
  db.invalidateSchema();
  // the rows must satisfy what was added
  if (checkKeys) checkForeignKeys(db, target);
  verifyChecks(db, target, newChecks);
  syncTableObjects(db, target.name);
  sp.release();
  db.invalidateSchema();
}

void rebuildTable(Database::Impl& db, const TableModel& target,
                  const std::vector<RebuildCopy>& copy, bool checkKeys,
                  const std::vector<CheckModel>& newChecks) {
  const std::string& name = target.name;
  const std::string schema = target.temp ? "temp" : "main";
  const std::string quoted = schema + "." + Printer::quote(name);
  const std::string fresh = "tsql_rebuild_" + name;
  db.syncTransactionState();
  bool outside = sqlite3_get_autocommit(db.db) != 0;
  bool keysOn = intValue(db, "PRAGMA foreign_keys") == 1;
  // inside a transaction the keys stay on: a table they point at changes pages instead of being
  // dropped
  const bool swap = !outside && keysOn && !target.temp && hasReferrers(db, name, target);
  // what has to be made again after the old table is gone (after a swap the triggers stay with the
  // table)
  auto extras = textColumn(db,
                           "SELECT sql FROM " + schema +
                               ".sqlite_schema WHERE tbl_name = ?1 COLLATE NOCASE AND type IN " +
                               (swap ? "('index')" : "('index','trigger')") +
                               " AND sql IS NOT NULL ORDER BY type",
                           name);
  auto indexNames = swap ? textColumn(db,
                                      "SELECT name FROM main.sqlite_schema WHERE tbl_name = ?1 "
                                      "COLLATE NOCASE AND type = 'index' AND sql IS NOT NULL",
                                      name)
                         : std::vector<std::string>{};
  bool hasSequence = intValue(db, "SELECT 1 FROM " + schema +
                                      ".sqlite_schema WHERE name = 'sqlite_sequence'") == 1;
  int64_t sequence =
      hasSequence
          ? intValue(db, "SELECT seq FROM " + schema + ".sqlite_sequence WHERE name = ?1", name)
          : -1;

  std::string cols, exprs;
  for (size_t i = 0; i < copy.size(); ++i) {
    cols += (i ? ", " : "") + Printer::quote(copy[i].column);
    exprs += (i ? ", " : "") + copy[i].expression;
  }
  if (outside && keysOn) db.exec("PRAGMA foreign_keys = OFF");
  bool began = false;
  try {
    if (outside) {
      db.exec("BEGIN IMMEDIATE");
      began = true;
    } else {
      db.exec("SAVEPOINT tsql_rebuild");
    }
    std::string create = target.createSql(fresh);
    if (target.temp)
      create.replace(0, std::string("CREATE TEMP TABLE").size(), "CREATE TEMP TABLE");
    db.exec(create);
    if (!copy.empty()) {
      // the rows are the table's own: checks added WITH NOCHECK need not hold for them, and the
      // checks this change adds are tested below
      ChecksIgnored quiet(db);
      try {
        db.exec("INSERT INTO " + schema + "." + Printer::quote(fresh) + " (" + cols + ") SELECT " +
                exprs + " FROM " + quoted);
      } catch (const SqlError& e) {
        throw copyError(e, target, fresh);
      }
    }
    if (swap) {
      for (const auto& index : indexNames) db.exec("DROP INDEX main." + Printer::quote(index));
      swapTablePages(db, name, fresh);
      db.exec("DROP TABLE main." +
              Printer::quote(fresh));  // the old pages; no key points at this name
    } else {
      db.exec("DROP TABLE " + quoted);
      db.exec("PRAGMA legacy_alter_table = ON");
      db.exec("ALTER TABLE " + schema + "." + Printer::quote(fresh) + " RENAME TO " +
              Printer::quote(name));
      db.exec("PRAGMA legacy_alter_table = OFF");
    }
    for (const auto& sql : extras) db.exec(sql);
    if (sequence >= 0)
      db.exec("UPDATE " + schema + ".sqlite_sequence SET seq = max(seq, " +
              std::to_string(sequence) + ") WHERE name = " + Printer::stringLiteral(name) +
              "; INSERT INTO " + schema + ".sqlite_sequence (name, seq) SELECT " +
              Printer::stringLiteral(name) + ", " + std::to_string(sequence) +
              " WHERE NOT EXISTS (SELECT 1 FROM " + schema +
              ".sqlite_sequence WHERE name = " + Printer::stringLiteral(name) + ")");
    db.invalidateSchema();
    if (checkKeys && keysOn) checkForeignKeys(db, target);
    if (swap)
      for (const auto& child : referrersOf(db, name))
        if (std::string v = childViolation(db, child, name); !v.empty()) throwSql(547, v);
    verifyChecks(db, target, newChecks);
    if (!target.temp) syncTableObjects(db, name);
    if (outside)
      db.exec("COMMIT");
    else
      db.exec("RELEASE tsql_rebuild");
    began = false;
  } catch (...) {
    try {
      db.exec("PRAGMA legacy_alter_table = OFF");
      if (outside && began)
        db.exec("ROLLBACK");
      else if (!outside) {
        db.exec("ROLLBACK TO tsql_rebuild");
        db.exec("RELEASE tsql_rebuild");
        if (swap) db.exec("PRAGMA writable_schema = RESET");  // the schema as it was, read again
      }
      if (outside && keysOn) db.exec("PRAGMA foreign_keys = ON");
    } catch (...) {
    }
    db.invalidateSchema();
    throw;
  }
  if (outside && keysOn) db.exec("PRAGMA foreign_keys = ON");
  db.invalidateSchema();
}

}  // namespace tsql::detail
