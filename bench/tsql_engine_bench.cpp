// The T-SQL layer's own costs, each paired with raw SQLite doing the same work in the same run:
// a batch of 10,000 different INSERTs against sqlite3_exec of their translations, a WHILE loop
// of 10,000 turns against a recursive query counting to 10,000, and opening the demo database
// against a bare open with "select 1".
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "paired.h"
#include "session/session.h"
#include "tsql/database.h"
#include "tsql/reference.h"

namespace {

constexpr int kStatements = 10'000;

void InsertBatchVsRawExec(benchmark::State& state) {
  auto db = tsql::Database::open(":memory:");
  db->execute(
      "CREATE TABLE Buchung (Bu_Id INT NOT NULL PRIMARY KEY, Betrag MONEY NULL, Text NVARCHAR(60) "
      "NULL)");
  std::string batch, translated;
  for (int i = 1; i <= kStatements; ++i) {
    const std::string insert = "INSERT INTO Buchung (Bu_Id, Betrag, Text) VALUES (" +
                               std::to_string(i) + ", " + std::to_string(i % 1000) +
                               ".25, N'Buchung " + std::to_string(i) + "')";
    batch += insert + "\n";
    translated += db->translate(insert) + ";\n";
  }
  bench::paired(
      state, [&] { tsql::reference::exec(*db, translated); }, [&] { db->executeNonQuery(batch); },
      [&] { tsql::reference::exec(*db, "DELETE FROM Buchung"); });
}

void WhileLoopVsRecursiveQuery(benchmark::State& state) {
  auto db = tsql::Database::open(":memory:");
  tsql::reference::RawStatement raw(
      *db, "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < " +
               std::to_string(kStatements) + ") SELECT max(i) FROM c");
  const std::string loop = "DECLARE @i INT = 0\nWHILE @i < " + std::to_string(kStatements) +
                           "\n  SET @i = @i + 1\nSELECT @i";
  int64_t check = 0;
  bench::paired(
      state, [&] { check += raw.walk(); },
      [&] { check += db->execute(loop).at(0).rows.at(0).at(0).i; });
  benchmark::DoNotOptimize(check);
}

void OpenDemoDatabaseVsRawOpen(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "tsql_engine_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "demo.sqlite").string();
  session::createDatabase(file, true);
  session::reset();
  bench::paired(
      state, [&] { tsql::reference::openAndSelectOne(file); },
      [&] { benchmark::DoNotOptimize(tsql::Database::open(file)); });
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(InsertBatchVsRawExec)->Iterations(11)->Unit(benchmark::kMillisecond);
BENCHMARK(WhileLoopVsRecursiveQuery)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenDemoDatabaseVsRawOpen)->Iterations(51)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
