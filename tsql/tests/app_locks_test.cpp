// sp_getapplock, sp_releaseapplock and APPLOCK_MODE with SQL Server's return codes, messages and
// lock modes, as a lock between the programs that open one database file: owners in one process
// and real processes, one of them killed while it holds a lock.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "test_support.h"

namespace tsql::testing {
namespace {

// A database file in a folder of its own, named by the process so that suites running at once
// do not meet.
std::string lockDatabase(const std::string& name) {
  auto dir =
      std::filesystem::path(::testing::TempDir()) / ("tsql_app_locks_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string file = (dir / name).string();
  std::filesystem::remove(file);
  std::filesystem::remove(file + "-applock");
  Database::open(file)->execute(
      "CREATE TABLE Lauf (Id INT IDENTITY PRIMARY KEY, Wer NVARCHAR(20) NULL)");
  return file;
}

int64_t returnCode(Database& db, const std::string& call) {
  Rows r = query(db, "DECLARE @rc INT\nEXEC @rc = " + call + "\nSELECT @rc AS rc");
  return std::stoll(r.at(0).at(0));
}

struct CallCase {
  const char* batch;    // ends with SELECT of what it shows
  Rows shown;           // SQL Server's answer
  const char* message;  // the informational message SQL Server sends, empty for none
};

void PrintTo(const CallCase& c, std::ostream* os) { *os << c.batch; }

const CallCase kCalls[] = {
    {"DECLARE @rc INT; EXEC @rc = sp_getapplock @Resource = N'Install', @LockMode = 'Exclusive', "
     "@LockOwner = "
     "'Session'; SELECT @rc, APPLOCK_MODE('public', 'Install', 'Session'), APPLOCK_MODE('public', "
     "'Install', "
     "'Transaction'), APPLOCK_MODE('public', 'install', 'Session')",
     {{"0", "Exclusive", "NoLock", "NoLock"}},
     ""},
    {"DECLARE @rc INT; EXEC @rc = sp_getapplock 'Install', 'Exclusive'; SELECT @rc",
     {{"-999"}},
     "You attempted to acquire a transactional application lock without an active transaction."},
    {"DECLARE @rc INT; BEGIN TRAN; EXEC @rc = sp_getapplock 'Install', 'Gierig'; ROLLBACK; SELECT "
     "@rc",
     {{"-999"}},
     "Option 'Gierig' not recognized for '@LockMode' parameter."},
    {"DECLARE @rc INT; EXEC @rc = sp_getapplock 'Install', 'Shared', 'Jemand'; SELECT @rc",
     {{"-999"}},
     "Option 'Jemand' not recognized for '@LockOwner' parameter."},
    // a lock of the transaction goes with its end, by COMMIT or ROLLBACK
    {"DECLARE @rc INT; BEGIN TRAN; EXEC @rc = sp_getapplock 'Job', 'Update'; DECLARE @m "
     "NVARCHAR(32) = "
     "APPLOCK_MODE('public', 'Job', 'Transaction'); COMMIT; SELECT @rc, @m, APPLOCK_MODE('public', "
     "'Job', "
     "'Transaction')",
     {{"0", "Update", "NoLock"}},
     ""},
    {"BEGIN TRAN; EXEC sp_getapplock 'Job', 'IntentShared'; ROLLBACK; SELECT "
     "APPLOCK_MODE('public', 'Job', "
     "'Transaction')",
     {{"NoLock"}},
     ""},
    // grants count: each needs its release
    {"DECLARE @a INT, @b INT; EXEC sp_getapplock 'R', 'Shared', 'Session'; EXEC sp_getapplock 'R', "
     "'Shared', "
     "'Session'; EXEC @a = sp_releaseapplock 'R', 'Session'; DECLARE @m NVARCHAR(32) = "
     "APPLOCK_MODE('public', 'R', "
     "'Session'); EXEC @b = sp_releaseapplock @Resource = 'R', @LockOwner = 'Session'; SELECT @a, "
     "@m, @b, "
     "APPLOCK_MODE('public', 'R', 'Session')",
     {{"0", "Shared", "0", "NoLock"}},
     ""},
    {"EXEC sp_getapplock 'T', 'Exclusive', 'Session'; SELECT APPLOCK_TEST('public', 'T', "
     "'Exclusive', 'Session')",
     {{"1"}},
     ""},
};

class AppLockCalls : public ::testing::TestWithParam<CallCase> {};

TEST_P(AppLockCalls, AnswerAsSqlServerDoes) {
  auto db = Database::open(":memory:");
  std::vector<std::string> messages;
  db->setMessageHandler([&](const std::string& m) { messages.push_back(m); });
  EXPECT_EQ(query(*db, GetParam().batch), GetParam().shown);
  std::string expected = GetParam().message;
  EXPECT_EQ(messages,
            expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
}

INSTANTIATE_TEST_SUITE_P(Calls, AppLockCalls, ::testing::ValuesIn(kCalls));

TEST(AppLocks, ReleasingALockNotHeldRaises1223) {
  auto db = Database::open(":memory:");
  expectAnswer(
      *db,
      {"EXEC sp_releaseapplock @Resource = 'Install', @LockOwner = 'Session'", 1223,
       "Cannot release the application lock (Database Principal: 'public', Resource: 'Install') "
       "because it is not currently held."});
}

// SQL Server's compatibility of lock modes: what another owner may get beside a held mode.
struct Compatibility {
  const char* held;
  const char* wanted;
  int64_t rc;  // with @LockTimeout = 0: 0 granted, -1 not
};

void PrintTo(const Compatibility& c, std::ostream* os) {
  *os << c.held << " held, " << c.wanted << " wanted";
}

const Compatibility kMatrix[] = {
    {"Shared", "Shared", 0},
    {"Shared", "Update", 0},
    {"Shared", "IntentShared", 0},
    {"Shared", "IntentExclusive", -1},
    {"Shared", "Exclusive", -1},
    {"Update", "Shared", 0},
    {"Update", "Update", -1},
    {"Update", "IntentShared", 0},
    {"Update", "IntentExclusive", -1},
    {"Update", "Exclusive", -1},
    {"IntentShared", "IntentExclusive", 0},
    {"IntentShared", "Exclusive", -1},
    {"IntentExclusive", "IntentExclusive", 0},
    {"IntentExclusive", "IntentShared", 0},
    {"IntentExclusive", "Shared", -1},
    {"Exclusive", "IntentShared", -1},
    {"Exclusive", "Shared", -1},
    {"Exclusive", "Exclusive", -1},
};

class AppLockModes : public ::testing::TestWithParam<Compatibility> {};

TEST_P(AppLockModes, AnotherOwnerGetsWhatIsCompatible) {
  const Compatibility& c = GetParam();
  std::string file = lockDatabase("modes.db");
  auto first = Database::open(file);
  auto second = Database::open(file);
  ASSERT_EQ(returnCode(*first, std::string("sp_getapplock 'Lauf', '") + c.held + "', 'Session'"),
            0);
  EXPECT_EQ(
      returnCode(*second, std::string("sp_getapplock 'Lauf', '") + c.wanted + "', 'Session', 0"),
      c.rc);
  // the owner itself is never in its own way: it gets its mode again beside what it holds
  EXPECT_EQ(returnCode(*first, std::string("sp_getapplock 'Lauf', '") + c.held + "', 'Session', 0"),
            0);
}

INSTANTIATE_TEST_SUITE_P(Matrix, AppLockModes, ::testing::ValuesIn(kMatrix));

// A child process that takes an exclusive lock, says so through a pipe and then sleeps until it
// is killed or its time is up.
pid_t holder(const std::string& file, const std::string& owner, int holdMs) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    int status = 1;
    try {
      auto db = Database::open(file);
      std::string begin = owner == "Transaction" ? "BEGIN TRAN\n" : "";
      db->execute(begin + "EXEC sp_getapplock 'Install', 'Exclusive', '" + owner + "'");
      char c = 'x';
      if (write(ready[1], &c, 1) == 1) status = 0;
      usleep(holdMs * 1000);
      if (owner == "Transaction") db->execute("COMMIT");
    } catch (...) {
      status = 2;
    }
    _exit(status);
  }
  close(ready[1]);
  char c = 0;
  if (read(ready[0], &c, 1) != 1) pid = -pid;
  close(ready[0]);
  return pid;
}

void expectCleanExit(pid_t child) {
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(AppLocksBetweenProcesses, AnotherProgramWaitsForTheLockOrTimesOut) {
  std::string file = lockDatabase("processes.db");
  auto db = Database::open(file);
  pid_t child = holder(file, "Session", 600);
  ASSERT_GT(child, 0);
  EXPECT_EQ(returnCode(*db, "sp_getapplock 'Install', 'Shared', 'Session', 0"), -1);
  EXPECT_EQ(
      returnCode(
          *db,
          "sp_getapplock @Resource = 'Install', @LockMode = 'Shared', @LockOwner = 'Session', "
          "@LockTimeout = 100"),
      -1);
  // granted after waiting once the other program ends
  EXPECT_EQ(returnCode(*db, "sp_getapplock 'Install', 'Exclusive', 'Session', 10000"), 1);
  expectCleanExit(child);
  EXPECT_EQ(query(*db, "SELECT APPLOCK_MODE('public', 'Install', 'Session')"),
            (Rows{{"Exclusive"}}));
}

TEST(AppLocksBetweenProcesses, ATransactionsLockGoesWithItsCommit) {
  std::string file = lockDatabase("transaction.db");
  auto db = Database::open(file);
  pid_t child = holder(file, "Transaction", 300);
  ASSERT_GT(child, 0);
  EXPECT_EQ(returnCode(*db, "sp_getapplock 'Install', 'IntentShared', 'Session', 0"), -1);
  EXPECT_EQ(returnCode(*db, "sp_getapplock 'Install', 'IntentShared', 'Session', 10000"), 1);
  expectCleanExit(child);
}

TEST(AppLocksBetweenProcesses, TheLockOfAKilledProgramIsFreed) {
  std::string file = lockDatabase("killed.db");
  auto db = Database::open(file);
  pid_t child = holder(file, "Session", 60000);
  ASSERT_GT(child, 0);
  EXPECT_EQ(returnCode(*db, "sp_getapplock 'Install', 'Exclusive', 'Session', 0"), -1);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // its row is still in the lock file, but no program holds its byte any more
  EXPECT_EQ(returnCode(*db, "sp_getapplock 'Install', 'Exclusive', 'Session', 0"), 0);
}

}  // namespace
}  // namespace tsql::testing
