#pragma once
// A table as SQLite stores it, in the form the layer writes: columns with their declared
// types, defaults and named constraints. Built from T-SQL's CREATE TABLE or read back from the
// SQL that SQLite keeps, changed by ALTER TABLE and printed again for a rebuild.
#include <optional>
#include <string>
#include <vector>

#include "syntax/ast.h"

namespace tsql::detail {

class Printer;

struct ColumnModel {
  std::string name;
  std::string declType;  // as emitted: INT, NVARCHAR(50), DATETEXT, INTEGER (identity) ...
  bool notNull = false;
  bool identity = false;     // INTEGER PRIMARY KEY AUTOINCREMENT
  std::string identityName;  // name of the primary key of an identity column
  std::string defaultSql;    // SQLite expression, without the outer parentheses; empty = none
  std::string defaultName;   // name of the default constraint
  std::string collation;  // tsql_ci for text columns, BINARY when case-sensitive, empty otherwise
};

struct KeyModel {
  std::string name;
  std::vector<std::string> columns;
  std::vector<bool> descending;
};

struct ForeignKeyModel {
  std::string name;
  std::vector<std::string> columns;
  std::string refTable;
  std::vector<std::string> refColumns;
  std::string onDelete, onUpdate;  // empty = NO ACTION
};

struct CheckModel {
  std::string name;
  std::string sql;
};

struct TableModel {
  std::string name;
  bool temp = false;
  std::vector<ColumnModel> columns;
  std::optional<KeyModel> primaryKey;  // a primary key that is not an identity column
  std::vector<KeyModel> uniques;
  std::vector<ForeignKeyModel> foreignKeys;
  std::vector<CheckModel> checks;

  ColumnModel* column(const std::string& name);
  const ColumnModel* column(const std::string& name) const;
  // the CREATE TABLE statement; `asName` replaces the table's name (for rebuilds)
  std::string createSql(const std::string& asName = {}) const;
  // every constraint name of the table with its kind: PK, UQ, F, C, D
  std::vector<std::pair<std::string, std::string>> constraintNames() const;
  bool hasConstraint(const std::string& name) const;
  // The column SQLite takes as the rowid (a one-column INTEGER primary key): its values are not
  // stored in the rows, so a definition that makes another column the rowid must rewrite them.
  const ColumnModel* rowidColumn() const;
};

// The declared type the layer gives a T-SQL type (see README for the list).
std::string declTypeFor(const TypeName& t);
bool isTextDeclType(const std::string& declType);

// From T-SQL's CREATE TABLE; defaults and checks are printed with `printer`.
TableModel modelFromCreate(const Statement& s, Printer& printer);
// A T-SQL column definition (CREATE TABLE or ALTER TABLE ADD) as a column of `table`;
// column-level keys, foreign keys and checks go into `table` too.
void addColumnDefinition(TableModel& table, const ColumnDef& def, Printer& printer,
                         bool fromCreate);
void addTableConstraint(TableModel& table, const ConstraintDef& c, Printer& printer);
// Reads the SQL SQLite keeps for a table (written by createSql or by hand).
TableModel modelFromSql(const std::string& createSql);
// An identity column that is the whole primary key becomes SQLite's AUTOINCREMENT key.
void foldIdentityKey(TableModel& t);
std::string defaultConstraintName(const std::string& table, const std::string& column);

}  // namespace tsql::detail
