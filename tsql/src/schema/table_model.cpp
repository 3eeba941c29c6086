// Building a table model from CREATE TABLE or from the stored SQL, and printing it back (see
// table_model.h).
#include "schema/table_model.h"

#include "support/errors.h"
#include "syntax/lexer.h"
#include "syntax/parser.h"
#include "translate/printer.h"

namespace tsql::detail {

namespace {

std::string joinQuoted(const std::vector<std::string>& cols,
                       const std::vector<bool>* desc = nullptr) {
  std::string out;
  for (size_t i = 0; i < cols.size(); ++i) {
    out += (i ? ", " : "") + Printer::quote(cols[i]);
    if (desc && i < desc->size() && (*desc)[i]) out += " DESC";
  }
  return out;
}

std::string typeText(const TypeName& t) {
  std::string out = t.name;
  if (t.hasArgs) {
    if (t.length == -1)
      out += "_MAX";  // SQLite's type names take numbers only
    else if (t.scale || t.name == "DECIMAL" || t.name == "NUMERIC")
      out += "(" + std::to_string(t.precision) + "," + std::to_string(t.scale) + ")";
    else
      out += "(" + std::to_string(t.length) + ")";
  }
  return out;
}

std::string suffixName(const std::string& prefix, const std::string& table,
                       const std::vector<std::string>& cols) {
  std::string n = prefix + table;
  for (const auto& c : cols) n += "_" + c;
  return n;
}

}  // namespace

std::string defaultConstraintName(const std::string& table, const std::string& column) {
  return "DF__" + table + "__" + column;
}

std::string declTypeFor(const TypeName& t) {
  const std::string& n = t.name;
  // every date type is text to SQLite; the name after DATETEXT keeps which one it was
  if (n == "DATETIME") return "DATETEXT";
  if (n == "DATE") return "DATETEXT_DATE";
  if (n == "SMALLDATETIME") return "DATETEXT_SMALL";
  if (n == "DATETIME2") return "DATETEXT2";
  if (n == "DATETIMEOFFSET") return "DATETEXT_OFFSET";
  if (n == "TIME") return "TIMETEXT";
  if (n == "TIMESTAMP" || n == "ROWVERSION") return "ROWVERSION";
  if (n == "SYSNAME") return "NVARCHAR(128)";
  if (n == "XML") return "NTEXT";
  if (n == "INTEGER") return "INT";
  if (n == "DEC") return typeText(TypeName{"DECIMAL", t.length, t.precision, t.scale, t.hasArgs});
  if (n == "DECIMAL" || n == "NUMERIC") {
    TypeName d = t;
    if (!d.hasArgs) {  // DECIMAL alone is DECIMAL(18,0)
      d.hasArgs = true;
      d.precision = 18;
    }
    return typeText(d);
  }
  if (n == "SQL_VARIANT") return "";
  return typeText(t);
}

bool isTextDeclType(const std::string& declType) {
  std::string u = toUpperAscii(declType);
  return u.find("CHAR") != std::string::npos || u.find("TEXT") != std::string::npos ||
         u == "UNIQUEIDENTIFIER";
}

ColumnModel* TableModel::column(const std::string& n) {
  for (auto& c : columns)
    if (iequals(c.name, n)) return &c;
  return nullptr;
}

const ColumnModel* TableModel::column(const std::string& n) const {
  for (const auto& c : columns)
    if (iequals(c.name, n)) return &c;
  return nullptr;
}

std::vector<std::pair<std::string, std::string>> TableModel::constraintNames() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& c : columns) {
    if (c.identity && !c.identityName.empty()) out.emplace_back(c.identityName, "PK");
    if (!c.defaultSql.empty() && !c.defaultName.empty()) out.emplace_back(c.defaultName, "D");
  }
  if (primaryKey && !primaryKey->name.empty()) out.emplace_back(primaryKey->name, "PK");
  for (const auto& u : uniques) out.emplace_back(u.name, "UQ");
  for (const auto& f : foreignKeys) out.emplace_back(f.name, "F");
  for (const auto& c : checks) out.emplace_back(c.name, "C");
  return out;
}

bool TableModel::hasConstraint(const std::string& n) const {
  for (const auto& [name, type] : constraintNames())
    if (iequals(name, n)) return true;
  return false;
}

const ColumnModel* TableModel::rowidColumn() const {
  for (const auto& c : columns)
    if (c.identity) return &c;
  if (!primaryKey || primaryKey->columns.size() != 1) return nullptr;
  const ColumnModel* key = column(primaryKey->columns[0]);
  return key && iequals(key->declType, "INTEGER") ? key : nullptr;
}

std::string TableModel::createSql(const std::string& asName) const {
  std::string out = std::string(temp ? "CREATE TEMP TABLE " : "CREATE TABLE ") +
                    Printer::quote(asName.empty() ? name : asName) + " (";
  bool first = true;
  auto sep = [&] {
    if (!first) out += ", ";
    first = false;
  };
  for (const auto& c : columns) {
    sep();
    out += Printer::quote(c.name);
    if (!c.declType.empty()) out += " " + c.declType;
    if (c.identity) {
      if (!c.identityName.empty()) out += " CONSTRAINT " + Printer::quote(c.identityName);
      out += " PRIMARY KEY AUTOINCREMENT";
    }
    if (!c.collation.empty()) out += " COLLATE " + c.collation;
    if (c.notNull) out += " NOT NULL";
    if (!c.defaultSql.empty()) {
      if (!c.defaultName.empty()) out += " CONSTRAINT " + Printer::quote(c.defaultName);
      out += " DEFAULT (" + c.defaultSql + ")";
    }
  }
  if (primaryKey) {
    sep();
    if (!primaryKey->name.empty()) out += "CONSTRAINT " + Printer::quote(primaryKey->name) + " ";
    out += "PRIMARY KEY (" + joinQuoted(primaryKey->columns, &primaryKey->descending) + ")";
  }
  for (const auto& u : uniques) {
    sep();
    if (!u.name.empty()) out += "CONSTRAINT " + Printer::quote(u.name) + " ";
    out += "UNIQUE (" + joinQuoted(u.columns, &u.descending) + ")";
  }
  for (const auto& f : foreignKeys) {
    sep();
    if (!f.name.empty()) out += "CONSTRAINT " + Printer::quote(f.name) + " ";
    out += "FOREIGN KEY (" + joinQuoted(f.columns) + ") REFERENCES " + Printer::quote(f.refTable);
    if (!f.refColumns.empty()) out += " (" + joinQuoted(f.refColumns) + ")";
    if (!f.onDelete.empty()) out += " ON DELETE " + f.onDelete;
    if (!f.onUpdate.empty()) out += " ON UPDATE " + f.onUpdate;
  }
  for (const auto& c : checks) {
    sep();
    if (!c.name.empty()) out += "CONSTRAINT " + Printer::quote(c.name) + " ";
    out += "CHECK (" + c.sql + ")";
  }
  return out + ")";
}

void addTableConstraint(TableModel& table, const ConstraintDef& c, Printer& printer) {
  switch (c.kind) {
    case ConstraintKind::PrimaryKey: {
      if (table.primaryKey)
        throwSql(8111, "Cannot define PRIMARY KEY constraint on table '" + table.name +
                           "': it has one already.");
      for (const auto& col : table.columns)
        if (col.identity && !col.identityName.empty())
          throwSql(1779, "Table '" + table.name + "' already has a primary key defined on it.");
      KeyModel k{c.name.empty() ? "PK_" + table.name : c.name, c.columns, c.descending};
      for (const auto& name : k.columns) {
        ColumnModel* col = table.column(name);
        if (!col)
          throwSql(1911, "Column name '" + name + "' does not exist in the target table or view.");
        col->notNull = true;  // key columns never hold NULL (SQLite would allow it)
      }
      table.primaryKey = std::move(k);
      break;
    }
    case ConstraintKind::Unique:
      for (const auto& name : c.columns)
        if (!table.column(name))
          throwSql(1911, "Column name '" + name + "' does not exist in the target table or view.");
      table.uniques.push_back(
          KeyModel{c.name.empty() ? suffixName("UQ_", table.name, c.columns) : c.name, c.columns,
                   c.descending});
      break;
    case ConstraintKind::ForeignKey: {
      ForeignKeyModel f;
      f.name = c.name.empty() ? "FK_" + table.name + "_" + c.refTable.last() + "_" +
                                    (c.columns.empty() ? "" : c.columns[0])
                              : c.name;
      f.columns = c.columns;
      f.refTable = c.refTable.last();
      f.refColumns = c.refColumns;
      f.onDelete = c.onDelete == "NO ACTION" ? "" : c.onDelete;
      f.onUpdate = c.onUpdate == "NO ACTION" ? "" : c.onUpdate;
      for (const auto& name : f.columns)
        if (!table.column(name))
          throwSql(1769, "Foreign key '" + f.name + "' references invalid column '" + name +
                             "' in referencing table '" + table.name + "'.");
      table.foreignKeys.push_back(std::move(f));
      break;
    }
    case ConstraintKind::Check:
      table.checks.push_back(CheckModel{
          c.name.empty() ? "CK_" + table.name + "_" + std::to_string(table.checks.size() + 1)
                         : c.name,
          printer.expr(*c.expr).sql});
      break;
    case ConstraintKind::Default: {
      ColumnModel* col = table.column(c.forColumn);
      if (!col)
        throwSql(1752, "Column '" + c.forColumn + "' in table '" + table.name +
                           "' is invalid for creating a default constraint.");
      if (!col->defaultSql.empty()) throwSql(1781, "Column already has a DEFAULT bound to it.");
      Printed p = printer.expr(*c.expr);
      col->defaultSql = printer.convertForColumn(p, vtypeOfDeclType(col->declType));
      col->defaultName = c.name.empty() ? defaultConstraintName(table.name, col->name) : c.name;
      break;
    }
    default:
      break;
  }
}

void addColumnDefinition(TableModel& table, const ColumnDef& def, Printer& printer,
                         bool fromCreate) {
  if (table.column(def.name))
    throwSql(2705, "Column names in each table must be unique. Column name '" + def.name +
                       "' in table '" + table.name + "' is specified more than once.");
  ColumnModel col;
  col.name = def.name;
  col.declType = declTypeFor(def.type);
  if (isTextDeclType(col.declType) && toUpperAscii(col.declType) != "UNIQUEIDENTIFIER") {
    std::string coll = toUpperAscii(def.collation);
    col.collation = coll.find("_CS") != std::string::npos || coll.find("_BIN") != std::string::npos
                        ? "BINARY"
                        : "tsql_ci";
  }
  col.notNull = def.nullable.has_value() && !*def.nullable;
  if (col.declType == "ROWVERSION") {
    col.defaultSql = "randomblob(8)";
    col.notNull = false;  // filled by its default; SQL Server never lets a caller write it
  }
  if (def.identity) {
    if (def.identityStep != 1)
      throwSql(102, "IDENTITY with an increment other than 1 is not supported.");
    col.identity = true;
    col.declType = "INTEGER";
    col.notNull = true;
  }
  table.columns.push_back(col);
  for (const auto& c : def.constraints) addTableConstraint(table, c, printer);
  (void)fromCreate;
}

// An identity column that is the table's whole primary key becomes SQLite's AUTOINCREMENT key.
void foldIdentityKey(TableModel& t) {
  ColumnModel* identity = nullptr;
  for (auto& c : t.columns)
    if (c.identity) {
      if (identity)
        throwSql(2744, "Multiple identity columns specified for table '" + t.name +
                           "'. Only one identity column per table is allowed.");
      identity = &c;
    }
  if (!identity) return;
  if (t.primaryKey) {
    if (t.primaryKey->columns.size() != 1 || !iequals(t.primaryKey->columns[0], identity->name))
      throwSql(102, "An IDENTITY column that is not the primary key is not supported (table '" +
                        t.name + "').");
    identity->identityName = t.primaryKey->name;
    t.primaryKey.reset();
  }
}

TableModel modelFromCreate(const Statement& s, Printer& printer) {
  TableModel t;
  t.name = s.table.last();
  t.temp = !t.name.empty() && (t.name[0] == '#' || t.name[0] == '@');  // a table variable too
  for (const auto& def : s.columnDefs) addColumnDefinition(t, def, printer, true);
  for (const auto& c : s.constraints) addTableConstraint(t, c, printer);
  foldIdentityKey(t);
  return t;
}

TableModel modelFromSql(const std::string& createSql) {
  StmtPtr s;
  try {
    Parser parser(createSql, SourceForm::StoredDefinition);
    s = parser.parseSingle();
  } catch (const SqlError& e) {
    throwSql(4929, "The definition of a table cannot be read back for a change: " + e.message +
                       " (" + createSql + ")");
  }
  if (s->kind != StmtKind::CreateTable) throwSql(4929, "Not a table definition: " + createSql);
  TableModel t;
  t.name = s->table.last();
  for (const auto& def : s->columnDefs) {
    ColumnModel col;
    col.name = def.name;
    col.declType = def.type.name.empty() ? std::string() : typeText(def.type);
    col.notNull = def.nullable.has_value() && !*def.nullable;
    col.identity = def.identity;
    if (!def.collation.empty()) col.collation = def.collation;
    for (const auto& c : def.constraints) {
      switch (c.kind) {
        case ConstraintKind::PrimaryKey:
          if (def.identity)
            col.identityName = c.name;
          else
            t.primaryKey = KeyModel{c.name, {def.name}, {false}};
          break;
        case ConstraintKind::Unique:
          t.uniques.push_back(KeyModel{c.name, {def.name}, {false}});
          break;
        case ConstraintKind::ForeignKey:
          t.foreignKeys.push_back(ForeignKeyModel{c.name,
                                                  {def.name},
                                                  c.refTable.last(),
                                                  c.refColumns,
                                                  c.onDelete == "NO ACTION" ? "" : c.onDelete,
                                                  c.onUpdate == "NO ACTION" ? "" : c.onUpdate});
          break;
        case ConstraintKind::Check:
          t.checks.push_back(CheckModel{c.name, c.exprText});
          break;
        case ConstraintKind::Default: {
          std::string text = c.exprText;
          if (c.expr && c.expr->parenthesised && text.size() >= 2 && text.front() == '(' &&
              text.back() == ')')
            text = text.substr(1, text.size() - 2);
          col.defaultSql = text;
          col.defaultName = c.name;
          break;
        }
        default:
          break;
      }
    }
    t.columns.push_back(std::move(col));
  }
  for (const auto& c : s->constraints) {
    switch (c.kind) {
      case ConstraintKind::PrimaryKey: {
        bool identityKey =
            c.columns.size() == 1 && t.column(c.columns[0]) && t.column(c.columns[0])->identity;
        if (identityKey)
          t.column(c.columns[0])->identityName = c.name;
        else
          t.primaryKey = KeyModel{c.name, c.columns, c.descending};
        break;
      }
      case ConstraintKind::Unique:
        t.uniques.push_back(KeyModel{c.name, c.columns, c.descending});
        break;
      case ConstraintKind::ForeignKey:
        t.foreignKeys.push_back(ForeignKeyModel{c.name, c.columns, c.refTable.last(), c.refColumns,
                                                c.onDelete == "NO ACTION" ? "" : c.onDelete,
                                                c.onUpdate == "NO ACTION" ? "" : c.onUpdate});
        break;
      case ConstraintKind::Check:
        t.checks.push_back(CheckModel{c.name, c.exprText});
        break;
      default:
        break;
    }
  }
  return t;
}

}  // namespace tsql::detail
