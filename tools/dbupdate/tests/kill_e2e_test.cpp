// The update survives a kill at any point: dbupdate is killed (SIGKILL, through the T-SQL layer's
// kill points) right after its k-th statement, or right after its k-th file write, then run
// again; the database must then hold exactly what an uninterrupted run leaves, every build
// recorded with its version, and no unfinished backup may be left or look like a finished one.
//
// Every k of a full run takes minutes under the sanitizers (each point is two runs of the
// program), so CI takes an even sample of the points of each kind; TALVEX_KILL_EVERY_POINT=1
// takes every one. The runs go on in parallel, each on a folder of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <mutex>
#include <regex>
#include <thread>

#include "run_program.h"
#include "session/session.h"
#include "sqlite_file.h"
#include "test_folder.h"

namespace dbupdate {
namespace {

namespace fs = std::filesystem;

constexpr size_t kSampledPoints = 16;  // of each kind, in CI, evenly spread
constexpr int64_t kLastPoints = 5;     // and the last ones, all of them

// Schema and rows of a database as text, without what differs between two runs by nature: the
// pages a table lies on, the time things were done (today's dates) and the GUIDs and row
// versions that the database makes up.
std::string dumpOf(const fs::path& file) {
  SqliteFile db(file);
  char today[16];
  const std::time_t now = std::time(nullptr);
  std::strftime(today, sizeof today, "%Y-%m-%d", std::localtime(&now));
  std::string out;
  std::vector<std::string> tables;
  {
    std::string list = db.text(
        "SELECT group_concat(type || ' ' || name || ' ' || tbl_name || ': ' || ifnull(sql, ''), "
        "char(10)) FROM (SELECT * FROM sqlite_schema ORDER BY type, name)");
    out += list + "\n";
    std::string names = db.text(
        "SELECT group_concat(name, char(10)) FROM (SELECT name FROM sqlite_schema WHERE type = "
        "'table' ORDER BY name)");
    std::istringstream in(names);
    for (std::string t; std::getline(in, t);) tables.push_back(t);
  }
  for (const auto& t : tables) {
    std::string columns;
    std::istringstream cols(
        db.text("SELECT group_concat(name || ' ' || type, char(10)) FROM "
                "pragma_table_info('" +
                t + "')"));
    for (std::string c; std::getline(cols, c);) {
      const std::string name = c.substr(0, c.find(' ')), type = c.substr(c.find(' ') + 1);
      std::string value = "quote(\"" + name + "\")";
      if (type == "UNIQUEIDENTIFIER" || type == "ROWVERSION")
        value = "CASE WHEN \"" + name + "\" IS NULL THEN 'NULL' ELSE 'made' END";
      else
        value = "CASE WHEN typeof(\"" + name + "\") = 'text' AND \"" + name + "\" LIKE '" + today +
                "%' THEN 'today' ELSE " + value + " END";
      columns += (columns.empty() ? "" : " || '|' || ") + value;
    }
    out += "rows of " + t + "\n" +
           db.text("SELECT group_concat(r, char(10)) FROM (SELECT " + columns + " AS r FROM \"" +
                   t + "\" ORDER BY r)") +
           "\n";
  }
  return out;
}

struct Counts {
  int64_t statements = 0, writes = 0;
};

// The kill points an uninterrupted run passes, as the layer counts them.
Counts countOf(const ProgramResult& r) {
  std::smatch m;
  if (!std::regex_search(r.err, m, std::regex(R"(kill points: (\d+) statements, (\d+) writes)")))
    return {};
  return Counts{std::stoll(m[1]), std::stoll(m[2])};
}

std::vector<int64_t> pointsOf(int64_t total, bool every) {
  std::vector<int64_t> ks;
  if (every || total <= static_cast<int64_t>(kSampledPoints)) {
    for (int64_t k = 1; k <= total; ++k) ks.push_back(k);
    return ks;
  }
  // evenly over the run, the first and the last point included, and the last few points all:
  // the end of the last build, the module's closing stamp and the last commit lie there
  for (size_t i = 0; i < kSampledPoints; ++i)
    ks.push_back(1 +
                 static_cast<int64_t>(i) * (total - 1) / static_cast<int64_t>(kSampledPoints - 1));
  for (int64_t k = std::max<int64_t>(1, total - kLastPoints); k <= total; ++k) ks.push_back(k);
  std::sort(ks.begin(), ks.end());
  ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
  return ks;
}

class KillHarness : public ::testing::Test {
 protected:
  // One kill point: a copy of the database at 21.01, a run killed there, the run again.
  // Empty when all holds, else what did not.
  std::string tryPoint(const std::string& kind, int64_t k, int64_t total) {
    TestFolder place;
    const fs::path db = place.path() / "kanzlei.sqlite";
    fs::copy_file(base_, db);
    const std::vector<std::string> args{"--database", db.string(), "--modules", REAL_MODULES};
    const std::string point = kind + ":" + std::to_string(k);
    auto killed =
        runProgram(DBUPDATE_PROGRAM, args, place.path(), {"TALVEX_TEST_KILL_POINT=" + point});
    if (killed.status == 0 && k > total - kLastPoints) {
      // The number of pages a commit writes depends on where made-up GUIDs fall in their index,
      // so a run may end a few writes before the last point counted: then it must be whole.
      ++endedBefore_;
      return dumpOf(db) == reference_ ? std::string()
                                      : point + ": a run that ended before its point differs";
    }
    if (killed.status != -1)
      return point + ": the run was not killed (status " + std::to_string(killed.status) + ")";
    {
      SqliteFile after(db);
      if (after.text("PRAGMA integrity_check") != "ok") return point + ": the database is damaged";
      const long long version = after.number("SELECT dlVersion FROM tSysDBVersion");
      const long long records = after.number("SELECT COUNT(*) FROM tSysDBBuilds");
      if (records != std::max(0LL, version - 210200))
        return point + ": version " + std::to_string(version) + " with " + std::to_string(records) +
               " build(s) recorded";
    }
    auto again = runProgram(DBUPDATE_PROGRAM, args, place.path());
    if (again.status != 0)
      return point + ": the run after the kill failed: " + again.out + again.err;
    if (dumpOf(db) != reference_)
      return point + ": the database differs from an uninterrupted run's";
    for (const auto& e : fs::directory_iterator(place.path())) {
      const std::string name = e.path().filename().string();
      if (name.find(".partial") != std::string::npos) return point + ": " + name + " was left";
      if (name.find(".backup-") != std::string::npos && name.ends_with(".sqlite")) {
        SqliteFile backup(e.path());
        // the run after the kill backs up the database as the kill left it
        const long long version = backup.number("SELECT dlVersion FROM tSysDBVersion");
        const long long records = backup.number("SELECT COUNT(*) FROM tSysDBBuilds");
        if (backup.text("PRAGMA integrity_check") != "ok" || version < 210100 ||
            records != std::max(0LL, version - 210200))
          return point + ": " + name + " is no complete backup";
      }
    }
    return {};
  }

  void SetUp() override {
    base_ = setup_.path() / "base.sqlite";
    session::createDatabase(base_.string(), true, session::Creation::BeforeUpdate);
    const fs::path db = setup_.path() / "kanzlei.sqlite";
    fs::copy_file(base_, db);
    auto whole =
        runProgram(DBUPDATE_PROGRAM, {"--database", db.string(), "--modules", REAL_MODULES},
                   setup_.path(), {"TALVEX_TEST_KILL_POINT=count"});
    ASSERT_EQ(whole.status, 0) << whole.out << whole.err;
    counts_ = countOf(whole);
    ASSERT_GT(counts_.statements, 0) << whole.err;
    ASSERT_GT(counts_.writes, 0) << whole.err;
    reference_ = dumpOf(db);
  }

  void sweep(const std::string& kind, int64_t total) {
    const char* all = std::getenv("TALVEX_KILL_EVERY_POINT");
    const auto ks = pointsOf(total, all && std::string(all) == "1");
    std::vector<std::string> failures;
    std::mutex failed;
    std::atomic<size_t> next{0};
    const unsigned workers = std::clamp(std::thread::hardware_concurrency() / 2, 2u, 6u);
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
      pool.emplace_back([&] {
        for (size_t i; (i = next++) < ks.size();) {
          std::string why = tryPoint(kind, ks[i], total);
          if (!why.empty()) {
            std::lock_guard lock(failed);
            failures.push_back(why);
          }
        }
      });
    for (auto& t : pool) t.join();
    std::sort(failures.begin(), failures.end());
    const size_t passed = ks.size() - failures.size();
    std::printf(
        "kill points, %s: %zu of %zu recovered (%lld in a whole run%s; %d ended before "
        "their point)\n",
        kind.c_str(), passed, ks.size(), static_cast<long long>(total),
        ks.size() < static_cast<size_t>(total) ? ", sampled" : "", endedBefore_.load());
    for (const auto& f : failures) ADD_FAILURE() << f;
  }

  TestFolder setup_;
  fs::path base_;
  Counts counts_;
  std::string reference_;
  std::atomic<int> endedBefore_{0};
};

TEST_F(KillHarness, AKillAfterAnyStatementIsRecoveredByTheNextRun) {
  sweep("statement", counts_.statements);
}

TEST_F(KillHarness, AKillAfterAnyFileWriteIsRecoveredByTheNextRun) {
  sweep("write", counts_.writes);
}

}  // namespace
}  // namespace dbupdate
