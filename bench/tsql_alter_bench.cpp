// Adding a foreign key to a table of a million rows through the T-SQL layer, against SQLite's
// documented twelve-step table rebuild done by hand on the same data in the same run. A second
// pair measures a change that the layer itself makes by a rebuild (a new unique key).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tsql/database.h"
#include "tsql/reference.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kParents = 1000;

void exec(tsql::Database& db, const std::string& sql) { tsql::reference::exec(db, sql); }

std::string databaseFile() {
  auto dir = std::filesystem::temp_directory_path() / "tsql_alter_bench";
  std::filesystem::create_directories(dir);
  auto file = dir / "bench.db";
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  return file.string();
}

// The tables as the layer writes them, filled through the raw connection for speed.
std::shared_ptr<tsql::Database> makeDatabase() {
  auto db = tsql::Database::open(databaseFile());
  db->execute(
      "CREATE TABLE Land (La_Id INT IDENTITY(1,1) PRIMARY KEY, La_Name NVARCHAR(50) NOT NULL)\n"
      "CREATE TABLE Buchung (Bu_Id INT IDENTITY(1,1) PRIMARY KEY, La_Id INT NOT NULL, Betrag "
      "DECIMAL(19,4) NOT NULL, "
      "Datum DATETIME NOT NULL, Text NVARCHAR(60) NULL)\n"
      "CREATE INDEX IX_Buchung_Datum ON Buchung (Datum)");
  tsql::Database& h = *db;
  exec(h, "BEGIN");
  exec(h, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
              std::to_string(kParents) + ") INSERT INTO Land (La_Name) SELECT 'Land ' || i FROM n");
  exec(h, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
              std::to_string(kRows) +
              ") INSERT INTO Buchung (La_Id, Betrag, Datum, Text) SELECT 1 + i % " +
              std::to_string(kParents) +
              ", i * 0.25, printf('2021-%02d-%02d 00:00:00', 1 + i % 12, 1 + i % 28), 'Buchung ' "
              "|| i FROM n");
  exec(h, "COMMIT");
  return db;
}

// SQLite's procedure: foreign keys off, new table, copy, drop, rename, indexes, check.
void twelveSteps(tsql::Database& h, const std::string& newDefinition,
                 const std::string& copyColumns) {
  exec(h, "PRAGMA foreign_keys = OFF");
  exec(h, "BEGIN");
  exec(h, newDefinition);
  exec(h, "INSERT INTO new_Buchung (" + copyColumns + ") SELECT " + copyColumns + " FROM Buchung");
  exec(h, "DROP TABLE Buchung");
  exec(h, "ALTER TABLE new_Buchung RENAME TO Buchung");
  exec(h, "CREATE INDEX \"IX_Buchung_Datum\" ON \"Buchung\" (\"Datum\")");
  if (tsql::reference::RawStatement(h, "PRAGMA foreign_key_check(Buchung)").walk() != 0)
    throw std::runtime_error("foreign key violation");
  exec(h, "COMMIT");
  exec(h, "PRAGMA foreign_keys = ON");
}

const char* kColumns = "\"Bu_Id\", \"La_Id\", \"Betrag\", \"Datum\", \"Text\"";

std::string definition(bool foreignKey, bool unique) {
  return std::string(
             "CREATE TABLE new_Buchung (\"Bu_Id\" INTEGER CONSTRAINT \"PK_Buchung\" PRIMARY KEY "
             "AUTOINCREMENT NOT NULL, "
             "\"La_Id\" INT NOT NULL, \"Betrag\" DECIMAL(19,4) NOT NULL, \"Datum\" DATETEXT "
             "COLLATE tsql_ci NOT NULL, "
             "\"Text\" NVARCHAR(60) COLLATE tsql_ci") +
         (foreignKey ? ", CONSTRAINT \"FK_Buchung_Land\" FOREIGN KEY (\"La_Id\") REFERENCES "
                       "\"Land\" (\"La_Id\")"
                     : "") +
         (unique ? ", CONSTRAINT \"UQ_Buchung_Text\" UNIQUE (\"Text\")" : "") + ")";
}

void BM_AddForeignKey_Tsql(benchmark::State& state) {
  auto db = makeDatabase();
  for (auto _ : state) {
    db->execute(
        "ALTER TABLE Buchung WITH CHECK ADD CONSTRAINT FK_Buchung_Land FOREIGN KEY (La_Id) "
        "REFERENCES Land (La_Id)");
    state.PauseTiming();
    db->execute("ALTER TABLE Buchung DROP CONSTRAINT FK_Buchung_Land");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_AddForeignKey_RawTwelveSteps(benchmark::State& state) {
  auto db = makeDatabase();
  tsql::Database& h = *db;
  for (auto _ : state) {
    twelveSteps(h, definition(true, false), kColumns);
    state.PauseTiming();
    twelveSteps(h, definition(false, false), kColumns);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_AddUniqueKeyRebuild_Tsql(benchmark::State& state) {
  auto db = makeDatabase();
  for (auto _ : state) {
    db->execute("ALTER TABLE Buchung ADD CONSTRAINT UQ_Buchung_Text UNIQUE (Text)");
    state.PauseTiming();
    db->execute("ALTER TABLE Buchung DROP CONSTRAINT UQ_Buchung_Text");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_AddUniqueKeyRebuild_RawTwelveSteps(benchmark::State& state) {
  auto db = makeDatabase();
  tsql::Database& h = *db;
  for (auto _ : state) {
    twelveSteps(h, definition(false, true), kColumns);
    state.PauseTiming();
    twelveSteps(h, definition(false, false), kColumns);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_AddForeignKey_Tsql)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AddForeignKey_RawTwelveSteps)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AddUniqueKeyRebuild_Tsql)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AddUniqueKeyRebuild_RawTwelveSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
