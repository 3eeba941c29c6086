// ROWVERSION (TIMESTAMP) columns as SQL Server keeps them: one counter for the whole database
// (@@DBTS, the value given last), and every row a statement inserts or updates takes the next
// value, as 8 bytes with the most significant first, so that later rows compare greater. Two
// triggers of the table do it, so every path that writes a row (the layer's statements, MERGE,
// another program with the layer's functions) counts; a caller never writes the column (273,
// 272).
#include "schema/row_versions.h"

#include <sqlite3.h>

#include "schema/ddl.h"
#include "support/ascii_case.h"
#include "translate/printer.h"

namespace tsql::detail {

namespace {

// The value a new database starts from, as SQL Server's.
constexpr int64_t kFirstTimestamp = 2000;
constexpr const char* kCounter = "tsql_dbts";

void rowVersionBytes(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  auto v = static_cast<uint64_t>(sqlite3_value_int64(argv[0]));
  unsigned char bytes[8];
  for (int i = 7; i >= 0; --i, v >>= 8) bytes[i] = static_cast<unsigned char>(v & 0xFF);
  sqlite3_result_blob(ctx, bytes, 8, SQLITE_TRANSIENT);
}

std::string triggerName(const std::string& table, const char* event) {
  return Printer::quote("tsql_rowversion_" + std::string(event) + "_" + table);
}

}  // namespace

void registerRowVersionFunction(sqlite3* db) {
  sqlite3_create_function(db, "tsql_rowversion", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                          rowVersionBytes, nullptr, nullptr);
}

void keepRowVersions(Database::Impl& db, const TableModel& table) {
  const ColumnModel* column = nullptr;
  for (const auto& c : table.columns)
    if (c.declType == "ROWVERSION") column = &c;
  if (!column) return;
  db.exec(std::string("CREATE TABLE IF NOT EXISTS main.") + kCounter +
          " (value INTEGER NOT NULL); INSERT INTO main." + kCounter + " (value) SELECT " +
          std::to_string(kFirstTimestamp) + " WHERE NOT EXISTS (SELECT 1 FROM main." + kCounter +
          ")");
  std::string prefix =
      table.temp ? "CREATE TEMP TRIGGER IF NOT EXISTS " : "CREATE TRIGGER IF NOT EXISTS main.";
  std::string body = std::string(" BEGIN UPDATE ") + kCounter + " SET value = value + 1; UPDATE " +
                     Printer::quote(table.name) + " SET " + Printer::quote(column->name) +
                     " = tsql_rowversion((SELECT value FROM " + kCounter +
                     ")) WHERE rowid = NEW.rowid; END";
  std::string rv = Printer::quote(column->name);
  db.exec(prefix + triggerName(table.name, "INSERT") + " AFTER INSERT ON " +
          Printer::quote(table.name) + body);
  // the insert trigger's own update sets the column: that is no further change of the row
  db.exec(prefix + triggerName(table.name, "UPDATE") + " AFTER UPDATE ON " +
          Printer::quote(table.name) + " WHEN NEW." + rv + " IS OLD." + rv + body);
}

Value databaseTimestamp(Database::Impl& db) {
  int64_t value = kFirstTimestamp;
  PreparedStatement exists = db.prepare(
      "SELECT 1 FROM main.sqlite_schema WHERE type = 'table' AND name = 'tsql_dbts'", "");
  if (sqlite3_step(exists.get()) == SQLITE_ROW) {
    PreparedStatement read = db.prepare(std::string("SELECT value FROM main.") + kCounter, "");
    if (sqlite3_step(read.get()) == SQLITE_ROW) value = sqlite3_column_int64(read.get(), 0);
  }
  std::string bytes(8, '\0');
  auto v = static_cast<uint64_t>(value);
  for (int i = 7; i >= 0; --i, v >>= 8) bytes[static_cast<size_t>(i)] = static_cast<char>(v & 0xFF);
  return Value::blob(bytes);
}

void refuseRowVersionWrites(const TableInfo& table, const Statement& s) {
  if (s.kind == StmtKind::Insert) {
    for (const auto& name : s.columns)
      if (const ColumnInfo* c = table.find(name); c && c->rowversion)
        throwSql(273,
                 "Cannot insert an explicit value into a timestamp column. Use INSERT with a "
                 "column list to exclude the "
                 "timestamp column, or insert a DEFAULT into the timestamp column.");
    return;
  }
  for (const auto& a : s.sets)
    if (const ColumnInfo* c = a.column.empty() ? nullptr : table.find(a.column.last());
        c && c->rowversion)
      throwSql(272, "Cannot update a timestamp column.");
}

}  // namespace tsql::detail
