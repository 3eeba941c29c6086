// The server's own catalogue through ODBC's catalogue calls (SQLTables, SQLColumns,
// SQLPrimaryKeys, SQLStatistics, SQLForeignKeys), which every driver answers from its server's
// system tables. Names compare without regard to case; "schema.table" names a schema.
#include <map>

#include "com/error.h"
#include "odbc/odbc_database.h"
#include "odbc/wide_text.h"
#include "support/ascii_case.h"
#include "tsql/quote.h"

namespace tsql::odbc {

namespace {

using detail::iequals;

std::string textOf(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Integer:
      return std::to_string(v.i);
    case Value::Kind::Real:
      return std::to_string(v.r);
    case Value::Kind::Null:
      return {};
    default:
      return v.text;
  }
}

int64_t numberOf(const Value& v) {
  if (v.kind == Value::Kind::Integer) return v.i;
  if (v.kind == Value::Kind::Real) return static_cast<int64_t>(v.r);
  if (v.kind == Value::Kind::Text) return std::atoll(v.text.c_str());
  return 0;
}

// "[dbo].[tStSchl]" -> {"dbo", "tStSchl"}
std::pair<std::string, std::string> splitName(const std::string& table) {
  auto bare = [](std::string s) {
    if (s.size() >= 2 &&
        ((s.front() == '[' && s.back() == ']') || (s.front() == '"' && s.back() == '"')))
      s = s.substr(1, s.size() - 2);
    return s;
  };
  const size_t dot = table.rfind('.');
  if (dot == std::string::npos) return {"", bare(table)};
  return {bare(table.substr(0, dot)), bare(table.substr(dot + 1))};
}

// A text argument of a catalogue call: null for "any".
struct Arg {
  WideText text;
  bool given = false;
  explicit Arg(const std::string& s) : text(toWide(s)), given(!s.empty()) {}
  SQLWCHAR* ptr() { return given ? text.data() : nullptr; }
  SQLSMALLINT len() const { return given ? static_cast<SQLSMALLINT>(text.size()) : 0; }
};

}  // namespace

ResultSet OdbcDatabase::catalogueRows(const std::string& what,
                                      const std::function<SQLRETURN(SQLHSTMT)>& call) {
  claim(nullptr);
  Statement st(connection_);
  ResultSet rs;
  if (st.afterCatalogueCall(call(st.handle()), what) && st.hasColumns()) {
    rs.columns = st.columns();
    std::vector<Value> row;
    while (st.fetch()) {
      st.readRow(row);
      rs.rows.push_back(row);
    }
  }
  st.finish();
  st.throwErrors(what);
  return rs;
}

ResultSet OdbcDatabase::primaryKeyRows(const TableRef& table) {
  Arg schema(table.schema), name(table.name);
  return catalogueRows("SQLPrimaryKeys", [&](SQLHSTMT h) {
    return SQLPrimaryKeysW(h, nullptr, 0, schema.ptr(), schema.len(), name.ptr(), name.len());
  });
}

std::optional<OdbcDatabase::TableRef> OdbcDatabase::findTable(const std::string& table) {
  const auto [schema, name] = splitName(table);
  Arg types("TABLE");
  ResultSet rs = catalogueRows("SQLTables", [&](SQLHSTMT h) {
    return SQLTablesW(h, nullptr, 0, nullptr, 0, nullptr, 0, types.ptr(), types.len());
  });
  std::optional<TableRef> found;
  for (const auto& row : rs.rows) {
    if (row.size() < 3 || !iequals(textOf(row[2]), name)) continue;
    const std::string rowSchema = textOf(row[1]);
    if (!schema.empty() && !rowSchema.empty() && !iequals(rowSchema, schema)) continue;
    found = TableRef{rowSchema, textOf(row[2])};
    break;
  }
  return found;
}

std::optional<std::string> OdbcDatabase::tableName(const std::string& table) {
  auto ref = findTable(table);
  if (!ref) return std::nullopt;
  return ref->name;
}

std::vector<CatalogueColumn> OdbcDatabase::tableColumns(const std::string& table) {
  auto ref = findTable(table);
  if (!ref) return {};
  Arg schema(ref->schema), name(ref->name);
  const ResultSet keys = primaryKeyRows(*ref);
  ResultSet rs = catalogueRows("SQLColumns", [&](SQLHSTMT h) {
    return SQLColumnsW(h, nullptr, 0, schema.ptr(), schema.len(), name.ptr(), name.len(), nullptr,
                       0);
  });
  std::vector<CatalogueColumn> out;
  for (const auto& row : rs.rows) {
    if (row.size() < 13) continue;
    CatalogueColumn c;
    c.name = textOf(row[3]);
    c.declaredType = columnType(static_cast<SQLSMALLINT>(numberOf(row[4])),
                                static_cast<SQLULEN>(numberOf(row[6])),
                                static_cast<SQLSMALLINT>(numberOf(row[8])))
                         .declType;
    c.notNull = numberOf(row[10]) == SQL_NO_NULLS;
    if (!row[12].isNull()) c.defaultValue = textOf(row[12]);
    for (const auto& k : keys.rows)
      if (k.size() > 4 && iequals(textOf(k[3]), c.name))
        c.primaryKeyPosition = static_cast<int>(numberOf(k[4]));
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<CatalogueIndex> OdbcDatabase::indexes(const std::string& table) {
  auto ref = findTable(table);
  if (!ref) return {};
  Arg schema(ref->schema), name(ref->name);
  const ResultSet keys = primaryKeyRows(*ref);
  const std::string keyName =
      keys.rows.empty() || keys.rows.front().size() < 6 ? "" : textOf(keys.rows.front()[5]);
  ResultSet rs = catalogueRows("SQLStatistics", [&](SQLHSTMT h) {
    return SQLStatisticsW(h, nullptr, 0, schema.ptr(), schema.len(), name.ptr(), name.len(),
                          SQL_INDEX_ALL, SQL_QUICK);
  });
  std::vector<CatalogueIndex> out;
  std::map<std::string, std::map<int64_t, std::string>> columns;
  for (const auto& row : rs.rows) {
    if (row.size() < 9 || row[5].isNull() || numberOf(row[6]) == SQL_TABLE_STAT) continue;
    const std::string index = textOf(row[5]);
    if (!columns.count(index)) {
      CatalogueIndex i;
      i.name = index;
      i.unique = numberOf(row[3]) == SQL_FALSE;
      i.primaryKey = !keyName.empty() && iequals(index, keyName);
      out.push_back(std::move(i));
    }
    columns[index][numberOf(row[7])] = textOf(row[8]);
  }
  for (auto& i : out)
    for (auto& [position, column] : columns[i.name]) i.columns.push_back(column);
  return out;
}

std::vector<CatalogueForeignKey> OdbcDatabase::foreignKeys(const std::string& detailTable) {
  auto ref = findTable(detailTable);
  if (!ref) return {};
  Arg schema(ref->schema), name(ref->name);
  ResultSet rs = catalogueRows("SQLForeignKeys", [&](SQLHSTMT h) {
    return SQLForeignKeysW(h, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, schema.ptr(),
                           schema.len(), name.ptr(), name.len());
  });
  std::vector<CatalogueForeignKey> out;
  std::map<std::string, size_t> byName;
  for (const auto& row : rs.rows) {
    if (row.size() < 12) continue;
    const std::string key = textOf(row[11]) + "\x1f" + textOf(row[2]);
    auto [it, added] = byName.emplace(key, out.size());
    if (added) {
      CatalogueForeignKey fk;
      fk.masterTable = textOf(row[2]);
      switch (numberOf(row[10])) {
        case SQL_CASCADE:
          fk.onDelete = "CASCADE";
          break;
        case SQL_SET_NULL:
          fk.onDelete = "SET NULL";
          break;
        case SQL_SET_DEFAULT:
          fk.onDelete = "SET DEFAULT";
          break;
        default:
          fk.onDelete = "NO ACTION";
          break;
      }
      out.push_back(std::move(fk));
    }
    out[it->second].masterColumns.push_back(textOf(row[3]));
    out[it->second].detailColumns.push_back(textOf(row[7]));
  }
  return out;
}

CatalogueKey OdbcDatabase::key(const std::string& table, const std::string& column) {
  CatalogueKey k;
  auto ref = findTable(table);
  if (!ref) return k;
  int keyColumns = 0;
  for (const auto& c : tableColumns(table)) {
    if (c.primaryKeyPosition == 0) continue;
    ++keyColumns;
    if (iequals(c.name, column)) k.soleKey = true;
  }
  k.soleKey = k.soleKey && keyColumns == 1;
  if (!k.soleKey) return k;
  // Whether the server numbers new rows (an identity or serial column), from its description
  // of the column in a result.
  const std::string probe = "SELECT " + enclosed(column, '"', '"') + " FROM " +
                            (ref->schema.empty() ? "" : enclosed(ref->schema, '"', '"') + ".") +
                            enclosed(ref->name, '"', '"') + " WHERE 1 = 0";
  claim(nullptr);
  Statement st(connection_);
  if (st.execute(probe) && st.hasColumns()) {
    SQLLEN autoUnique = SQL_FALSE;
    SQLColAttributeW(st.handle(), 1, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &autoUnique);
    k.generated = autoUnique == SQL_TRUE;
  }
  st.finish();
  st.throwErrors(probe);
  return k;
}

}  // namespace tsql::odbc
