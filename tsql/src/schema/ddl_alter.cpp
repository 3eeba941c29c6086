// ALTER TABLE: new columns where SQLite can add them itself; everything else by changing the
// stored definition in place (constraints and defaults) or by a rebuild (ddl_rebuild.cpp).
#include "schema/catalog.h"
#include "schema/ddl.h"
#include "schema/row_versions.h"
#include "support/ascii_case.h"
#include "translate/printer.h"

namespace tsql::detail {

namespace {

bool isPlainLiteral(const std::string& sql) {
  if (sql.empty()) return true;
  if (sql == "NULL") return true;
  if (sql.front() == '\'' && sql.back() == '\'') return true;
  size_t i = sql[0] == '-' ? 1 : 0;
  if (i >= sql.size()) return false;
  for (; i < sql.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(sql[i])) && sql[i] != '.') return false;
  return true;
}

bool nameTaken(Database::Impl& db, const std::string& name) {
  PreparedStatement ps =
      db.prepare("SELECT 1 FROM main.tsql_objects WHERE name = ?1 COLLATE NOCASE", "");
  sqlite3_bind_text(ps.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  return sqlite3_step(ps.get()) == SQLITE_ROW;
}

// The column list of a rebuild that keeps every column of `model` that `old` has.
std::vector<RebuildCopy> sameColumns(const TableModel& old, const TableModel& model) {
  std::vector<RebuildCopy> copy;
  for (const auto& c : model.columns)
    if (old.column(c.name)) copy.push_back({c.name, Printer::quote(old.column(c.name)->name)});
  return copy;
}

// The expression that converts an old value into the column's new type.
std::string conversion(const std::string& column, const std::string& declType) {
  std::string q = Printer::quote(column);
  switch (vtypeOfDeclType(declType)) {
    case VType::Date:
      return "tsql_todate(" + q + ", NULL)";
    case VType::Int: {
      std::string t = toLowerAscii(declType);
      return "tsql_int(" + q + ", '" + (t == "integer" ? std::string("int") : t) + "')";
    }
    case VType::Bit:
      return "tsql_bit(" + q + ")";
    case VType::Real:
      return "tsql_float(" + q + ")";
    case VType::Decimal: {
      size_t comma = declType.find(',');
      int scale = comma == std::string::npos
                      ? (toUpperAscii(declType).rfind("MONEY", 0) == 0 ? 4 : 0)
                      : std::atoi(declType.c_str() + comma + 1);
      return "tsql_decimal(" + q + ", " + std::to_string(scale) + ")";
    }
    case VType::Text: {
      size_t p = declType.find('(');
      int len = p == std::string::npos || toUpperAscii(declType).find("MAX") != std::string::npos
                    ? -1
                    : std::atoi(declType.c_str() + p + 1);
      return "tsql_str(" + q + ", " + std::to_string(len) + ", 0, NULL)";
    }
    default:
      return q;
  }
}

// A constant that stands in for a computed default while SQLite adds a NOT NULL column.
std::string placeholderFor(const ColumnModel& c) {
  switch (vtypeOfDeclType(c.declType)) {
    case VType::Date:
      return "'1900-01-01 00:00:00'";
    case VType::Text:
    case VType::Unknown:
      return "''";
    case VType::Binary:
      return "X''";
    default:
      return "0";
  }
}

// The definition of one column as SQLite's ADD COLUMN takes it, printed by the table's printer.
std::string columnDefinition(const TableModel& table, const ColumnModel& c) {
  TableModel one;
  one.name = table.name;
  one.columns.push_back(c);
  std::string def = one.createSql();
  def = def.substr(def.find('(') + 1);
  def.pop_back();
  return def;
}

// A row version column added to a table with rows: every row takes its own value, as in SQL
// Server (the update fires the column's trigger).
void newRowVersions(Database::Impl& db, const TableModel& old, const TableModel& model) {
  for (size_t i = old.columns.size(); i < model.columns.size(); ++i) {
    if (model.columns[i].declType != "ROWVERSION") continue;
    db.invalidateSchema();
    keepRowVersions(db, model);
    std::string column = Printer::quote(model.columns[i].name);
    db.exec("UPDATE " + std::string(model.temp ? "temp." : "main.") + Printer::quote(model.name) +
            " SET " + column + " = " + column);
  }
}

void addColumns(Database::Impl& db, const Statement& s, TableModel& model) {
  const TableModel old = model;
  Printer printer(*db.schema, nullptr, db.dateOrder_);
  // nullable columns with a default: SQL Server leaves old rows NULL (a row version is always
  // filled)
  std::vector<std::string> nullAfterAdd;
  bool withCheck = false;
  for (const auto& def : s.columnDefs) {
    addColumnDefinition(model, def, printer, false);
    const ColumnModel& c = model.columns.back();
    bool withValues = false;
    for (const auto& k : def.constraints)
      if (k.kind == ConstraintKind::Default && k.onUpdate == "WITH VALUES") withValues = true;
    if (!c.notNull && !c.defaultSql.empty() && !withValues && c.declType != "ROWVERSION")
      nullAfterAdd.push_back(c.name);
    if (c.notNull && c.defaultSql.empty() && !c.identity) {
      // SQL Server adds a NOT NULL column without default only to an empty table
      PreparedStatement ps =
          db.prepare("SELECT 1 FROM " + std::string(model.temp ? "temp." : "main.") +
                         Printer::quote(model.name) + " LIMIT 1",
                     "");
      if (sqlite3_step(ps.get()) == SQLITE_ROW)
        throwSql(4901,
                 "ALTER TABLE only allows columns to be added that can contain nulls, or have a "
                 "DEFAULT definition specified, or the column being added is an identity or "
                 "timestamp column, or alternatively if none of the previous conditions are "
                 "satisfied the table must be empty to allow addition of this column. Column '" +
                     c.name + "' cannot be added to non-empty table '" + model.name +
                     "' because it does not satisfy these conditions.");
    }
  }
  for (const auto& k : s.constraints) addTableConstraint(model, k, printer);
  foldIdentityKey(model);
  for (const auto& [name, type] : model.constraintNames())
    if (!old.hasConstraint(name) && nameTaken(db, name))
      throwSql(2714, "There is already an object named '" + name + "' in the database.");
  bool newKey = (model.primaryKey.has_value() != old.primaryKey.has_value()) ||
                model.uniques.size() != old.uniques.size();
  bool identity = false;
  for (size_t i = old.columns.size(); i < model.columns.size(); ++i)
    identity = identity || model.columns[i].identity;
  std::string table = (model.temp ? "temp." : "main.") + Printer::quote(model.name);

  if (newKey || identity || model.temp) {
    // a key needs its index and an identity needs the rowid: the rows are written anew
    std::vector<RebuildCopy> copy = sameColumns(old, model);
    for (const auto& c : nullAfterAdd) copy.push_back({c, "NULL"});
    std::vector<CheckModel> checks;
    if (s.withCheck)
      checks.assign(model.checks.begin() + static_cast<std::ptrdiff_t>(old.checks.size()),
                    model.checks.end());
    rebuildTable(db, model, copy, s.withCheck, checks);
    newRowVersions(db, old, model);
    for (const auto& def : s.columnDefs)
      if (def.identity)
        storeIdentity(db, model.name, model.temp, def.identitySeed, def.identityStep);
    return;
  }
  // The rows keep their format: SQLite adds each column with a constant default or none,
  // computed defaults are filled in, and then the definition gets its real defaults and
  // constraints (replaceDefinition writes NULL into the old rows of a column that gets a default
  // they must not read).
  Savepoint sp(db, "tsql_add");
  std::vector<std::string> computed;
  bool definitionChanges = model.foreignKeys.size() != old.foreignKeys.size() ||
                           model.checks.size() != old.checks.size();
  for (size_t i = old.columns.size(); i < model.columns.size(); ++i) {
    ColumnModel plain = model.columns[i];
    bool nullInOldRows = usesColumn(nullAfterAdd, plain.name);
    if (!plain.defaultSql.empty() && (nullInOldRows || !isPlainLiteral(plain.defaultSql))) {
      definitionChanges = true;
      if (!nullInOldRows) computed.push_back(plain.name);
      plain.defaultSql = plain.notNull ? placeholderFor(plain) : std::string();
      plain.defaultName.clear();
    }
    db.exec("ALTER TABLE " + table + " ADD COLUMN " + columnDefinition(model, plain));
  }
  for (const auto& c : computed)
    db.exec("UPDATE " + table + " SET " + Printer::quote(c) + " = (" + model.column(c)->defaultSql +
            ")");
  if (definitionChanges) {
    std::vector<CheckModel> checks;
    if (s.withCheck)
      checks.assign(model.checks.begin() + static_cast<std::ptrdiff_t>(old.checks.size()),
                    model.checks.end());
    withCheck = s.withCheck && model.foreignKeys.size() != old.foreignKeys.size();
    replaceDefinition(db, model, withCheck, checks);
  }
  newRowVersions(db, old, model);
  syncTableObjects(db, model.name);
  sp.release();
  db.invalidateSchema();
}

void addConstraints(Database::Impl& db, const Statement& s, TableModel& model) {
  const TableModel old = model;
  Printer printer(*db.schema, nullptr, db.dateOrder_);
  bool storage = false;  // keys need their index: only a rebuild makes one
  std::vector<CheckModel> checks;
  bool keys = false;
  for (const auto& c : s.constraints) {
    if (!c.name.empty() && nameTaken(db, c.name))
      throwSql(2714, "There is already an object named '" + c.name + "' in the database.");
    if (c.kind == ConstraintKind::ForeignKey && !iequals(c.refTable.last(), model.name) &&
        !tableExists(db, c.refTable.last()))
      throwSql(1767, "Foreign key '" + c.name + "' references invalid table '" + c.refTable.last() +
                         "'.");
    addTableConstraint(model, c, printer);
    if (c.kind == ConstraintKind::PrimaryKey || c.kind == ConstraintKind::Unique) storage = true;
    if (c.kind == ConstraintKind::ForeignKey) keys = s.withCheck;
    if (c.kind == ConstraintKind::Check && s.withCheck) checks.push_back(model.checks.back());
  }
  foldIdentityKey(model);
  if (storage || model.temp) {
    rebuildTable(db, model, sameColumns(old, model), s.withCheck, checks);
    return;
  }
  replaceDefinition(db, model, keys, checks);
}

void dropConstraints(Database::Impl& db, const Statement& s, TableModel& model) {
  bool storage = false;
  for (const auto& name : s.columns) {
    bool found = false;
    for (auto& c : model.columns) {
      if (c.identity && iequals(c.identityName, name)) {
        c.identityName.clear();  // the identity stays; only the name of its key goes
        found = true;
      }
      if (!c.defaultSql.empty() && iequals(c.defaultName, name)) {
        c.defaultSql.clear();
        c.defaultName.clear();
        found = true;
      }
    }
    if (model.primaryKey && iequals(model.primaryKey->name, name)) {
      model.primaryKey.reset();
      found = storage = true;
    }
    auto erase = [&](auto& list) {
      for (auto it = list.begin(); it != list.end(); ++it)
        if (iequals(it->name, name)) {
          list.erase(it);
          return true;
        }
      return false;
    };
    if (erase(model.uniques)) found = storage = true;
    if (erase(model.foreignKeys)) found = true;
    if (erase(model.checks)) found = true;
    if (!found) {
      if (s.ifExists) continue;
      throwSql(3728, "'" + name + "' is not a constraint.");
    }
  }
  if (storage || model.temp) {
    TableModel old = loadTable(db, model.name);
    rebuildTable(db, model, sameColumns(old, model), false);
    return;
  }
  replaceDefinition(db, model, false, {});
}

void dropColumns(Database::Impl& db, const Statement& s, TableModel& model) {
  const TableModel old = model;
  for (const auto& name : s.columns) {
    ColumnModel* c = model.column(name);
    if (!c) {
      if (s.ifExists) continue;
      throwSql(4924, "ALTER TABLE DROP COLUMN failed because column '" + name +
                         "' does not exist in table '" + model.name + "'.");
    }
    // SQL Server refuses while a constraint or index depends on the column
    auto dependent = [&](const std::string& object) {
      throwSql(5074, "The object '" + object + "' is dependent on column '" + name +
                         "'. ALTER TABLE DROP COLUMN " + name +
                         " failed because one or more objects access this column.");
    };
    if (!c->defaultSql.empty() && !c->defaultName.empty()) dependent(c->defaultName);
    if (c->identity && !c->identityName.empty()) dependent(c->identityName);
    if (model.primaryKey && usesColumn(model.primaryKey->columns, name))
      dependent(model.primaryKey->name);
    for (const auto& u : model.uniques)
      if (usesColumn(u.columns, name)) dependent(u.name);
    for (const auto& f : model.foreignKeys)
      if (usesColumn(f.columns, name)) dependent(f.name);
    PreparedStatement ps = db.prepare(
        "SELECT il.name FROM pragma_index_list(?1) il JOIN pragma_index_info(il.name) ii WHERE "
        "il.origin = 'c' AND ii.name = ?2 COLLATE NOCASE",
        "");
    sqlite3_bind_text(ps.get(), 1, model.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ps.get(), 2, name.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(ps.get()) == SQLITE_ROW)
      dependent(reinterpret_cast<const char*>(sqlite3_column_text(ps.get(), 0)));
    for (auto it = model.columns.begin(); it != model.columns.end(); ++it)
      if (iequals(it->name, name)) {
        model.columns.erase(it);
        break;
      }
  }
  if (model.columns.size() == old.columns.size()) return;
  if (model.columns.empty())
    throwSql(4923, "ALTER TABLE DROP COLUMN failed because '" + s.columns.back() +
                       "' is the only data column in table '" + model.name +
                       "'. A table must have at least one data column.");
  if (!model.temp) {
    // SQLite drops a column nothing depends on itself, also inside a transaction
    try {
      Savepoint sp(db, "tsql_drop_column");
      for (const auto& c : old.columns)
        if (!model.column(c.name))
          db.exec("ALTER TABLE main." + Printer::quote(model.name) + " DROP COLUMN " +
                  Printer::quote(c.name));
      syncTableObjects(db, model.name);
      sp.release();
      db.invalidateSchema();
      return;
    } catch (const SqlError&) {
      // a view, trigger or check names the column: the rebuild below copes with that
    }
  }
  rebuildTable(db, model, sameColumns(old, model), false);
}

void alterColumn(Database::Impl& db, const Statement& s, TableModel& model) {
  const ColumnDef& def = s.columnDefs[0];
  ColumnModel* c = model.column(def.name);
  if (!c)
    throwSql(4924, "ALTER TABLE ALTER COLUMN failed because column '" + def.name +
                       "' does not exist in table '" + model.name + "'.");
  if (c->identity) {
    // An identity keeps its values as SQLite's 64-bit integers whatever its integer type, so a
    // change among TINYINT, SMALLINT, INT and BIGINT (widening INT to BIGINT) leaves the table as
    // it is; any other type cannot hold an identity.
    const std::string& type = def.type.name;
    bool whole = type == "TINYINT" || type == "SMALLINT" || type == "INT" || type == "INTEGER" ||
                 type == "BIGINT" ||
                 ((type == "DECIMAL" || type == "NUMERIC") && def.type.scale == 0);
    if (!whole) throwSql(4928, "Cannot alter column '" + def.name + "' because it is 'IDENTITY'.");
    return;
  }
  const TableModel old = model;
  const ColumnModel before = *c;
  c->declType = declTypeFor(def.type);
  c->collation.clear();
  if (isTextDeclType(c->declType) && toUpperAscii(c->declType) != "UNIQUEIDENTIFIER") {
    std::string coll = toUpperAscii(def.collation);
    c->collation = coll.find("_CS") != std::string::npos || coll.find("_BIN") != std::string::npos
                       ? "BINARY"
                       : "tsql_ci";
  }
  // without NOT NULL the column allows NULL afterwards, as in SQL Server
  bool inKey = model.primaryKey && usesColumn(model.primaryKey->columns, def.name);
  c->notNull = inKey || (def.nullable.has_value() && !*def.nullable);
  // a key that is SQLite's rowid has its values outside the rows: only a rebuild moves them in
  bool rowidChanges = (old.rowidColumn() == nullptr) != (model.rowidColumn() == nullptr);
  if (model.temp || rowidChanges) {
    std::vector<RebuildCopy> copy = sameColumns(old, model);
    for (auto& rc : copy)
      if (iequals(rc.column, def.name)) rc.expression = conversion(before.name, c->declType);
    rebuildTable(db, model, copy, false);
    return;
  }
  // The stored values carry their own types: the new definition goes in place, then the values
  // are converted by writing them again, and indexes are sorted again when the collation changed.
  std::string table = "main." + Printer::quote(model.name);
  std::string column = Printer::quote(c->name);
  Savepoint sp(db, "tsql_alter_column");
  if (c->notNull && !before.notNull) {
    PreparedStatement ps =
        db.prepare("SELECT 1 FROM " + table + " WHERE " + column + " IS NULL LIMIT 1", "");
    if (sqlite3_step(ps.get()) == SQLITE_ROW)
      throwSql(515, "Cannot insert the value NULL into column '" + c->name + "', table 'dbo." +
                        model.name + "'; column does not allow nulls. UPDATE fails.");
  }
  replaceDefinition(db, model, false, {});
  if (before.declType != c->declType)
    db.exec("UPDATE " + table + " SET " + column + " = " + conversion(c->name, c->declType) +
            " WHERE " + column + " IS NOT NULL");
  if (before.collation != c->collation) db.exec("REINDEX " + table);
  sp.release();
  db.invalidateSchema();
}

}  // namespace

bool usesColumn(const std::vector<std::string>& cols, const std::string& c) {
  for (const auto& x : cols)
    if (iequals(x, c)) return true;
  return false;
}

void alterTable(Database::Impl& db, const Statement& s) {
  std::string name = s.table.last();
  if (!tableExists(db, name))
    throwSql(4902, "Cannot find the object \"" + name +
                       "\" because it does not exist or you do not have permissions.");
  TableModel model = loadTable(db, name);
  switch (s.alter) {
    case AlterAction::AddColumns:
      addColumns(db, s, model);
      break;
    case AlterAction::AddConstraint: {
      addConstraints(db, s, model);
      std::vector<std::string> added;
      for (const auto& c : s.constraints)
        if (c.kind == ConstraintKind::ForeignKey || c.kind == ConstraintKind::Check)
          added.push_back(c.name);
      if (!s.withCheck && !added.empty() && !model.temp)
        setConstraintTrust(db, model.name, added, false, std::nullopt);
      break;
    }
    case AlterAction::DropConstraint:
      dropConstraints(db, s, model);
      break;
    case AlterAction::DropColumn:
      dropColumns(db, s, model);
      break;
    case AlterAction::AlterColumn:
      alterColumn(db, s, model);
      break;
    case AlterAction::CheckConstraint:
    case AlterAction::NoCheckConstraint: {
      // SQLite cannot switch single constraints off; they stay enforced, the catalogue shows
      // the state SQL Server would have
      bool on = s.alter == AlterAction::CheckConstraint;
      // switched on again WITH CHECK it is trusted, without it keeps what it was
      std::optional<bool> trusted = on ? (s.withCheck ? std::optional<bool>(true) : std::nullopt)
                                       : std::optional<bool>(false);
      if (!model.temp) setConstraintTrust(db, model.name, s.columns, trusted, on);
      break;
    }
    case AlterAction::Rename:
      break;
  }
  db.invalidateSchema();
}

}  // namespace tsql::detail
