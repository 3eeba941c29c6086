#pragma once
// What the database holds right now, read from the engine's own catalogue: tables, columns with
// their declared types, keys, indexes, foreign keys and defaults. Services that check a
// structure before they change it, or that find the key of a result, read it here, so that they
// see exactly what the database enforces. Names compare without regard to case.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tsql {

class Database;

struct CatalogueColumn {
  std::string name;
  std::string declaredType;  // as the layer wrote it (see the table of declared types)
  bool notNull = false;
  std::optional<std::string> defaultValue;  // the default's SQL text as stored
  int primaryKeyPosition = 0;               // 1-based position in the primary key, 0 when not in it
};

struct CatalogueIndex {
  std::string name;
  bool unique = false;
  bool primaryKey = false;  // the index that carries the table's primary key
  std::vector<std::string> columns;
};

struct CatalogueForeignKey {
  std::string masterTable;
  std::vector<std::string> detailColumns;
  std::vector<std::string> masterColumns;  // the master's primary key where none were named
  std::string onDelete;                    // "NO ACTION", "CASCADE", "SET NULL", ...
};

// Rows of `table` whose key into `parent` finds no row there.
struct CatalogueKeyViolation {
  std::string table;
  std::string parent;
  int64_t rows = 0;
};

// How a table's single key column is kept.
struct CatalogueKey {
  bool soleKey = false;    // the column is the whole primary key
  bool rowKey = false;     // its value is the row's own number, known after every INSERT
  bool generated = false;  // the database numbers new rows and never reuses a number
};

class Catalogue {
 public:
  // REQUIRES: `db` outlives the catalogue view. Every call reads the current state.
  explicit Catalogue(Database& db) : db_(db) {}

  // The table's name as the database spells it, when it exists.
  std::optional<std::string> tableName(const std::string& table) const;
  // In the order of the table's definition; empty when there is no such table.
  std::vector<CatalogueColumn> columns(const std::string& table) const;
  std::optional<CatalogueColumn> column(const std::string& table, const std::string& column) const;
  std::vector<std::string> primaryKey(const std::string& table) const;  // in key order
  std::vector<CatalogueIndex> indexes(const std::string& table) const;
  std::vector<CatalogueForeignKey> foreignKeys(const std::string& detailTable) const;
  CatalogueKey key(const std::string& table, const std::string& column) const;
  // Every table with rows that break one of its foreign keys, by table and parent.
  std::vector<CatalogueKeyViolation> foreignKeyViolations() const;

 private:
  Database& db_;
};

// True when `a` and `b` name the same columns in the same order (without regard to case).
bool sameColumns(const std::vector<std::string>& a, const std::vector<std::string>& b);

}  // namespace tsql
