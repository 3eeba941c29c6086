// SQLite names the table and columns of a duplicate key and nothing of a foreign-key conflict;
// SQL Server names the constraint or index. The names are looked up in the layer's object table
// (and SQLite's index list), only when a statement has failed.
#include <sqlite3.h>

#include <algorithm>

#include "run/interpreter.h"
#include "schema/ddl.h"
#include "support/ascii_case.h"
#include "support/errors.h"
#include "translate/numeric_type.h"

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

namespace {

void noteKey(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto* sink = static_cast<std::vector<Value>*>(sqlite3_user_data(ctx));
  sink->clear();
  for (int i = 0; i < argc; ++i) sink->push_back(valueOf(argv[i]));
  sqlite3_result_null(ctx);
}

// A key value as SQL Server lists it: texts as they are, NULL as <NULL>, exact numbers at the
// scale of their column.
std::string keyValueText(const Value& v, const ColumnInfo* column) {
  if (v.isNull()) return "<NULL>";
  if (column && column->type == VType::Decimal && v.kind != Value::Kind::Text) {
    NumericType t = numericTypeOfDeclType(column->declType);
    if (t.known() && !t.integer() && t.kind != NumericType::Kind::Float) {
      std::string digits = numberText(v.kind == Value::Kind::Integer ? v : Value::real(v.r));
      size_t dot = digits.find('.');
      int have = dot == std::string::npos ? 0 : static_cast<int>(digits.size() - dot - 1);
      if (dot == std::string::npos && t.scale > 0) digits += '.';
      for (; have < t.scale; ++have) digits += '0';
      return digits;
    }
  }
  return numberText(v);
}

}  // namespace

void registerKeyNote(sqlite3* db, std::vector<Value>* sink) {
  sqlite3_create_function(db, "tsql_note_key", -1, SQLITE_UTF8, sink, noteKey, nullptr, nullptr);
}

void addDuplicateKeyValue(Database::Impl& db, sqlite3_stmt* st, SqlError& e) {
  // "UNIQUE constraint failed: t.a, t.b"
  const std::string prefix = "UNIQUE constraint failed: ";
  if (e.native.rfind(prefix, 0) != 0) return;
  std::string table;
  std::vector<std::string> columns;
  for (size_t p = prefix.size(); p < e.native.size();) {
    size_t comma = std::min(e.native.find(", ", p), e.native.size());
    std::string one = e.native.substr(p, comma - p);
    size_t dot = one.find('.');
    if (dot == std::string::npos) return;  // an index over expressions
    table = one.substr(0, dot);
    columns.push_back(one.substr(dot + 1));
    p = comma + 2;
  }
  const TableInfo* info = db.schema->table(table);
  if (!info || columns.empty()) return;
  // copied: the search changes the schema, which the cache lets go
  std::vector<ColumnInfo> keyColumns;
  for (const auto& c : columns) keyColumns.push_back(info->find(c) ? *info->find(c) : ColumnInfo{});
  std::string target = std::string(info->temp ? "temp." : "main.") + Printer::quote(info->name);
  std::string args;
  for (const auto& c : columns) args += (args.empty() ? "NEW." : ", NEW.") + Printer::quote(c);
  // the statement runs again up to the row the key refuses, noting the key of every row it
  // writes; nothing of it stays
  db.notedKey.clear();
  sqlite3_reset(st);
  try {
    Savepoint sp(db, "tsql_duplicate_key");
    for (const char* when : {"INSERT", "UPDATE"})
      db.exec(std::string("CREATE TEMP TRIGGER tsql_duplicate_key_") + when + " BEFORE " + when +
              " ON " + target + " BEGIN SELECT tsql_note_key(" + args + "); END");
    (void)sqlite3_step(st);
    sqlite3_reset(st);
  } catch (const SqlError&) {
    db.notedKey.clear();  // no value rather than a wrong one
  }
  if (db.notedKey.size() != columns.size()) return;
  std::string list;
  for (size_t i = 0; i < columns.size(); ++i)
    list += (i ? ", " : "") + keyValueText(db.notedKey[i], &keyColumns[i]);
  e.message += " The duplicate key value is (" + list + ").";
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
