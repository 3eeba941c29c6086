// tsql::Catalogue: the tables, columns, keys, indexes and foreign keys of the database, read
// from SQLite's schema table and its table pragmas on every call.
#include <sqlite3.h>

#include <functional>
#include <map>

#include "com/error.h"
#include "odbc/server_database.h"
#include "run/session.h"
#include "support/ascii_case.h"
#include "tsql/catalogue.h"
#include "tsql/quote.h"

namespace tsql {

namespace {

std::string textAt(sqlite3_stmt* s, int col) {
  const unsigned char* t = sqlite3_column_text(s, col);
  return t ? reinterpret_cast<const char*>(t) : "";
}

// The server's own catalogue when the database is on one.
detail::ServerDatabase* server(Database& db) { return detail::DatabaseAccess::server(db); }

// Runs a catalogue query with text parameters and hands each row to `row`.
void query(Database& db, const std::string& sql, const std::vector<std::string>& params,
           const std::function<void(sqlite3_stmt*)>& row) {
  auto& impl = detail::DatabaseAccess::impl(db);
  try {
    auto prepared = impl.prepare(sql, sql);
    sqlite3_stmt* st = prepared.get();
    for (size_t i = 0; i < params.size(); ++i)
      sqlite3_bind_text(st, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    if (rc != SQLITE_DONE) throw detail::sqliteError(impl.db, rc, sql);
  } catch (const detail::SqlError& e) {
    throw detail::toComError(e);
  }
}

}  // namespace

std::optional<std::string> Catalogue::tableName(const std::string& table) const {
  if (auto* s = server(db_)) return s->tableName(table);
  std::optional<std::string> found;
  query(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
        {table}, [&](sqlite3_stmt* s) { found = textAt(s, 0); });
  return found;
}

std::vector<CatalogueColumn> Catalogue::columns(const std::string& table) const {
  if (auto* s = server(db_)) return s->tableColumns(table);
  std::vector<CatalogueColumn> out;
  query(db_, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)", {table},
        [&](sqlite3_stmt* s) {
          CatalogueColumn c;
          c.name = textAt(s, 0);
          c.declaredType = textAt(s, 1);
          c.notNull = sqlite3_column_int(s, 2) != 0;
          if (sqlite3_column_type(s, 3) != SQLITE_NULL) c.defaultValue = textAt(s, 3);
          c.primaryKeyPosition = sqlite3_column_int(s, 4);
          out.push_back(std::move(c));
        });
  return out;
}

std::optional<CatalogueColumn> Catalogue::column(const std::string& table,
                                                 const std::string& name) const {
  for (auto& c : columns(table))
    if (detail::iequals(c.name, name)) return c;
  return std::nullopt;
}

std::vector<std::string> Catalogue::primaryKey(const std::string& table) const {
  std::map<int, std::string> byPosition;
  for (const auto& c : columns(table))
    if (c.primaryKeyPosition > 0) byPosition[c.primaryKeyPosition] = c.name;
  std::vector<std::string> out;
  for (auto& [pos, name] : byPosition) out.push_back(name);
  return out;
}

std::vector<CatalogueIndex> Catalogue::indexes(const std::string& table) const {
  if (auto* s = server(db_)) return s->indexes(table);
  std::vector<CatalogueIndex> out;
  query(db_, "SELECT name, \"unique\", origin FROM pragma_index_list(?1)", {table},
        [&](sqlite3_stmt* s) {
          CatalogueIndex i;
          i.name = textAt(s, 0);
          i.unique = sqlite3_column_int(s, 1) != 0;
          i.primaryKey = textAt(s, 2) == "pk";
          out.push_back(std::move(i));
        });
  for (auto& i : out)
    query(db_, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno", {i.name},
          [&](sqlite3_stmt* s) { i.columns.push_back(textAt(s, 0)); });
  return out;
}

std::vector<CatalogueForeignKey> Catalogue::foreignKeys(const std::string& detailTable) const {
  if (auto* s = server(db_)) return s->foreignKeys(detailTable);
  std::map<int, CatalogueForeignKey> byId;
  query(db_,
        "SELECT id, \"table\", \"from\", \"to\", on_delete FROM pragma_foreign_key_list(?1) ORDER "
        "BY id, seq",
        {detailTable}, [&](sqlite3_stmt* s) {
          CatalogueForeignKey& fk = byId[sqlite3_column_int(s, 0)];
          fk.masterTable = textAt(s, 1);
          fk.detailColumns.push_back(textAt(s, 2));
          fk.masterColumns.push_back(textAt(s, 3));
          fk.onDelete = textAt(s, 4);
        });
  std::vector<CatalogueForeignKey> out;
  for (auto& [id, fk] : byId) {
    // A key declared as REFERENCES master without columns points at the master's primary key.
    if (!fk.masterColumns.empty() && fk.masterColumns.front().empty())
      fk.masterColumns = primaryKey(fk.masterTable);
    out.push_back(std::move(fk));
  }
  return out;
}

CatalogueKey Catalogue::key(const std::string& table, const std::string& column) const {
  if (auto* s = server(db_)) return s->key(table, column);
  CatalogueKey k;
  int keyColumns = 0;
  bool integerType = false;
  for (const auto& c : columns(table)) {
    if (c.primaryKeyPosition == 0) continue;
    ++keyColumns;
    if (detail::iequals(c.name, column)) {
      k.soleKey = true;
      integerType = detail::iequals(c.declaredType, "INTEGER");
    }
  }
  k.soleKey = k.soleKey && keyColumns == 1;
  sqlite3* h = detail::DatabaseAccess::impl(db_).db;
  const char* declType = nullptr;
  const char* collation = nullptr;
  int notNull = 0, primary = 0, autoinc = 0;
  const bool autoincrement =
      sqlite3_table_column_metadata(h, nullptr, table.c_str(), column.c_str(), &declType,
                                    &collation, &notNull, &primary, &autoinc) == SQLITE_OK &&
      autoinc != 0;
  // A WITHOUT ROWID table has no row number to find the new key by.
  const std::string probe = "SELECT rowid FROM " + enclosed(table, '"', '"') + " LIMIT 0";
  sqlite3_stmt* st = nullptr;
  const bool withoutRowid = sqlite3_prepare_v2(h, probe.c_str(), -1, &st, nullptr) != SQLITE_OK;
  sqlite3_finalize(st);
  k.rowKey = k.soleKey && integerType && !withoutRowid;
  k.generated = k.rowKey && autoincrement;
  return k;
}

std::vector<CatalogueKeyViolation> Catalogue::foreignKeyViolations() const {
  if (server(db_)) return {};  // a server refuses every row that would break a key
  std::vector<CatalogueKeyViolation> out;
  query(db_,
        "SELECT \"table\", \"parent\", COUNT(*) FROM pragma_foreign_key_check GROUP BY 1, 2 ORDER "
        "BY 1, 2",
        {}, [&](sqlite3_stmt* s) {
          out.push_back({textAt(s, 0), textAt(s, 1), sqlite3_column_int64(s, 2)});
        });
  return out;
}

bool sameColumns(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!detail::iequals(a[i], b[i])) return false;
  return true;
}

}  // namespace tsql
