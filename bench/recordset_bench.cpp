// Walking 100,000 tax keys forward: raw SQLite stepping the translated statement and reading
// every column, the record-set service delivering blocks of variants, and OIStSchlClass reading
// every property. A last run walks a million rows through the service and reports how much the
// process grew meanwhile, to show that memory stays bounded.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "com/convert.h"
#include "com/registry.h"
#include "rowsetcore/recordset.h"
#include "schema/schema.h"
#include "session/session.h"
#ifdef TALVEX_BENCH_TAXKEYDATA
#include "taxkeydata/oistschlclass.h"
#endif

namespace {

const std::string kSelect =
    "Select tSteuerschluessel.StSchl_Id AS plID, tSteuerschluessel.Kr_Id AS plKr_Id, "
    "tSteuerschluessel.StSchl_Art AS pbySteuerart, tSteuerschluessel.StSchl_Nr AS plNr, "
    "tSteuerschluessel.StSchl_Bezeichnung AS psBezeichnung, tSteuerschluessel.StSchl_Datum AS pdtDatum, "
    "tSteuerschluessel.StSchl_Mitarbeiter AS plMitarbeiter FROM tSteuerschluessel WHERE tSteuerschluessel.Kr_ID = ";

// A database with `keys` tax keys in chart 1 (and one in chart 2), filled through SQLite
// directly: the fill is not what is measured.
std::shared_ptr<tsql::Database> databaseWith(int keys) {
  session::reset();
  auto db = session::createDatabase(":memory:", false);
  sqlite3* h = db->handle();
  sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h,
                     "INSERT INTO tSteuerschluessel (Kr_Id, StSchl_Art, StSchl_Nr, StSchl_Bezeichnung, StSchl_Datum, "
                     "StSchl_Mitarbeiter) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                     -1, &st, nullptr);
  for (int i = 0; i <= keys; ++i) {
    const bool extra = i == keys;
    sqlite3_bind_int(st, 1, extra ? 2 : 1);
    sqlite3_bind_int(st, 2, 1 + i % 2);
    sqlite3_bind_int(st, 3, i);
    const std::string name = (i % 2 ? "Vorsteuer " : "Umsatzsteuer ") + std::to_string(i);
    sqlite3_bind_text(st, 4, name.c_str(), -1, SQLITE_TRANSIENT);
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d 00:00:00", 1998 + i % 25, 1 + i % 12, 1 + i % 28);
    sqlite3_bind_text(st, 5, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 6, i % 7);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
  session::useDatabase(db);
  return db;
}

std::string statement() { return kSelect + " 1"; }

void RawSqlite(benchmark::State& state) {
  auto db = databaseWith(static_cast<int>(state.range(0)));
  const std::string sql = db->translate(statement());
  int64_t rows = 0, check = 0;
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db->handle(), sql.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      check += sqlite3_column_int(st, 0) + sqlite3_column_int(st, 1) + sqlite3_column_int(st, 2) +
               sqlite3_column_int(st, 3) + sqlite3_column_bytes(st, 4) + sqlite3_column_bytes(st, 5) +
               sqlite3_column_int(st, 6);
      benchmark::DoNotOptimize(sqlite3_column_text(st, 4));
      benchmark::DoNotOptimize(sqlite3_column_text(st, 5));
      ++rows;
    }
    sqlite3_finalize(st);
  }
  benchmark::DoNotOptimize(check);
  state.SetItemsProcessed(rows);
  session::reset();
}

// Reads every cell of a block as a data object would, so that nothing is left unconverted.
int64_t touch(const com::Variant& rows) {
  const com::Array& a = rows.array();
  int64_t sum = 0;
  for (int32_t r = 0; r <= a.ubound(2); ++r) {
    sum += a.cell(0, r).longValue() + a.cell(3, r).longValue() + a.cell(4, r).stringValue().size();
    benchmark::DoNotOptimize(a.cell(5, r).dateValue());
  }
  return sum;
}

// Opens the statement and walks it forward block by block, handing every block to `onBlock`.
template <class F>
void walk(rowsetcore::RecordSetClass700& rs, F&& onBlock) {
  std::string sql = statement();
  com::Variant buffer;
  bool read = true;
  int32_t colBound = 0, next = rowsetcore::action::Next;
  int32_t status = rs.glOpen(sql, buffer, read, colBound, nullptr);
  while (status == rowsetcore::status::Current) {
    onBlock(buffer);
    status = rs.glMove(next, buffer, read);
  }
  rs.gClose();
}

void RecordSetService(benchmark::State& state) {
  databaseWith(static_cast<int>(state.range(0)));
  auto rs = com::createAs<rowsetcore::RecordSetClass700>(rowsetcore::kRecordSetProgId);
  int64_t rows = 0, check = 0;
  for (auto _ : state) {
    walk(*rs, [&](const com::Variant& block) {
      check += touch(block);
      rows += block.array().ubound(2) + 1;
    });
  }
  benchmark::DoNotOptimize(check);
  state.SetItemsProcessed(rows);
  state.counters["block"] = session::blockSize();
  rs.reset();
  session::reset();
}

#ifdef TALVEX_BENCH_TAXKEYDATA
void TaxKeyObject(benchmark::State& state) {
  databaseWith(static_cast<int>(state.range(0)));
  auto keys = std::make_shared<taxkeydata::OIStSchlClass>();
  rowsetcore::OIInterfaceClass& oi = *keys;
  int64_t rows = 0, check = 0;
  for (auto _ : state) {
    keys->wlKr_ID = 1;
    bool read = true;
    int32_t next = 3;
    oi.gOpenSet(read);
    while (!oi.pbEOF()) {
      check += keys->plID() + keys->plKr_ID + keys->pbySteuerart() + keys->plNr + keys->psBezeichnung.size() +
               keys->plMitarbeiter;
      benchmark::DoNotOptimize(keys->pdtDatum);
      ++rows;
      oi.gMove(next, read);
    }
    oi.gCloseSet();
  }
  benchmark::DoNotOptimize(check);
  state.SetItemsProcessed(rows);
  keys.reset();
  session::reset();
}
#endif

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// A million rows walked forward: the growth of the process between the first block and the end
// of the walk (it stays near zero, since only one block is held at a time).
void RecordSetMillionRowsMemory(benchmark::State& state) {
  databaseWith(1'000'000);
  auto rs = com::createAs<rowsetcore::RecordSetClass700>(rowsetcore::kRecordSetProgId);
  long growth = 0, peak = 0;
  int64_t rows = 0;
  for (auto _ : state) {
    long start = -1;
    walk(*rs, [&](const com::Variant& block) {
      if (start < 0) start = residentKilobytes();  // with the first block in hand
      rows += block.array().ubound(2) + 1;
      if (rows % 65536 < session::blockSize()) peak = std::max(peak, residentKilobytes() - start);
    });
    growth = residentKilobytes() - start;
  }
  state.SetItemsProcessed(rows);
  state.counters["rss_growth_kB"] = static_cast<double>(growth);
  state.counters["rss_peak_growth_kB"] = static_cast<double>(peak);
  rs.reset();
  session::reset();
}

}  // namespace

BENCHMARK(RawSqlite)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordSetService)->Arg(100'000)->Unit(benchmark::kMillisecond);
#ifdef TALVEX_BENCH_TAXKEYDATA
BENCHMARK(TaxKeyObject)->Arg(100'000)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(RecordSetMillionRowsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
