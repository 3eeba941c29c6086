// The dbupdate program end to end, as its own process, on fresh demo databases.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include "dbupdate_run.h"
#include "host_lock.h"
#include "run_program.h"
#include "session/session.h"
#include "sqlite_file.h"
#include "test_folder.h"
#include "tsql/version.h"
#include "update_modules.h"
#include "versions.h"

namespace dbupdate {
namespace {

TEST_F(DbupdateRun, AFreshDemoDatabaseGetsEveryBuildOnceAndStatusChangesNothing) {
  const int32_t last = releaseLastVersion();
  auto made = run({"create", "--database", db.string()});
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  EXPECT_EQ(made.out, "Created " + db.string() + " at 21.01.0 with the demo data.\n");
  EXPECT_EQ(versionOf(db), 210100);
  auto first = run({"--database", db.string(), "--modules", REAL_MODULES});
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  expectBuildEntries(okEntries(fileBytes(log)), 210200, last);
  EXPECT_EQ(versionOf(db), last);
  // Each build's tasks: the steps of its areas, the statements of its script, the version task.
  std::vector<std::string> tasks;
  for (const LogEntry& e : okEntries(fileBytes(log)))
    tasks.push_back(e.text.substr(e.text.rfind(" - ") + 3));
  std::vector<std::string> expected{"8 Aufgaben", "6 Aufgaben", "5 Aufgaben", "2 Aufgaben",
                                    "2 Aufgaben", "6 Aufgaben", "3 Aufgaben"};
  expected.insert(expected.end(), 13, "1 Aufgabe");  // builds 8 to 20
  expected.insert(expected.end(), {"9 Aufgaben", "31 Aufgaben"});
  EXPECT_EQ(tasks, expected);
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

  const auto files = folder.contents();
  auto status = run({"status", "--database", db.string(), "--modules", REAL_MODULES});
  ASSERT_EQ(status.status, 0) << status.err;
  EXPECT_NE(
      status.out.find("Version:   " + dottedVersion(last) + " (" + std::to_string(last) + ")"),
      std::string::npos)
      << status.out;
  EXPECT_NE(status.out.find("The database is up to date."), std::string::npos) << status.out;
  EXPECT_EQ(folder.contents(), files) << "not a byte changed, no journal file left behind";
}

// Each bad input ends the run with a message that says what is wrong, and not one file changes:
// no database created or opened, no lock file, no log. (A dry run checks its copy, which it takes
// under the lock: there the lock file may stay, as after every run.)
TEST_F(DbupdateRun, BadInputIsRefusedAndChangesNothing) {
  const fs::path text = folder.path() / "notizen.sqlite";
  std::ofstream(text) << "keine Datenbank";
  const fs::path other = folder.path() / "andere.sqlite";
  SqliteFile(other).exec("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1);");
  createDemoDatabase();
  const fs::path readOnly = folder.path() / "schreibgeschuetzt.sqlite";
  fs::copy_file(db, readOnly);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
  const fs::path noModules = folder.path() / "leer";
  fs::create_directory(noModules);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"--database", text.string()}, 4, text.string() + " is no suite database"},
      {{"--database", other.string()}, 4, other.string() + " is no suite database"},
      {{"--database", other.string(), "--dry-run"}, 4, other.string() + " is no suite database"},
      {{"--database", readOnly.string()}, 4, "is read-only"},
      {{"--database", (folder.path() / "fehlt" / "k.sqlite").string()}, 4, "does not exist"},
      {{"--database", folder.path().string()}, 4, "is not a database file but a folder"},
      {{"--database", db.string(), "--log", db.string()}, 4, "would overwrite the database"},
      {{"--database", db.string(), "--log", (folder.path() / "fehlt" / "u.log").string()},
       4,
       "does not exist"},
      {{"--database", (folder.path() / "neu.sqlite").string(), "--modules", noModules.string()},
       4,
       "no update modules found"},
      {{"--database", db.string(), "--target", "21.02"}, 2, "--target: not a version: 21.02"},
      {{"--database", db.string(), "--target", "neu"}, 2, "--target: not a version: neu"},
  };
  for (auto& c : cases) {
    if (std::find(c.args.begin(), c.args.end(), "--modules") == c.args.end())
      c.args.insert(c.args.end(), {"--modules", REAL_MODULES});
    const auto before = folder.contents();
    auto r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1] << "\n" << r.out << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    auto after = folder.contents();
    if (std::find(c.args.begin(), c.args.end(), "--dry-run") != c.args.end())
      after.erase(HostLock::lockFileOf(c.args[1]).filename().string());
    EXPECT_EQ(after, before) << c.args[1];
  }
}

// Without a database named, the program takes its own demo database beside its folder
// (../demo/update-demo.sqlite) and creates it at 21.01, the folder too, when it is missing.
TEST_F(DbupdateRun, TheDemoDatabaseIsCreatedWhereTheProgramLooksForIt) {
  const fs::path program = scratch.path() / "bin" / "dbupdate";
  fs::create_directories(program.parent_path());
  fs::copy_file(DBUPDATE_PROGRAM, program);
  const int32_t last = releaseLastVersion();
  auto r = runProgram(program, {"--modules", REAL_MODULES}, scratch.path());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const fs::path demo = scratch.path() / "demo" / "update-demo.sqlite";
  EXPECT_NE(
      r.out.find("Created " + demo.string() + " from the schema with the demo data at 21.01.0."),
      std::string::npos)
      << r.out;
  EXPECT_EQ(versionOf(demo), last);
  EXPECT_TRUE(fs::exists(scratch.path() / "demo" / "update-demo.update.log"));
  EXPECT_FALSE(fs::exists(scratch.path() / "demo" / "demo.sqlite"))
      << "the platform's stays as it is";
}

// --version names the release, the builds of each module found (by default in the folders of
// the component servers) and the layer under them, and touches no database.
TEST_F(DbupdateRun, VersionNamesTheReleaseTheModulesBuildsAndTheLayer) {
  const std::string layer =
      std::string("T-SQL layer 21.2.0 on SQLite ") + tsql::sqliteVersion() + "\n";
  auto release = run({"--version"});
  EXPECT_EQ(release.status, 0) << release.err;
  EXPECT_EQ(release.out, "dbupdate 21.2.0\nUpdate module dbpatch2102: builds 21.02.1 to " +
                             dottedVersion(releaseLastVersion()) + "\n" + layer);
  auto test = run({"--modules", TEST_MODULES, "--version", "--database", db.string()});
  EXPECT_EQ(test.status, 0) << test.err;
  EXPECT_TRUE(std::regex_match(
      test.out, std::regex("dbupdate 21\\.2\\.0\nUpdate module dbpatch9901: builds 99\\.01\\.1 to "
                           "99\\.01\\.[0-9]+\n" +
                           std::regex_replace(layer, std::regex("\\."), "\\."))))
      << test.out;
  const fs::path empty = folder.path() / "leer";
  fs::create_directory(empty);
  auto none = run({"--version", "--modules", empty.string()});
  EXPECT_EQ(none.out, "dbupdate 21.2.0\nUpdate modules: none found\n" + layer);
  // A module that does not load is named with the reason; the versions are told all the same.
  std::ofstream(empty / "dbpatch2199.so") << "kein Modul";
  auto broken = run({"--version", "--modules", empty.string()});
  EXPECT_EQ(broken.status, 0) << broken.err;
  EXPECT_TRUE(
      broken.out.starts_with("dbupdate 21.2.0\nUpdate module dbpatch2199: cannot be loaded "
                             "from " +
                             (empty / "dbpatch2199.so").string() + ": "))
      << broken.out;
  EXPECT_TRUE(broken.out.ends_with(layer)) << broken.out;
  EXPECT_FALSE(fs::exists(db));
}

// A named database must exist: a mistyped name must not make and update another database, in no
// command (the dry run and status included), and an empty name is no name.
TEST_F(DbupdateRun, AMissingOrEmptyDatabaseNameIsRefusedAndCreatesNothing) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"--database", db.string()}, 4, "the database " + db.string() + " does not exist"},
      {{"--database", db.string(), "--dry-run"}, 4, "does not exist"},
      {{"status", "--database", db.string()}, 4, "does not exist"},
      {{"history", "--database", db.string()}, 4, "does not exist"},
      {{"--database", ""}, 2, "--database names no file"},
  };
  for (auto& c : cases) {
    c.args.insert(c.args.end(), {"--modules", REAL_MODULES});
    auto r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << "\n" << r.out << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(folder.contents().empty()) << c.args[0];
  }
  createDemoDatabase();
  auto again = run({"create", "--database", db.string()});
  EXPECT_EQ(again.status, 4);
  EXPECT_NE(again.err.find("exists already"), std::string::npos) << again.err;
}

TEST_F(DbupdateRun, CreateMakesADatabaseAt2101WithOrWithoutDemoData) {
  const fs::path bare = folder.path() / "leer.sqlite";
  auto r = run({"create", "--database", bare.string(), "--no-demo-data"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Created " + bare.string() + " at 21.01.0 without demo data.\n");
  createDemoDatabase();
  SqliteFile withDemo(db, true), without(bare, true);
  EXPECT_EQ(without.number("SELECT dlVersion FROM tSysDBVersion"), 210100);
  EXPECT_EQ(without.number("SELECT COUNT(*) FROM Land"), 0);
  EXPECT_GT(withDemo.number("SELECT COUNT(*) FROM Land"), 0);
  EXPECT_EQ(without.text("PRAGMA integrity_check"), "ok");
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
  const std::string before = fileBytes(db), logBefore = fileBytes(db.string() + "-wal");
  const bool hadLog = fs::exists(db.string() + "-wal");
  const int32_t last = releaseLastVersion();
  auto r = run({"--database", db.string(), "--modules", REAL_MODULES, "--dry-run"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Would update from 21.01.0 to " + dottedVersion(last)), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Dry run: " + db.string() + " was not changed."), std::string::npos)
      << r.out;
  EXPECT_EQ(fileBytes(db), before);
  EXPECT_EQ(fs::exists(db.string() + "-wal"), hadLog);
  EXPECT_EQ(fileBytes(db.string() + "-wal"), logBefore) << "the write-ahead log as it was";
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

  auto again = run({"--database", db.string(), "--modules", TEST_MODULES, "--target", "99.01.1"});
  ASSERT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_NE(again.out.find("The database at 99.01.2 is at or beyond the target 99.01.1: nothing "
                           "to do."),
            std::string::npos)
      << again.out;
  EXPECT_EQ(versionOf(db), 990102);

  // a target that no module found can reach is a mistake of the command line
  for (const char* wrong : {"99.02.1", "0", "99.01.0"}) {
    const auto files = folder.contents();
    auto refused = run({"--database", db.string(), "--modules", TEST_MODULES, "--target", wrong});
    EXPECT_EQ(refused.status, 2) << wrong << refused.out << refused.err;
    EXPECT_NE(refused.err.find("the update modules found have the builds 99.01.1 to 99.01.22"),
              std::string::npos)
        << refused.err;
    auto status =
        run({"status", "--database", db.string(), "--modules", TEST_MODULES, "--target", wrong});
    EXPECT_EQ(status.status, 2) << wrong << status.err;
    EXPECT_EQ(folder.contents(), files) << "nothing written, the log neither";
  }
}

// With the release module and the test module (99.01) in one folder, a target between them runs
// the release module only: the later module's builds lie above the target, and the version
// recorded is the last build that ran, never the target itself.
TEST_F(DbupdateRun, AModuleWhoseBuildsLieAboveTheTargetDoesNotRun) {
  const fs::path modules = scratch.path() / "modules";
  fs::create_directory(modules);
  fs::create_symlink(fs::path(REAL_MODULES) / "dbpatch2102.so", modules / "dbpatch2102.so");
  fs::create_symlink(fs::path(TEST_MODULES) / "dbpatch9901.so", modules / "dbpatch9901.so");
  const int32_t last = releaseLastVersion();
  createDemoDatabase();
  auto r = run({"--database", db.string(), "--modules", modules.string(), "--target", "50.00.0",
                "--no-backup"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(versionOf(db), last);
  EXPECT_EQ(open().number("SELECT COUNT(*) FROM Einstellungen WHERE Ein_Id > 990100"), 0)
      << "no build of 99.01 ran";
  expectBuildEntries(okEntries(fileBytes(log)), 210200, last);

  auto rest = run({"--database", db.string(), "--modules", modules.string(), "--no-backup"});
  ASSERT_EQ(rest.status, 0) << rest.out << rest.err;
  // The test module has the release module's areas, so its last build can be theirs.
  EXPECT_GE(versionOf(db), 990103);
}

}  // namespace
}  // namespace dbupdate
