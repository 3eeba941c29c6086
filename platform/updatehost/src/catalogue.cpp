#include "catalogue.h"

#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>

#include "com/error.h"
#include "sql_text.h"

namespace updatehost::catalogue {

namespace {

struct StatementCloser {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

std::string textAt(sqlite3_stmt* s, int col) {
  const unsigned char* t = sqlite3_column_text(s, col);
  return t ? reinterpret_cast<const char*>(t) : "";
}

// Runs a catalogue query with text parameters and hands each row to `row`.
void query(sqlite3* db, const char* sql, const std::vector<std::string>& params,
           const std::function<void(sqlite3_stmt*)>& row) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
    com::raise(com::err::InvalidCall, "updatehost.catalogue", sqlite3_errmsg(db));
  std::unique_ptr<sqlite3_stmt, StatementCloser> stmt(raw);
  for (size_t i = 0; i < params.size(); ++i)
    sqlite3_bind_text(raw, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) row(raw);
  if (rc != SQLITE_DONE)
    com::raise(com::err::InvalidCall, "updatehost.catalogue", sqlite3_errmsg(db));
}

}  // namespace

std::optional<std::string> tableName(sqlite3* db, const std::string& table) {
  std::optional<std::string> found;
  query(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
        {table}, [&](sqlite3_stmt* s) { found = textAt(s, 0); });
  return found;
}

std::vector<ColumnInfo> columns(sqlite3* db, const std::string& table) {
  std::vector<ColumnInfo> out;
  query(db, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)", {table},
        [&](sqlite3_stmt* s) {
          ColumnInfo c;
          c.name = textAt(s, 0);
          c.declaredType = textAt(s, 1);
          c.notNull = sqlite3_column_int(s, 2) != 0;
          if (sqlite3_column_type(s, 3) != SQLITE_NULL) c.defaultValue = textAt(s, 3);
          c.primaryKeyPosition = sqlite3_column_int(s, 4);
          out.push_back(std::move(c));
        });
  return out;
}

std::optional<ColumnInfo> column(sqlite3* db, const std::string& table, const std::string& name) {
  for (auto& c : columns(db, table))
    if (sql::sameName(c.name, name)) return c;
  return std::nullopt;
}

std::vector<std::string> primaryKey(sqlite3* db, const std::string& table) {
  std::map<int, std::string> byPosition;
  for (const auto& c : columns(db, table))
    if (c.primaryKeyPosition > 0) byPosition[c.primaryKeyPosition] = c.name;
  std::vector<std::string> out;
  for (auto& [pos, name] : byPosition) out.push_back(name);
  return out;
}

std::vector<IndexInfo> indexes(sqlite3* db, const std::string& table) {
  std::vector<IndexInfo> out;
  query(db, "SELECT name, \"unique\", origin FROM pragma_index_list(?1)", {table},
        [&](sqlite3_stmt* s) {
          IndexInfo i;
          i.name = textAt(s, 0);
          i.unique = sqlite3_column_int(s, 1) != 0;
          i.primaryKey = textAt(s, 2) == "pk";
          out.push_back(std::move(i));
        });
  for (auto& i : out)
    query(db, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno", {i.name},
          [&](sqlite3_stmt* s) { i.columns.push_back(textAt(s, 0)); });
  return out;
}

std::vector<ForeignKeyInfo> foreignKeys(sqlite3* db, const std::string& detailTable) {
  std::map<int, ForeignKeyInfo> byId;
  query(db,
        "SELECT id, \"table\", \"from\", \"to\", on_delete FROM pragma_foreign_key_list(?1) ORDER "
        "BY id, seq",
        {detailTable}, [&](sqlite3_stmt* s) {
          ForeignKeyInfo& fk = byId[sqlite3_column_int(s, 0)];
          fk.masterTable = textAt(s, 1);
          fk.detailColumns.push_back(textAt(s, 2));
          fk.masterColumns.push_back(textAt(s, 3));
          fk.onDelete = textAt(s, 4);
        });
  std::vector<ForeignKeyInfo> out;
  for (auto& [id, fk] : byId) {
    // A key declared as REFERENCES master without columns points at the master's primary key.
    if (!fk.masterColumns.empty() && fk.masterColumns.front().empty())
      fk.masterColumns = primaryKey(db, fk.masterTable);
    out.push_back(std::move(fk));
  }
  return out;
}

bool sameColumns(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!sql::sameName(a[i], b[i])) return false;
  return true;
}

}  // namespace updatehost::catalogue
