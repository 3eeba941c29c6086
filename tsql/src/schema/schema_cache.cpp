// The schema cache (see schema_cache.h): the kinds of declared column types, and the tables and
// columns read from SQLite again when the schema version has changed.
#include "schema/schema_cache.h"

#include <sqlite3.h>

#include "support/ascii_case.h"

namespace tsql::detail {

bool isNumeric(VType t) {
  return t == VType::Int || t == VType::Real || t == VType::Decimal || t == VType::Bit;
}

VType vtypeOfDeclType(std::string_view declType) {
  std::string t = toUpperAscii(declType);
  auto has = [&](std::string_view w) { return t.find(w) != std::string::npos; };
  auto starts = [&](std::string_view w) { return t.rfind(w, 0) == 0; };
  if (t.empty()) return VType::Unknown;
  if (starts("DATETEXT") || starts("TIMETEXT")) return VType::Date;
  if (starts("BIT")) return VType::Bit;
  if (has("INT")) return VType::Int;
  if (starts("MONEY") || starts("SMALLMONEY") || starts("DECIMAL") || starts("NUMERIC"))
    return VType::Decimal;
  if (starts("FLOAT") || starts("REAL") || starts("DOUBLE")) return VType::Real;
  if (has("CHAR") || has("TEXT") || has("CLOB") || starts("UNIQUEIDENTIFIER") ||
      starts("SYSNAME") || starts("XML"))
    return VType::Text;
  if (has("BINARY") || has("BLOB") || starts("IMAGE") || starts("ROWVERSION")) return VType::Binary;
  if (starts("DATE")) return VType::Date;  // tables created outside the layer
  return VType::Unknown;
}

int textScaleOfDeclType(std::string_view declType) {
  std::string t = toUpperAscii(declType);
  if (t.rfind("MONEY", 0) == 0 || t.rfind("SMALLMONEY", 0) == 0) return 2;
  if (t.rfind("DECIMAL", 0) != 0 && t.rfind("NUMERIC", 0) != 0) return -1;
  size_t comma = t.find(',');
  return comma == std::string::npos ? 0 : std::atoi(t.c_str() + comma + 1);
}

const ColumnInfo* TableInfo::find(std::string_view column) const {
  for (const auto& c : columns)
    if (iequals(c.name, column)) return &c;
  return nullptr;
}

int TableInfo::indexOf(std::string_view column) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (iequals(columns[i].name, column)) return static_cast<int>(i);
  return -1;
}

void SchemaCache::invalidate() {
  tables_.clear();
  ++generation_;
}

SchemaCache::~SchemaCache() { sqlite3_finalize(versionSt_); }

void SchemaCache::refreshIfChanged() {
  int64_t v = -1;
  if (!versionSt_ &&
      sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &versionSt_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(versionSt_);
    versionSt_ = nullptr;
  }
  if (versionSt_ && sqlite3_step(versionSt_) == SQLITE_ROW) v = sqlite3_column_int64(versionSt_, 0);
  if (versionSt_) sqlite3_reset(versionSt_);
  // the temp schema has its own version; temp tables are few and cheap to re-read
  if (v != version_) {
    tables_.clear();
    ++generation_;
    version_ = v;
  }
}

const TableInfo* SchemaCache::table(std::string_view name) {
  std::string key = toLowerAscii(name);
  auto it = tables_.find(key);
  if (it != tables_.end()) return it->second.get();

  auto info = std::make_shared<TableInfo>();
  sqlite3_stmt* st = nullptr;
  const char* findSql =
      "SELECT name, type, sql, 0 FROM main.sqlite_schema WHERE type IN ('table','view') AND name = "
      "?1 COLLATE NOCASE "
      "UNION ALL SELECT name, type, sql, 1 FROM temp.sqlite_schema WHERE type IN ('table','view') "
      "AND name = ?1 "
      "COLLATE NOCASE";
  bool found = false;
  if (sqlite3_prepare_v2(db_, findSql, -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) {
      found = true;
      info->name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      info->isView =
          std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) == "view";
      if (auto s = sqlite3_column_text(st, 2)) info->sql = reinterpret_cast<const char*>(s);
      info->temp = sqlite3_column_int(st, 3) != 0;
    }
  }
  sqlite3_finalize(st);
  if (!found) return nullptr;

  std::string upperSql = toUpperAscii(info->sql);
  bool autoincrement = upperSql.find("AUTOINCREMENT") != std::string::npos;
  std::string pragma = std::string("SELECT name, type, \"notnull\", dflt_value, pk FROM ") +
                       (info->temp ? "temp" : "main") + ".pragma_table_info(?1)";
  if (sqlite3_prepare_v2(db_, pragma.c_str(), -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, info->name.data(), static_cast<int>(info->name.size()),
                      SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
      ColumnInfo c;
      c.name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (auto t = sqlite3_column_text(st, 1)) c.declType = reinterpret_cast<const char*>(t);
      c.type = vtypeOfDeclType(c.declType);
      c.notNull = sqlite3_column_int(st, 2) != 0;
      if (auto d = sqlite3_column_text(st, 3)) c.defaultSql = reinterpret_cast<const char*>(d);
      c.pk = sqlite3_column_int(st, 4);
      c.identity = autoincrement && c.pk == 1 && iequals(c.declType, "INTEGER");
      c.rowversion = iequals(c.declType, "ROWVERSION");
      c.table = (info->temp ? "tempdb." : "main.") +
                (info->name.find('.') == std::string::npos ? "dbo." + info->name : info->name);
      info->columns.push_back(std::move(c));
    }
  }
  sqlite3_finalize(st);
  const TableInfo* result = info.get();
  tables_[key] = std::move(info);
  return result;
}

}  // namespace tsql::detail
