#pragma once
// What the printer knows about tables: columns with their declared types, read from SQLite
// and kept until the schema changes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tsql::detail {

// The kind of a value as far as the translation cares: it decides how + is printed, whether
// text compares need the case-insensitive collation and whether date texts are normalised.
enum class VType { Unknown, Null, Int, Real, Decimal, Bit, Text, Date, Binary };

bool isNumeric(VType t);
// The kind of a column from the declared type the layer wrote into the table.
VType vtypeOfDeclType(std::string_view declType);
// The decimals a number of this type shows as text: the scale of DECIMAL(p,s), 2 for MONEY; -1
// otherwise.
int textScaleOfDeclType(std::string_view declType);

struct ColumnInfo {
  std::string name;
  std::string table;  // its table as SQL Server names it in messages: main.dbo.T, tempdb.dbo.#t
  std::string declType;
  VType type = VType::Unknown;
  bool notNull = false;
  int pk = 0;  // position in the primary key, 0 = not part of it
  bool identity = false;
  bool rowversion = false;
  std::string defaultSql;  // SQLite text of the default, empty = none
};

struct TableInfo {
  std::string name;  // as stored
  bool isView = false;
  bool temp = false;
  std::string sql;  // CREATE statement as stored by SQLite
  std::vector<ColumnInfo> columns;
  const ColumnInfo* find(std::string_view column) const;
  int indexOf(std::string_view column) const;
};

class SchemaCache {
 public:
  explicit SchemaCache(sqlite3* db) : db_(db) {}
  ~SchemaCache();
  SchemaCache(const SchemaCache&) = delete;
  SchemaCache& operator=(const SchemaCache&) = delete;
  // nullptr when there is no such table or view; the name is matched without regard to case
  const TableInfo* table(std::string_view name);
  void invalidate();
  // Drops what is cached when another statement changed the schema meanwhile.
  void refreshIfChanged();
  // Called when a statement names a view of SQL Server's catalogue; makes the views of the
  // connection when they are missing.
  void needCatalogueViews() {
    ++catalogueViewUses_;
    if (makeCatalogueViews) makeCatalogueViews();
  }
  uint64_t catalogueViewUses() const { return catalogueViewUses_; }
  // Changes whenever what is cached is dropped: translations made before it are out of date.
  uint64_t generation() const { return generation_; }
  std::function<void()> makeCatalogueViews;

 private:
  sqlite3* db_;
  sqlite3_stmt* versionSt_ = nullptr;  // "PRAGMA schema_version", prepared once
  int64_t version_ = -1;
  uint64_t generation_ = 0;
  uint64_t catalogueViewUses_ = 0;
  std::map<std::string, std::shared_ptr<TableInfo>> tables_;  // key: lower-case name
};

}  // namespace tsql::detail
