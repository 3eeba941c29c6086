// Changing a table that SQLite's ALTER TABLE cannot change. Two ways:
// - in place, when only the text of the definition changes (foreign keys, checks, defaults):
//   rows that read a changed default from the definition get their values written into them,
//   the stored definition is replaced, and the rows are checked against the new constraints;
// - by a rebuild when the rows must be rewritten: SQLite's documented procedure (foreign keys
//   off outside the transaction, new table, copy, drop, rename, indexes and triggers again,
//   foreign_key_check), with the AUTOINCREMENT counter carried over and legacy renaming so that
//   views naming the table do not break the rename.
#include "catalog.h"
#include "ddl.h"
#include "lexer.h"
#include "printer.h"

namespace tsql::detail {

namespace {

std::vector<std::string> textColumn(Database::Impl& db, const std::string& sql, const std::string& arg) {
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
std::string foreignKeyViolation(Database::Impl& db, const std::string& table, const TableModel* model) {
  PreparedStatement ps = db.prepare("PRAGMA main.foreign_key_check(" + Printer::quote(table) + ")", "");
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
    const auto& refs = model->foreignKeys[model->foreignKeys.size() - 1 - static_cast<size_t>(fkid)].refColumns;
    if (!refs.empty()) column = ", column '" + refs[0] + "'";
  }
  return "The ALTER TABLE statement conflicted with the FOREIGN KEY constraint \"" + name +
         "\". The conflict occurred in database \"main\", table \"dbo." + parent + "\"" + column + ".";
}

// CHECK constraints are not enforced while it lives (PRAGMA ignore_check_constraints).
class ChecksIgnored {
 public:
  explicit ChecksIgnored(Database::Impl& db) : db_(db), already_(intValue(db, "PRAGMA ignore_check_constraints") == 1) {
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
  for (size_t i = 0; same && i < stored.columns.size(); ++i) same = iequals(stored.columns[i].name, target.columns[i].name);
  const ColumnModel* a = stored.rowidColumn();
  const ColumnModel* b = target.rowidColumn();
  same = same && (a == nullptr) == (b == nullptr) && (!a || iequals(a->name, b->name));
  if (!same) throwSql(4929, "The change of table '" + target.name + "' moves values within its rows; it cannot be made in place.");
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
    if (before.defaultSql == after.defaultSql && (before.defaultSql.empty() || iequals(before.declType, after.declType))) continue;
    std::string q = Printer::quote(before.name);
    where += (where.empty() ? "" : " OR ") + q + " IS NULL";
    if (!before.defaultSql.empty()) where += " OR " + q + " IS (" + before.defaultSql + ")";
  }
  if (where.empty()) return;
  std::string set = Printer::quote(quietColumn(stored));
  // the values stay as they are, so there is nothing for the checks to check (rows may break a
  // check added WITH NOCHECK)
  ChecksIgnored quiet(db);
  db.exec("UPDATE main." + Printer::quote(target.name) + " SET " + set + " = " + set + " WHERE " + where);
}

// The rows must satisfy the checks a change adds WITH CHECK.
void verifyChecks(Database::Impl& db, const TableModel& table, const std::vector<CheckModel>& checks) {
  for (const auto& c : checks) {
    int64_t bad = intValue(db, "SELECT 1 FROM " + std::string(table.temp ? "temp." : "main.") + Printer::quote(table.name) +
                                   " WHERE NOT (" + c.sql + ") LIMIT 1");
    if (bad == 1)
      throwSql(547, "The ALTER TABLE statement conflicted with the CHECK constraint \"" + c.name +
                        "\". The conflict occurred in database \"main\", table \"dbo." + table.name + "\".");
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
      if (e.native.find(cols) != std::string::npos && e.native.size() - e.native.find(cols) == cols.size()) index = u.name;
    }
    out.number = 1505;
    out.message = "The CREATE UNIQUE INDEX statement terminated because a duplicate key was found for the object name 'dbo." +
                  target.name + "' and the index name '" + index + "'.";
    return out;
  }
  for (size_t p; (p = out.message.find(fresh)) != std::string::npos;) out.message.replace(p, fresh.size(), target.name);
  if (e.number == 515 && out.message.size() >= 13 && out.message.compare(out.message.size() - 13, 13, "INSERT fails.") == 0)
    out.message.replace(out.message.size() - 13, 13, "UPDATE fails.");
  return out;
}

}  // namespace

void checkForeignKeys(Database::Impl& db, const TableModel& table) {
  std::string v = foreignKeyViolation(db, table.name, &table);
  if (!v.empty()) throwSql(547, v);
}

void replaceDefinition(Database::Impl& db, const TableModel& target, bool checkKeys, const std::vector<CheckModel>& newChecks) {
  Savepoint sp(db, "tsql_alter");
  TableModel stored = loadTable(db, target.name);
  checkSameRowFormat(stored, target);
  writeDefaultsIntoRows(db, stored, target);
  int64_t version = intValue(db, "PRAGMA main.schema_version");
  db.exec("PRAGMA writable_schema = ON");
  try {
    PreparedStatement ps = db.prepare("UPDATE main.sqlite_schema SET sql = ?1 WHERE type = 'table' AND name = ?2", "");
    std::string sql = target.createSql();
    sqlite3_bind_text(ps.get(), 1, sql.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ps.get(), 2, target.name.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(ps.get());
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

void rebuildTable(Database::Impl& db, const TableModel& target, const std::vector<RebuildCopy>& copy, bool checkKeys,
                  const std::vector<CheckModel>& newChecks) {
  const std::string& name = target.name;
  const std::string schema = target.temp ? "temp" : "main";
  const std::string quoted = schema + "." + Printer::quote(name);
  const std::string fresh = "tsql_rebuild_" + name;
  db.syncTransactionState();
  bool outside = sqlite3_get_autocommit(db.db) != 0;
  bool keysOn = intValue(db, "PRAGMA foreign_keys") == 1;
  if (!outside && keysOn && hasReferrers(db, name, target))
    throwSql(4929, "The change of table '" + name +
                       "' rewrites its rows, which cannot be done inside a transaction while foreign keys refer to the table. "
                       "Run it outside a transaction.");
  // what has to be made again after the old table is gone
  auto extras = textColumn(db,
                           "SELECT sql FROM " + schema + ".sqlite_schema WHERE tbl_name = ?1 COLLATE NOCASE AND type IN "
                           "('index','trigger') AND sql IS NOT NULL ORDER BY type",
                           name);
  bool hasSequence = intValue(db, "SELECT 1 FROM " + schema + ".sqlite_schema WHERE name = 'sqlite_sequence'") == 1;
  int64_t sequence = hasSequence ? intValue(db, "SELECT seq FROM " + schema + ".sqlite_sequence WHERE name = ?1", name) : -1;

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
    if (target.temp) create.replace(0, std::string("CREATE TEMP TABLE").size(), "CREATE TEMP TABLE");
    db.exec(create);
    if (!copy.empty()) {
      // the rows are the table's own: checks added WITH NOCHECK need not hold for them, and the
      // checks this change adds are tested below
      ChecksIgnored quiet(db);
      try {
        db.exec("INSERT INTO " + schema + "." + Printer::quote(fresh) + " (" + cols + ") SELECT " + exprs + " FROM " + quoted);
      } catch (const SqlError& e) {
        throw copyError(e, target, fresh);
      }
    }
    db.exec("DROP TABLE " + quoted);
    db.exec("PRAGMA legacy_alter_table = ON");
    db.exec("ALTER TABLE " + schema + "." + Printer::quote(fresh) + " RENAME TO " + Printer::quote(name));
    db.exec("PRAGMA legacy_alter_table = OFF");
    for (const auto& sql : extras) db.exec(sql);
    if (sequence >= 0)
      db.exec("UPDATE " + schema + ".sqlite_sequence SET seq = max(seq, " + std::to_string(sequence) +
              ") WHERE name = " + Printer::stringLiteral(name) + "; INSERT INTO " + schema +
              ".sqlite_sequence (name, seq) SELECT " + Printer::stringLiteral(name) + ", " + std::to_string(sequence) +
              " WHERE NOT EXISTS (SELECT 1 FROM " + schema + ".sqlite_sequence WHERE name = " + Printer::stringLiteral(name) + ")");
    db.invalidateSchema();
    if (checkKeys && keysOn) checkForeignKeys(db, target);
    verifyChecks(db, target, newChecks);
    if (!target.temp) syncTableObjects(db, name);
    if (outside) db.exec("COMMIT");
    else db.exec("RELEASE tsql_rebuild");
    began = false;
  } catch (...) {
    try {
      db.exec("PRAGMA legacy_alter_table = OFF");
      if (outside && began) db.exec("ROLLBACK");
      else if (!outside) {
        db.exec("ROLLBACK TO tsql_rebuild");
        db.exec("RELEASE tsql_rebuild");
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
