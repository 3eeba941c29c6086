// What an operator relies on, tried with real processes and files: damaged databases and logs
// that cannot be written refused before anything changes, failures written to the log, the
// backup named with the way back and put back by restore, warnings listed, the lock's holder
// named, status and dry runs by a user who may only read, and a dry run ended by a signal.
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "dbupdate_run.h"
#include "host_lock.h"

namespace dbupdate {
namespace {

// The database's file with one byte of a table page spoiled, so that SQLite's quick check finds
// the page damaged (the header stays whole: the file still opens).
void spoilAPage(const fs::path& file) {
  long long page = 0, size = 0;
  {
    SqliteFile db(file, true);
    page = db.number("SELECT rootpage FROM sqlite_schema WHERE name = 'Land'");
    size = db.number("PRAGMA page_size");
  }
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp((page - 1) * size);
  const char garbage[8] = {'\x0f', '\x7f', '\x7f', '\x7f', '\x7f', '\x7f', '\x7f', '\x7f'};
  f.write(garbage, sizeof garbage);
}

TEST_F(DbupdateRun, ADamagedDatabaseIsRefusedAndLeftAsItIs) {
  createDemoDatabase();
  spoilAPage(db);
  const auto before = folder.contents();
  auto r = run({"--database", db.string(), "--modules", REAL_MODULES});
  EXPECT_EQ(r.status, 4) << r.out << r.err;
  EXPECT_NE(r.err.find("the database " + db.string() + " is damaged ("), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
  EXPECT_EQ(folder.contents(), before) << "no backup, no log, no lock file";
}

// A log that cannot be written (a full disk) or that is a database ends the run before anything
// changes.
TEST_F(DbupdateRun, ALogThatCannotBeWrittenEndsTheRunBeforeAnythingChanges) {
  createDemoDatabase();
  const fs::path other = folder.path() / "andere.sqlite";
  SqliteFile(other).exec("CREATE TABLE t (a INTEGER)");
  const auto before = folder.contents();
  struct Case {
    std::string log, message;
  } cases[] = {{"/dev/full", "cannot write the update log /dev/full: No space left on device"},
               {other.string(), "is a database file; name another file with --log"}};
  for (const auto& c : cases) {
    auto r = run({"--database", db.string(), "--modules", REAL_MODULES, "--log", c.log});
    EXPECT_EQ(r.status, 4) << c.log << r.out << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(folder.contents(), before) << c.log;
  }
}

// A second host is refused with the holder's process id as the kernel tells it, and the refusal
// is written to the log too.
TEST_F(DbupdateRun, TheLocksHolderIsNamedAndTheRefusalLogged) {
  createDemoDatabase();
  HostLock running(db);
  auto r = run({"--database", db.string(), "--modules", REAL_MODULES});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << r.err;
  const std::string logText = fileBytes(log);
  EXPECT_NE(logText.find("\tdbupdate\tthe database " + db.string() +
                         " is being updated by another "
                         "dbupdate (process " +
                         std::to_string(::getpid()) + ")"),
            std::string::npos)
      << logText;
  EXPECT_NE(logText.find("--> FEHLER"), std::string::npos) << logText;
  auto status = run({"status", "--database", db.string(), "--modules", REAL_MODULES, "--json"});
  EXPECT_NE(
      status.out.find("\"updateRunning\": true, \"lockHolder\": " + std::to_string(::getpid())),
      std::string::npos)
      << status.out;
}

// Another program that holds the database's write lock longer than SQLite waits is named as the
// cause, not the statement that happened to wait; nothing changes.
TEST_F(DbupdateRun, AnotherProgramWritingIsNamedAsTheCause) {
  createDemoDatabase();
  SqliteFile writer(db);
  writer.exec("BEGIN IMMEDIATE; UPDATE tSysDBVersion SET dcVersion = dcVersion");
  auto r = run({"--database", db.string(), "--modules", REAL_MODULES, "--no-backup"});
  EXPECT_EQ(r.status, 4) << r.out << r.err;
  EXPECT_NE(r.err.find("is locked by another program that is writing to it"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("tsql_objects"), std::string::npos) << r.err;
  EXPECT_NE(fileBytes(log).find("is locked by another program"), std::string::npos);
  writer.exec("ROLLBACK");
  EXPECT_EQ(versionOf(db), 210100);
}

// A failed build is named with what was kept and the backup with the command that puts it back;
// restore does, and is refused while another host holds the lock.
TEST_F(DbupdateRun, AFailureNamesTheBackupAndRestorePutsItBack) {
  createDemoDatabase();
  SqliteFile(db).exec(
      "INSERT INTO Einstellungen (Ein_Id, Ein_Schluessel) VALUES (990102, 'im Weg')");
  auto failed = run({"--database", db.string(), "--modules", TEST_MODULES});
  ASSERT_EQ(failed.status, 1) << failed.out << failed.err;
  EXPECT_NE(failed.out.find("Nothing of the failed build was kept: the database stands at 99.01.1"),
            std::string::npos)
      << failed.out;
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(failed.out, m,
                        std::regex("The backup made before this run: (\\S+) \\(to put it back: "
                                   "dbupdate restore --database (\\S+) --from (\\S+)\\)\\.")))
      << failed.out;
  const fs::path backup = m[1].str();
  EXPECT_EQ(m[2].str(), db.string());
  EXPECT_EQ(m[3].str(), backup.string());
  EXPECT_EQ(versionOf(db), 990101);
  {
    HostLock running(db);
    auto refused = run({"restore", "--database", db.string(), "--from", backup.string()});
    EXPECT_EQ(refused.status, 3) << refused.err;
    EXPECT_EQ(versionOf(db), 990101);
  }
  auto restored = run({"restore", "--database", db.string(), "--from", backup.string()});
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(restored.out, "Restored " + db.string() + " from " + backup.string() +
                              ": the database stands at 21.01.0.\n");
  EXPECT_EQ(versionOf(db), 210100);
  EXPECT_EQ(open().text("PRAGMA integrity_check"), "ok");
  // a backup that is not one is refused before the database is touched
  const fs::path text = folder.path() / "notiz.sqlite";
  std::ofstream(text) << "keine Sicherung";
  const auto before = fileBytes(db);
  auto wrong = run({"restore", "--database", db.string(), "--from", text.string()});
  EXPECT_EQ(wrong.status, 4);
  EXPECT_EQ(fileBytes(db), before);
}

// A backup that a killed run left half-written keeps its partial name and goes with the next run.
TEST_F(DbupdateRun, APartialBackupIsRemovedByTheNextRun) {
  createDemoDatabase();
  const fs::path partial = folder.path() / "kanzlei.backup-20261218-101010.sqlite.partial";
  std::ofstream(partial) << "halb";
  auto r = run({"--database", db.string(), "--modules", TEST_MODULES});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(fs::exists(partial));
  int backups = 0;
  for (const auto& e : fs::directory_iterator(folder.path()))
    if (e.path().filename().string().find(".backup-") != std::string::npos) {
      ++backups;
      EXPECT_EQ(e.path().extension(), ".sqlite") << e.path();
      EXPECT_EQ(SqliteFile(e.path(), true).text("PRAGMA integrity_check"), "ok");
    }
  EXPECT_EQ(backups, 1);
}

// A statistics statement that fails is a warning: counted in the summary, listed after it, in
// the log; the build goes on and is kept. The history shows the builds recorded.
TEST_F(DbupdateRun, WarningsAreCountedAndListedAndTheHistoryShowsTheBuilds) {
  createDemoDatabase();
  auto r = run({"--database", db.string(), "--modules", TEST_MODULES, "--no-backup"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(", 1 warning(s)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Warnings:\n  #WARNUNG#Fehler: Invalid object name 'tGibtEsNicht'."),
            std::string::npos)
      << r.out;
  EXPECT_NE(fileBytes(log).find("--> WARNUNG"), std::string::npos);
  EXPECT_EQ(open().text("SELECT Ein_Schluessel FROM Einstellungen WHERE Ein_Id = 990103"),
            "HOSTTEST-Build3");
  auto history = run({"history", "--database", db.string()});
  ASSERT_EQ(history.status, 0) << history.err;
  EXPECT_TRUE(std::regex_search(
      history.out, std::regex("\n  99\\.01\\.1 +2x3 +\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\n")))
      << history.out;
  EXPECT_NE(history.out.find("  99.01.3 "), std::string::npos) << history.out;
}

// A database newer than every module is told so, not "up to date"; status --target says what a
// run to that target would do, and --json says it for monitoring.
TEST_F(DbupdateRun, StatusTellsNewerDatabasesAndRunsToATarget) {
  createDemoDatabase();
  auto target =
      run({"status", "--database", db.string(), "--modules", TEST_MODULES, "--target", "99.01.2"});
  ASSERT_EQ(target.status, 0) << target.err;
  EXPECT_NE(target.out.find("Target:    99.01.2"), std::string::npos) << target.out;
  EXPECT_NE(target.out.find("recorded up to 99.01.2"), std::string::npos) << target.out;
  auto json = run({"status", "--json", "--database", db.string(), "--modules", TEST_MODULES});
  EXPECT_TRUE(json.out.starts_with("{\"database\": \"" + db.string() +
                                   "\", \"exists\": true, "
                                   "\"version\": 210100, \"dottedVersion\": \"21.01.0\""))
      << json.out;
  EXPECT_NE(json.out.find("\"upToDate\": false, \"newerThanModules\": false"), std::string::npos)
      << json.out;
  SqliteFile(db).exec("UPDATE tSysDBVersion SET dlVersion = 990201, dcVersion = '99.02.1'");
  for (const auto& args : {std::vector<std::string>{"--database", db.string()},
                           std::vector<std::string>{"status", "--database", db.string()}}) {
    auto r = run([&] {
      auto a = args;
      a.insert(a.end(), {"--modules", TEST_MODULES});
      return a;
    }());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("newer than the update modules found"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("up to date"), std::string::npos) << r.out;
  }
}

// A user who may only read the database and its folder: status and a dry run work and leave no
// file behind, so the owner's next update is not blocked by files of another user.
TEST_F(DbupdateRun, StatusAndDryRunsWorkForAUserWhoMayOnlyRead) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
  const char* user = "dbupdate-leser";
  if (!::getpwnam(user)) {
    const int made = std::system(
        (std::string("useradd --system --no-create-home ") + user + " >/dev/null 2>&1").c_str());
    if (made != 0 || !::getpwnam(user)) GTEST_SKIP() << "cannot create the user " << user;
  }
  createDemoDatabase();
  for (const auto& p : {folder.path(), scratch.path()}) fs::permissions(p, fs::perms(0755));
  fs::permissions(scratch.path(), fs::perms(0777));
  fs::permissions(db, fs::perms(0644));
  const auto before = folder.contents();
  auto asReader = [&](std::vector<std::string> args) {
    args.insert(args.begin(),
                {"--reuid", user, "--regid", user, "--clear-groups", DBUPDATE_PROGRAM});
    args.insert(args.end(), {"--modules", REAL_MODULES});
    return runProgram("/usr/bin/setpriv", args, scratch.path(),
                      {"TMPDIR=" + scratch.path().string()});
  };
  auto status = asReader({"status", "--database", db.string()});
  EXPECT_EQ(status.status, 0) << status.out << status.err;
  EXPECT_NE(status.out.find("Version:   21.01.0"), std::string::npos) << status.out;
  auto dry = asReader({"--database", db.string(), "--dry-run"});
  EXPECT_EQ(dry.status, 0) << dry.out << dry.err;
  EXPECT_NE(dry.out.find("Would update from 21.01.0 to "), std::string::npos) << dry.out;
  EXPECT_EQ(folder.contents(), before) << "not a file added or changed";
  for (const auto& e : fs::directory_iterator(scratch.path()))
    EXPECT_EQ(e.path().filename().string().find("dbupdate-dry-run-"), std::string::npos)
        << e.path();
  // in a folder that everybody may write, too, the reader makes no file of its own
  fs::permissions(folder.path(), fs::perms(01777));
  const auto inOpenFolder = folder.contents();
  auto statusInOpenFolder = asReader({"status", "--database", db.string()});
  EXPECT_EQ(statusInOpenFolder.status, 0) << statusInOpenFolder.out << statusInOpenFolder.err;
  EXPECT_EQ(folder.contents(), inOpenFolder) << "not a file added or changed";
  fs::permissions(folder.path(), fs::perms(0755));
  // an update by that user is refused with what stands in the way, and changes nothing
  auto update = asReader({"--database", db.string()});
  EXPECT_EQ(update.status, 4);
  EXPECT_NE(update.err.find("the database " + db.string() + " is read-only"), std::string::npos)
      << update.err;
  fs::permissions(db, fs::perms(0666));
  auto folderReadOnly = asReader({"--database", db.string()});
  EXPECT_EQ(folderReadOnly.status, 4);
  EXPECT_NE(folderReadOnly.err.find("cannot write in the folder " + folder.path().string()),
            std::string::npos)
      << folderReadOnly.err;
  fs::permissions(db, fs::perms(0644));
  EXPECT_EQ(folder.contents(), before);
  auto owner = run({"--database", db.string(), "--modules", REAL_MODULES, "--no-backup"});
  EXPECT_EQ(owner.status, 0) << owner.out << owner.err;
}

// A dry run that a signal ends takes its copy with it.
TEST_F(DbupdateRun, ADryRunEndedByASignalRemovesItsCopy) {
  createDemoDatabase();
  const fs::path temp = scratch.path() / "tmp";
  fs::create_directory(temp);
  const std::string program = DBUPDATE_PROGRAM;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("TMPDIR", temp.c_str(), 1);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    ::execl(program.c_str(), program.c_str(), "--database", db.c_str(), "--modules", REAL_MODULES,
            "--dry-run", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // as soon as the copy is there, the run is ended
  bool seen = false;
  for (int i = 0; i < 2000 && !seen; ++i) {
    for (const auto& e : fs::directory_iterator(temp))
      seen = seen || fs::exists(e.path() / "kanzlei.sqlite");
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(child, SIGTERM);
  int raw = 0;
  ::waitpid(child, &raw, 0);
  EXPECT_TRUE(seen) << "the dry run made no copy";
  if (WIFSIGNALED(raw)) EXPECT_EQ(WTERMSIG(raw), SIGTERM);
  EXPECT_TRUE(fs::is_empty(temp)) << "the copy is gone";
  EXPECT_EQ(versionOf(db), 210100);
}

}  // namespace
}  // namespace dbupdate
