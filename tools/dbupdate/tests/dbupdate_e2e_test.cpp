// The dbupdate program end to end, as its own process, on fresh demo databases.
#include <gtest/gtest.h>

#include <regex>

#include "host_lock.h"
#include "run_program.h"
#include "session/session.h"
#include "sqlite_file.h"
#include "test_folder.h"
#include "update_modules.h"
#include "versions.h"

namespace dbupdate {
namespace {

namespace fs = std::filesystem;

struct LogEntry {
  std::string source, text, marker, took;
};

// The entries of an update log (continuation lines and run lines left out).
std::vector<LogEntry> entriesOf(const std::string& log) {
  std::vector<LogEntry> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '\t' || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream f(line);
    for (std::string field; std::getline(f, field, '\t');) fields.push_back(field);
    fields.resize(5);
    out.push_back(LogEntry{fields[1], fields[2], fields[3], fields[4]});
  }
  return out;
}

std::vector<LogEntry> okEntries(const std::string& log) {
  std::vector<LogEntry> out;
  for (auto& e : entriesOf(log))
    if (e.marker == "--> OK") out.push_back(e);
  return out;
}

// The end-of-build entries must name the builds first+1 ... last in order, each with its task
// count in words and the time it took.
void expectBuildEntries(const std::vector<LogEntry>& entries, int32_t first, int32_t last) {
  ASSERT_EQ(static_cast<int32_t>(entries.size()), last - first) << "one --> OK entry per build";
  static const std::regex text(R"(Datenbankupdate '([0-9.]+)' abgeschlossen - (\d+) (Aufgaben?))");
  for (int32_t v = first + 1; v <= last; ++v) {
    const LogEntry& e = entries[v - first - 1];
    EXPECT_EQ(e.source, "Datenbankupdate");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(e.text, m, text)) << e.text;
    EXPECT_EQ(m[1].str(), dottedVersion(v));
    EXPECT_EQ(m[3].str(), m[2].str() == "1" ? "Aufgabe" : "Aufgaben") << e.text;
    EXPECT_TRUE(std::regex_match(e.took, std::regex(R"(took \d+\.\d{3} s)"))) << e.took;
  }
}

class DbupdateRun : public ::testing::Test {
 protected:
  ProgramResult run(std::vector<std::string> args) {
    return runProgram(DBUPDATE_PROGRAM, args, folder.path());
  }
  // A demo database at 21.01.0, closed (its write-ahead log folded in).
  void createDemoDatabase() { session::createDatabase(db.string(), true); }
  SqliteFile open() { return SqliteFile(db, true); }
  int32_t versionOf(const fs::path& file) {
    return static_cast<int32_t>(
        SqliteFile(file, true).number("SELECT dlVersion FROM tSysDBVersion"));
  }
  // The last version of the release module, as the module itself counts its builds.
  int32_t releaseLastVersion() {
    auto modules = findModules({REAL_MODULES});
    EXPECT_EQ(modules.size(), 1u);
    auto update = createModule(modules.at(0));
    const int32_t last = lastVersionOf(modules[0], *update);
    update->gDestructor();
    return last;
  }

  TestFolder folder;
  fs::path db = folder.path() / "kanzlei.sqlite";
  fs::path log = folder.path() / "kanzlei.update.log";
};

TEST_F(DbupdateRun, AFreshDemoDatabaseGetsEveryBuildOnceAndStatusChangesNothing) {
  const int32_t last = releaseLastVersion();
  auto first = run({"--database", db.string(), "--modules", REAL_MODULES});
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_NE(
      first.out.find("Created " + db.string() + " from the schema with the demo data at 21.01.0."),
      std::string::npos)
      << first.out;
  expectBuildEntries(okEntries(fileBytes(log)), 210200, last);
  EXPECT_EQ(versionOf(db), last);
  {
    SqliteFile file = open();
    EXPECT_EQ(file.number("SELECT COUNT(*) FROM tSysDBBuilds"), last - 210200);
    EXPECT_EQ(file.text("SELECT dcVersion FROM tSysDBBuilds ORDER BY idDBBuild DESC LIMIT 1"),
              dottedVersion(last));
    EXPECT_EQ(file.text("SELECT MIN(dcTag) || MAX(dcTag) FROM tSysDBBuilds"), "2x32x3");
  }

  auto second = run({"--database", db.string(), "--modules", REAL_MODULES});
  ASSERT_EQ(second.status, 0) << second.out << second.err;
  EXPECT_NE(second.out.find("The database is up to date at " + dottedVersion(last) + "."),
            std::string::npos)
      << second.out;
  EXPECT_EQ(okEntries(fileBytes(log)).size(), static_cast<size_t>(last - 210200))
      << "the second run adds none";

  const std::string bytes = fileBytes(db);
  auto status = run({"status", "--database", db.string(), "--modules", REAL_MODULES});
  ASSERT_EQ(status.status, 0) << status.err;
  EXPECT_NE(
      status.out.find("Version:   " + dottedVersion(last) + " (" + std::to_string(last) + ")"),
      std::string::npos)
      << status.out;
  EXPECT_NE(status.out.find("The database is up to date."), std::string::npos) << status.out;
  EXPECT_EQ(fileBytes(db), bytes);
}

TEST_F(DbupdateRun, StatusOfAMissingDatabaseCreatesNothing) {
  auto status = run({"--modules", REAL_MODULES, "--database", db.string(), "status"});
  ASSERT_EQ(status.status, 0) << status.err;
  EXPECT_NE(status.out.find("an update creates the database with the demo data at 21.01.0"),
            std::string::npos)
      << status.out;
  EXPECT_NE(status.out.find("dbpatch2102  builds up to"), std::string::npos) << status.out;
  EXPECT_FALSE(fs::exists(db));
}

TEST_F(DbupdateRun, TheBackupOpensAndHoldsTheDatabaseAsItWas) {
  createDemoDatabase();
  auto r = run({"--database", db.string(), "--modules", REAL_MODULES});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex("Backup of the database at 21.01.0: (\\S+)")))
      << r.out;
  const fs::path backup = m[1].str();
  EXPECT_EQ(backup.parent_path(), folder.path());
  SqliteFile old(backup, true);
  EXPECT_EQ(old.number("SELECT dlVersion FROM tSysDBVersion"), 210100);
  EXPECT_EQ(old.number("SELECT COUNT(*) FROM tSysDBBuilds"), 0);
  EXPECT_EQ(old.text("SELECT Rf_Name FROM BRFunktion WHERE Rf_ID = 89"),
            "Kommunikationen im Portal öffnen");
  EXPECT_EQ(old.text("PRAGMA integrity_check"), "ok");
}

TEST_F(DbupdateRun, NoBackupMeansNoCopy) {
  createDemoDatabase();
  auto r = run({"--database", db.string(), "--modules", REAL_MODULES, "--no-backup"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const auto& entry : fs::directory_iterator(folder.path()))
    EXPECT_EQ(entry.path().filename().string().find(".backup-"), std::string::npos) << entry.path();
}

TEST_F(DbupdateRun, ADryRunLeavesTheDatabaseByteForByte) {
  createDemoDatabase();
  const std::string before = fileBytes(db);
  const int32_t last = releaseLastVersion();
  auto r = run({"--database", db.string(), "--modules", REAL_MODULES, "--dry-run"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Would update from 21.01.0 to " + dottedVersion(last)), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Dry run: " + db.string() + " was not changed."), std::string::npos)
      << r.out;
  EXPECT_EQ(fileBytes(db), before);
  EXPECT_FALSE(fs::exists(db.string() + "-wal"));
  EXPECT_FALSE(fs::exists(log)) << "a dry run writes no log unless asked";
  for (const auto& entry : fs::directory_iterator(folder.path()))
    EXPECT_EQ(entry.path().filename().string().find(".backup-"), std::string::npos) << entry.path();
}

TEST_F(DbupdateRun, ASecondHostIsRefusedWhileOneRuns) {
  createDemoDatabase();
  const std::string before = fileBytes(db);
  HostLock running(db);  // the first host, in the middle of its run
  auto r = run({"--database", db.string(), "--modules", REAL_MODULES});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("is being updated by another dbupdate"), std::string::npos) << r.err;
  EXPECT_EQ(fileBytes(db), before);
  auto status = run({"status", "--database", db.string(), "--modules", REAL_MODULES});
  EXPECT_EQ(status.status, 0) << status.err;
  EXPECT_NE(status.out.find("Running:   another dbupdate is updating this database now"),
            std::string::npos)
      << status.out;
}

// The test module (release 99.01, scripts of its own) fails in build 2 while a row with the key
// that build 2 inserts is in the way.
TEST_F(DbupdateRun, AFailedBuildStopsTheRunAndARerunAfterTheFixCompletes) {
  createDemoDatabase();
  SqliteFile(db).exec(
      "INSERT INTO Einstellungen (Ein_Id, Ein_Schluessel) VALUES (990102, 'im Weg')");
  auto failed = run({"--database", db.string(), "--modules", TEST_MODULES});
  EXPECT_EQ(failed.status, 1) << failed.out << failed.err;
  EXPECT_NE(failed.err.find("Update failed: Aktualisierung auf Build '99.01.2'"), std::string::npos)
      << failed.err;
  EXPECT_NE(failed.err.find("Error 50001"), std::string::npos) << failed.err;
  const std::string firstLog = fileBytes(log);
  expectBuildEntries(okEntries(firstLog), 990100, 990101);
  EXPECT_TRUE(std::regex_search(
      firstLog, std::regex("\tdbupdate\tUpdate failed: Aktualisierung auf Build '99.01.2'\t--> "
                           "FEHLER\ttook \\d+\\.\\d{3} s\n\tNumber: 50001\n\tSource: ")))
      << firstLog;
  EXPECT_NE(firstLog.find("\tDescription: Fehler bei gUpdateBuild(990102)"), std::string::npos)
      << firstLog;
  EXPECT_EQ(versionOf(db), 990101);
  EXPECT_EQ(open().text("SELECT group_concat(dcVersion) FROM tSysDBBuilds"), "99.01.1");

  SqliteFile(db).exec("DELETE FROM Einstellungen WHERE Ein_Id = 990102");
  auto rerun = run({"--database", db.string(), "--modules", TEST_MODULES});
  ASSERT_EQ(rerun.status, 0) << rerun.out << rerun.err;
  const std::string all = fileBytes(log);
  const auto entries = okEntries(all.substr(firstLog.size()));
  ASSERT_FALSE(entries.empty());
  EXPECT_NE(entries.front().text.find("'99.01.2'"), std::string::npos)
      << "the rerun goes on at the failed build";
  EXPECT_EQ(open().text("SELECT Ein_Schluessel FROM Einstellungen WHERE Ein_Id = 990102"),
            "HOSTTEST-Build2");
  EXPECT_EQ(open().text("SELECT Ein_Schluessel FROM Einstellungen WHERE Ein_Id = 990103"),
            "HOSTTEST-Build3");
  EXPECT_GE(versionOf(db), 990103);
}

TEST_F(DbupdateRun, InstallationType1RecordsNoBuilds) {
  createDemoDatabase();
  auto r = run({"--database", db.string(), "--modules", TEST_MODULES, "--installation-type", "1",
                "--no-backup"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_GE(versionOf(db), 990103);
  EXPECT_EQ(open().number("SELECT COUNT(*) FROM tSysDBBuilds"), 0);
}

TEST_F(DbupdateRun, ATargetBelowTheLastBuildIsTheVersionRecorded) {
  createDemoDatabase();
  auto r = run(
      {"--database", db.string(), "--modules", TEST_MODULES, "--target", "99.01.2", "--no-backup"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(versionOf(db), 990102);
  EXPECT_EQ(open().text("SELECT group_concat(dcVersion) FROM tSysDBBuilds"), "99.01.1,99.01.2");
}

}  // namespace
}  // namespace dbupdate
