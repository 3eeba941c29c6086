#pragma once
// What the database holds right now: tables, columns, keys, indexes and foreign keys, read from
// SQLite's own catalogue (sqlite_master and the table pragmas), so that the existence checks
// of DBUDatabase see exactly what the database enforces.
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace updatehost::catalogue {

struct ColumnInfo {
  std::string name;
  std::string declaredType;
  bool notNull = false;
  std::optional<std::string> defaultValue;
  int primaryKeyPosition = 0;  // 1-based position in the primary key, 0 when not part of it
};

struct IndexInfo {
  std::string name;
  bool unique = false;
  bool primaryKey = false;
  std::vector<std::string> columns;
};

struct ForeignKeyInfo {
  std::string masterTable;
  std::vector<std::string> detailColumns;
  std::vector<std::string> masterColumns;
  std::string onDelete;  // "NO ACTION", "CASCADE", "SET NULL", ...
};

// The table's name as the database spells it, when it exists (names compare without case).
std::optional<std::string> tableName(sqlite3* db, const std::string& table);
std::vector<ColumnInfo> columns(sqlite3* db, const std::string& table);
std::optional<ColumnInfo> column(sqlite3* db, const std::string& table, const std::string& column);
std::vector<std::string> primaryKey(sqlite3* db, const std::string& table);  // in key order
std::vector<IndexInfo> indexes(sqlite3* db, const std::string& table);
std::vector<ForeignKeyInfo> foreignKeys(sqlite3* db, const std::string& detailTable);

// True when `columns` name the same columns in the same order (without regard to case).
bool sameColumns(const std::vector<std::string>& a, const std::vector<std::string>& b);

}  // namespace updatehost::catalogue
