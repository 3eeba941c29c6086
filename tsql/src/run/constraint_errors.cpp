// SQLite names the table and columns of a duplicate key and nothing of a foreign-key conflict;
// SQL Server names the constraint or index. The names are looked up in the layer's object table
// (and SQLite's index list), only when a statement has failed.
#include <sqlite3.h>

#include <algorithm>

#include "run/interpreter.h"
#include "support/ascii_case.h"
#include "support/errors.h"

namespace tsql::detail {

namespace {

// Rows of a lookup on the failing connection, as texts; empty when the lookup itself fails.
std::vector<std::vector<std::string>> lookup(sqlite3* db, const char* sql,
                                             const std::vector<std::string>& params) {
  std::vector<std::vector<std::string>> out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return out;
  }
  for (size_t i = 0; i < params.size(); ++i)
    sqlite3_bind_text(st, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      auto t = sqlite3_column_text(st, c);
      row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    }
    out.push_back(std::move(row));
  }
  sqlite3_finalize(st);
  return out;
}

}  // namespace

SqlError duplicateKeyError(sqlite3* db, const std::string& detail, bool primaryKey) {
  // "Land.La_Id" or "Steuersatz.La_Id, Steuersatz.Ab" (an index over expressions: "index 'name'")
  std::string table, columns;
  for (size_t p = 0; p < detail.size();) {
    size_t comma = detail.find(", ", p);
    std::string one = detail.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
    size_t dot = one.find('.');
    if (dot != std::string::npos) {
      table = one.substr(0, dot);
      columns += (columns.empty() ? "" : ",") + one.substr(dot + 1);
    }
    p = comma == std::string::npos ? detail.size() : comma + 2;
  }
  if (db && !table.empty()) {
    auto keys = lookup(db,
                       "SELECT o.name, o.type FROM main.tsql_objects o JOIN main.tsql_objects t ON "
                       "t.object_id = o.parent_object_id "
                       "WHERE t.type = 'U' AND t.name = ?1 COLLATE NOCASE AND o.type IN ('PK', "
                       "'UQ') AND o.parent_column = ?2 COLLATE NOCASE",
                       {table, columns});
    if (!keys.empty())
      return SqlError(2627, "Violation of " +
                                std::string(keys[0][1] == "PK" ? "PRIMARY KEY" : "UNIQUE KEY") +
                                " constraint '" + keys[0][0] +
                                "'. Cannot insert duplicate key in object 'dbo." + table + "'.");
    auto indexes = lookup(
        db,
        "SELECT il.name FROM pragma_index_list(?1) il WHERE il.\"unique\" AND il.origin = 'c' AND "
        "(SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_index_info(il.name) ORDER "
        "BY seqno)) = ?2 COLLATE NOCASE",
        {table, columns});
    if (!indexes.empty())
      return SqlError(2601, "Cannot insert duplicate key row in object 'dbo." + table +
                                "' with unique index '" + indexes[0][0] + "'.");
  }
  if (table.empty() && detail.rfind("index '", 0) == 0)
    return SqlError(2601,
                    "Cannot insert duplicate key row with unique index " + detail.substr(6) + ".");
  if (primaryKey)
    return SqlError(2627, "Violation of PRIMARY KEY constraint 'PK_" + table +
                              "'. Cannot insert duplicate key in object 'dbo." + table + "'.");
  return SqlError(2601, "Cannot insert duplicate key row in object 'dbo." + table +
                            "' with unique index on (" + detail + ").");
}

void nameForeignKeyConflict(sqlite3* db, const Statement& s, SqlError& e) {
  std::string table = Printer::dmlTarget(s);
  if (table.empty()) return;
  const char* verb = s.kind == StmtKind::Insert   ? "INSERT"
                     : s.kind == StmtKind::Update ? "UPDATE"
                                                  : "DELETE";
  // the keys of the table (INSERT, UPDATE) and the keys pointing at it (UPDATE, DELETE): one of
  // them is the one that failed; it is named only when it can be no other
  std::vector<std::vector<std::string>> own, pointing;
  if (s.kind != StmtKind::Delete)
    own = lookup(db,
                 "SELECT o.name, o.ref_table, o.definition, o.parent_column FROM main.tsql_objects "
                 "o JOIN main.tsql_objects t ON t.object_id = o.parent_object_id "
                 "WHERE t.type = 'U' AND t.name = ?1 COLLATE NOCASE AND o.type = 'F'",
                 {table});
  if (s.kind != StmtKind::Insert) {
    pointing = lookup(
        db,
        "SELECT o.name, t.name, o.parent_column, CASE WHEN ?2 = 'DELETE' THEN o.on_delete ELSE "
        "o.on_update END, ifnull(o.definition, '') "
        "FROM main.tsql_objects o JOIN main.tsql_objects t ON t.object_id = o.parent_object_id "
        "WHERE o.type = 'F' AND o.ref_table = ?1 COLLATE NOCASE",
        {table, verb});
    // a cascade can fail further down, in a table the statement does not name
    for (const auto& p : pointing)
      if (p[3] != "NO ACTION") return;
  }
  if (s.kind == StmtKind::Update) {
    // an UPDATE conflicts only through the keys over the columns it sets
    auto sets = [&](const std::string& columns) {
      if (columns.empty()) return true;  // REFERENCES t without columns: its primary key
      for (const auto& a : s.sets)
        for (size_t p = 0; p <= columns.size();) {
          size_t comma = std::min(columns.find(',', p), columns.size());
          if (!a.column.empty() && iequals(columns.substr(p, comma - p), a.column.last()))
            return true;
          p = comma + 1;
        }
      return false;
    };
    std::erase_if(own, [&](const auto& f) { return !sets(f[3]); });
    std::erase_if(pointing, [&](const auto& f) { return !sets(f[4]); });
  }
  if (own.size() + pointing.size() != 1) return;
  if (!own.empty())
    e.message = std::string("The ") + verb +
                " statement conflicted with the FOREIGN KEY constraint \"" + own[0][0] +
                "\". The conflict occurred in database \"main\", table \"dbo." + own[0][1] +
                "\", column '" + own[0][2] + "'.";
  else
    e.message = std::string("The ") + verb +
                " statement conflicted with the REFERENCE constraint \"" + pointing[0][0] +
                "\". The conflict occurred in database \"main\", table \"dbo." + pointing[0][1] +
                "\", column '" + pointing[0][2] + "'.";
}

}  // namespace tsql::detail
