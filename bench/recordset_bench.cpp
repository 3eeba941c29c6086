// Walking 100,000 tax keys forward, paired with raw SQLite stepping the same translated
// statement and reading every column: OIStSchlClass reading every property (against the
// object's own statement, with its ORDER BY), the record-set service delivering blocks of
// variants with every cell read. 250 opens of the country-details statement through the service
// against one raw statement re-bound. A last run walks a million rows through the service and
// reports the peak growth of the process (VmHWM, reset before the open).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "com/convert.h"
#include "com/registry.h"
#include "paired.h"
#include "rowsetcore/recordset.h"
#include "schema/schema.h"
#include "session/session.h"
#include "tsql/reference.h"
#ifdef TALVEX_BENCH_TAXKEYDATA
#include "taxkeydata/oistschlclass.h"
#endif

namespace {

const std::string kSelect =
    "Select tSteuerschluessel.StSchl_Id AS plID, tSteuerschluessel.Kr_Id AS plKr_Id, "
    "tSteuerschluessel.StSchl_Art AS pbySteuerart, tSteuerschluessel.StSchl_Nr AS plNr, "
    "tSteuerschluessel.StSchl_Bezeichnung AS psBezeichnung, tSteuerschluessel.StSchl_Datum AS "
    "pdtDatum, "
    "tSteuerschluessel.StSchl_Mitarbeiter AS plMitarbeiter FROM tSteuerschluessel WHERE "
    "tSteuerschluessel.Kr_ID = ";

// A database with `keys` tax keys in chart 1 (and one in chart 2), filled by SQLite itself:
// the fill is not what is measured.
std::shared_ptr<tsql::Database> databaseWith(int keys) {
  session::reset();
  auto db = session::createDatabase(":memory:", false);
  tsql::reference::exec(
      *db, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(keys) +
               ") INSERT INTO tSteuerschluessel (Kr_Id, StSchl_Art, StSchl_Nr, StSchl_Bezeichnung, "
               "StSchl_Datum, StSchl_Mitarbeiter) SELECT CASE WHEN i = " +
               std::to_string(keys) +
               " THEN 2 ELSE 1 END, 1 + i % 2, i, CASE WHEN i % 2 THEN 'Vorsteuer ' ELSE "
               "'Umsatzsteuer ' "
               "END || i, printf('%04d-%02d-%02d 00:00:00', 1998 + i % 25, 1 + i % 12, 1 + i % "
               "28), i % 7 "
               "FROM n");
  session::useDatabase(db);
  return db;
}

std::string statement() { return kSelect + " 1"; }

// Reads every cell of a block as a data object would, so that nothing is left unconverted.
int64_t touch(const com::Variant& rows) {
  const com::Array& a = rows.array();
  int64_t sum = 0;
  for (int32_t r = 0; r <= a.ubound(2); ++r) {
    sum += a.cell(0, r).longValue() + a.cell(1, r).longValue() + a.cell(2, r).byteValue() +
           a.cell(3, r).longValue() + a.cell(4, r).stringValue().size() + a.cell(6, r).longValue();
    benchmark::DoNotOptimize(a.cell(5, r).dateValue());
  }
  return sum;
}

// Opens the statement and walks it forward block by block, handing every block to `onBlock`.
template <class F>
void walk(rowsetcore::RecordSetClass700& rs, std::string sql, F&& onBlock) {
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

void RecordSetServiceVsRaw(benchmark::State& state) {
  auto db = databaseWith(static_cast<int>(state.range(0)));
  auto rs = com::createAs<rowsetcore::RecordSetClass700>(rowsetcore::kRecordSetProgId);
  tsql::reference::RawStatement raw(*db, db->translate(statement()));
  int64_t check = 0;
  bench::paired(
      state, [&] { check += raw.walk(); },
      [&] { walk(*rs, statement(), [&](const com::Variant& block) { check += touch(block); }); });
  benchmark::DoNotOptimize(check);
  state.counters["block"] = session::blockSize();
  rs.reset();
  session::reset();
}

#ifdef TALVEX_BENCH_TAXKEYDATA
// The statement the object composes for chart 1, as it reaches the database.
std::string objectStatement(taxkeydata::OIStSchlClass& keys) {
  const auto log = std::filesystem::temp_directory_path() / "recordset_bench_statements.log";
  std::filesystem::remove(log);
  session::setStatementLog(log.string());
  rowsetcore::OIInterfaceClass& oi = keys;
  keys.wlKr_ID = 1;
  bool read = true;
  oi.gOpenSet(read);
  oi.gCloseSet();
  session::setStatementLog("");
  std::ifstream in(log);
  std::string line, last;
  while (std::getline(in, line))  // time, process, outcome, duration, origin, statement
    if (!line.empty()) last = line.substr(line.rfind('\t') + 1);
  std::filesystem::remove(log);
  return last;
}

void TaxKeyObjectVsRaw(benchmark::State& state) {
  auto db = databaseWith(static_cast<int>(state.range(0)));
  auto keys = std::make_shared<taxkeydata::OIStSchlClass>();
  rowsetcore::OIInterfaceClass& oi = *keys;
  tsql::reference::RawStatement raw(*db, db->translate(objectStatement(*keys)));
  int64_t check = 0;
  bench::paired(
      state, [&] { check += raw.walk(); },
      [&] {
        keys->wlKr_ID = 1;
        bool read = true;
        int32_t next = 3;
        oi.gOpenSet(read);
        while (!oi.pbEOF()) {
          check += keys->plID() + keys->plKr_ID + keys->pbySteuerart() + keys->plNr +
                   keys->psBezeichnung.size() + keys->plMitarbeiter;
          benchmark::DoNotOptimize(keys->pdtDatum);
          oi.gMove(next, read);
        }
        oi.gCloseSet();
      });
  benchmark::DoNotOptimize(check);
  keys.reset();
  session::reset();
}
#endif

// The details statement of one country as OILandDetails composes it.
std::string detailsStatement(const std::string& land) {
  return "SELECT TOP 1 flLand AS plID, ddGueltigAb AS pdtGueltigab, dlLaendergruppe as "
         "plLaendergruppe, "
         "dwStandardsteuersatz as MossProzentsatz FROM tLandDetails WHERE tLandDetails.flLand=" +
         land + " ORDER BY ddGueltigAb DESC";
}

void CountryDetailsOpensVsRaw(benchmark::State& state) {
  session::reset();
  auto db = session::createDatabase(":memory:", true);
  session::useDatabase(db);
  constexpr int kOpens = 250;
  auto rs = com::createAs<rowsetcore::RecordSetClass700>(rowsetcore::kRecordSetProgId);
  std::string sql = db->translate(detailsStatement("987654321"));
  sql.replace(sql.find("987654321"), 9, "?1");
  tsql::reference::RawStatement raw(*db, sql);
  int64_t check = 0;
  bench::paired(
      state,
      [&] {
        for (int i = 1; i <= kOpens; ++i) {
          raw.bind(1, i);
          check += raw.walk();
        }
      },
      [&] {
        for (int i = 1; i <= kOpens; ++i) {
          std::string text = detailsStatement(std::to_string(i));
          com::Variant buffer;
          bool read = true;
          int32_t colBound = 0;
          check += rs->glOpen(text, buffer, read, colBound, nullptr);
          rs->gClose();
        }
      });
  benchmark::DoNotOptimize(check);
  rs.reset();
  session::reset();
}

long statusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return 0;
}

// A million rows walked forward: how far the peak resident size rises above the size before the
// open (it stays small, since only one block is held at a time).
void RecordSetMillionRowsMemory(benchmark::State& state) {
  databaseWith(1'000'000);
  auto rs = com::createAs<rowsetcore::RecordSetClass700>(rowsetcore::kRecordSetProgId);
  long growth = 0;
  int64_t rows = 0;
  for (auto _ : state) {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from the current size
    const long before = statusKilobytes("VmRSS:");
    walk(*rs, statement(), [&](const com::Variant& block) { rows += block.array().ubound(2) + 1; });
    growth = statusKilobytes("VmHWM:") - before;
  }
  state.SetItemsProcessed(rows);
  state.counters["peak_rss_growth_kB"] = static_cast<double>(growth);
  rs.reset();
  session::reset();
}

}  // namespace

BENCHMARK(RecordSetServiceVsRaw)->Arg(100'000)->Iterations(11)->Unit(benchmark::kMillisecond);
#ifdef TALVEX_BENCH_TAXKEYDATA
BENCHMARK(TaxKeyObjectVsRaw)->Arg(100'000)->Iterations(11)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(CountryDetailsOpensVsRaw)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordSetMillionRowsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
