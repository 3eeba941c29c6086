// oi on a database file that other programs and users share, as real processes: a user who may
// only read the file (or its folder) reads and leaves no file behind, after which the owner
// writes as before; a runaway batch is stopped by --timeout with nothing of it kept; and the
// results of a batch stream, so that a batch of many results needs no more memory than one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tsql/testing/sqlite_file.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kReader = "oi-leser";

struct OiRun {
  int status = -1;  // exit status; -1 when oi did not end normally
  std::string out;
  std::string err;
  long peakKb = 0;  // the largest resident size the process reached
};

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// What a folder holds: every file with its owner, mode and bytes.
std::map<std::string, std::string> contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    struct stat st {};
    ::stat(e.path().c_str(), &st);
    files[e.path().filename().string()] =
        std::to_string(st.st_uid) + " " + std::to_string(st.st_mode & 07777) + " " +
        std::to_string(std::hash<std::string>{}(bytesOf(e.path())));
  }
  return files;
}

class SharedDatabase : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    base_ = fs::temp_directory_path() / ("oi_shared_" + std::to_string(::getpid()));
    fs::remove_all(base_);
    fs::create_directories(base_);
    fs::permissions(base_, fs::perms(0755));
    const fs::path script = base_ / "make.oi";
    std::ofstream(script) << "Execute \"CREATE TABLE Notiz (Text NVARCHAR(20) NOT NULL)\"\n"
                             "Execute \"INSERT INTO Notiz (Text) VALUES ('erste')\"\n";
    const OiRun made =
        runOi({"--database", template_().string(), "--no-demo-data", script.string()});
    ASSERT_EQ(made.status, 0) << made.err;
    for (const char* beside : {"-wal", "-shm"}) fs::remove(template_().string() + beside);
  }
  static void TearDownTestSuite() { fs::remove_all(base_); }
  void SetUp() override {
    dir_ = base_ / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    fs::permissions(dir_, fs::perms(0755));
    fs::copy_file(template_(), database());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_ / "data", fs::perms(0755), ignored);
    fs::remove_all(dir_);
  }

  static fs::path template_() { return base_ / "template.sqlite"; }
  fs::path database() const { return dir_ / "data" / "kanzlei.sqlite"; }

  fs::path script(const std::string& name, const std::string& text) const {
    const fs::path p = dir_ / name;
    std::ofstream(p) << text;
    fs::permissions(p, fs::perms(0644));
    return p;
  }

  // An oi that runs: its process and the files its output goes to, outside the database's folder.
  struct Started {
    pid_t pid = -1;
    fs::path out, err;
  };
  static Started startOi(std::vector<std::string> args, const std::string& user = "",
                         const std::vector<std::string>& environment = {}) {
    std::string program = OI_BINARY;
    if (!user.empty()) {
      args.insert(args.begin(), {"--reuid", user, "--regid", user, "--clear-groups", program});
      program = "/usr/bin/setpriv";
    }
    Started s{-1, base_ / ("out-" + std::to_string(counter_)),
              base_ / ("err-" + std::to_string(counter_))};
    ++counter_;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, s.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, s.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv{program.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environment;
    for (char** e = environ; *e; ++e)
      if (!std::string_view(*e).starts_with("TALVEX_")) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&s.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
      s.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return s;
  }
  // Waits for it to end.
  static OiRun finish(const Started& s) {
    OiRun r;
    if (s.pid > 0) {
      int raw = 0;
      rusage usage{};
      ::wait4(s.pid, &raw, 0, &usage);
      if (WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
      r.peakKb = usage.ru_maxrss;
    }
    r.out = bytesOf(s.out);
    r.err = bytesOf(s.err);
    fs::remove(s.out);
    fs::remove(s.err);
    return r;
  }
  // Runs oi (as `user` when one is named) and waits for it.
  static OiRun runOi(std::vector<std::string> args, const std::string& user = "",
                     const std::vector<std::string>& environment = {}) {
    return finish(startOi(std::move(args), user, environment));
  }

  OiRun oiOn(const std::string& text, const std::string& user = "",
             std::vector<std::string> options = {}) {
    options.insert(options.end(),
                   {"--database", database().string(), script("s.oi", text).string()});
    return runOi(options, user);
  }

  static fs::path base_;
  static int counter_;
  fs::path dir_;
};

fs::path SharedDatabase::base_;
int SharedDatabase::counter_ = 0;

// Whether the reader's account is there (made when the test runs as root).
bool readerAccount() {
  if (::getpwnam(kReader)) return true;
  const int made = std::system(
      (std::string("useradd --system --no-create-home ") + kReader + " >/dev/null 2>&1").c_str());
  return made == 0 && ::getpwnam(kReader);
}

// A user who may read the database but not write it reads it and leaves every file of its folder
// as it was: with the writers' -wal and -shm beside it and without them, in a folder the user may
// not write and in one everybody may write. A write of that user is refused with 3906 and
// changes nothing, and the owner writes afterwards.
TEST_F(SharedDatabase, AUserWhoMayOnlyReadLeavesNoFileAndTheOwnerWritesAfterwards) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run oi as another user";
  if (!readerAccount()) GTEST_SKIP() << "cannot create the user " << kReader;
  const struct {
    bool writersFiles;  // the -wal and -shm an owner's program kept
    fs::perms folder;
  } cases[] = {{true, fs::perms(0755)},
               {false, fs::perms(0755)},
               {true, fs::perms(01777)},
               {false, fs::perms(01777)}};
  int notes = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.writersFiles ? "with" : "without") + " -wal and -shm, folder " +
                 std::to_string(static_cast<int>(c.folder)));
    fs::permissions(dir_ / "data", fs::perms(0755));
    for (const char* beside : {"-wal", "-shm"}) fs::remove(database().string() + beside);
    if (c.writersFiles) {
      ASSERT_EQ(oiOn("Execute \"SELECT 1 AS eins\"\n").status, 0);
      ASSERT_TRUE(fs::exists(database().string() + "-shm"));
    }
    fs::permissions(database(), fs::perms(0644));
    fs::permissions(dir_ / "data", c.folder);
    const auto before = contents(dir_ / "data");

    const OiRun read = oiOn("Execute \"SELECT COUNT(*) AS n FROM Notiz\"\n", kReader);
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, "n\n" + std::to_string(notes) + "\n");
    const OiRun write =
        oiOn("Execute \"INSERT INTO Notiz (Text) VALUES ('vom Leser')\"\n", kReader);
    EXPECT_EQ(write.status, 1);
    EXPECT_NE(write.err.find("Error 3906"), std::string::npos) << write.err;
    EXPECT_NE(write.err.find("because the database is read-only"), std::string::npos) << write.err;
    EXPECT_EQ(contents(dir_ / "data"), before) << "not a file added or changed";

    const OiRun owner = oiOn(
        "Execute \"INSERT INTO Notiz (Text) VALUES ('vom Besitzer')\"\n"
        "Execute \"SELECT COUNT(*) AS n FROM Notiz\"\n");
    ++notes;
    EXPECT_EQ(owner.status, 0) << owner.err;
    EXPECT_EQ(owner.out, "n\n" + std::to_string(notes) + "\n");
  }
  // A log whose index is gone (its writer was ended): the reader, which may not make the index,
  // is refused without a file made, and the owner's next program goes on.
  fs::permissions(dir_ / "data", fs::perms(0755));
  ASSERT_EQ(oiOn("Execute \"SELECT 1 AS eins\"\n").status, 0);
  fs::remove(database().string() + "-shm");
  fs::permissions(dir_ / "data", fs::perms(01777));
  const auto before = contents(dir_ / "data");
  const OiRun refused = oiOn("Execute \"SELECT COUNT(*) AS n FROM Notiz\"\n", kReader);
  EXPECT_EQ(refused.status, 2) << refused.out;
  EXPECT_NE(refused.err.find("Error 4060"), std::string::npos) << refused.err;
  EXPECT_EQ(contents(dir_ / "data"), before) << "not a file added or changed";
  const OiRun owner = oiOn("Execute \"SELECT COUNT(*) AS n FROM Notiz\"\n");
  EXPECT_EQ(owner.status, 0) << owner.err;
  EXPECT_EQ(owner.out, "n\n" + std::to_string(notes) + "\n");
}

// While the owner's program holds the database open with a committed row still in its
// write-ahead log, a user who may only read the database reads that row through the log and its
// index as they are, and makes no file. After the owner's program was killed, the next one
// takes the log up and writes.
TEST_F(SharedDatabase, AUserWhoMayOnlyReadReadsWhatAWriterStillHoldsInItsLog) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run oi as another user";
  if (!readerAccount()) GTEST_SKIP() << "cannot create the user " << kReader;
  fs::permissions(database(), fs::perms(0644));
  fs::permissions(dir_ / "data", fs::perms(01777));
  const Started owner = startOi({"--database", database().string(),
                                 script("owner.oi",
                                        "Execute \"INSERT INTO Notiz (Text) VALUES ('im Log')\"\n"
                                        "Execute \"WAITFOR DELAY '00:02:00'\"\n")
                                     .string()});
  ASSERT_GT(owner.pid, 0);
  // the owner's row is committed once a reader of the test sees it (a count needs none of the
  // layer's collations)
  bool logged = false;
  for (int i = 0; i < 6000 && !logged; ++i) {  // bounded only so that a fault cannot hang
    try {
      // the template's row and the owner's
      logged =
          tsql::testing::SqliteFile(database(), true).number("SELECT COUNT(*) FROM Notiz") == 2;
    } catch (const std::runtime_error&) {
      // not readable yet
    }
    if (!logged) ::usleep(10000);
  }
  ASSERT_TRUE(logged) << "the owner's row was committed";
  ASSERT_GT(fs::file_size(database().string() + "-wal"), 0u) << "the row is in the log";
  const auto before = contents(dir_ / "data");
  const OiRun read =
      oiOn("Execute \"SELECT COUNT(*) AS n FROM Notiz WHERE Text = 'im Log'\"\n", kReader);
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.out, "n\n1\n");
  EXPECT_EQ(contents(dir_ / "data"), before) << "not a file added or changed";
  ::kill(owner.pid, SIGKILL);
  finish(owner);
  const OiRun next = oiOn(
      "Execute \"INSERT INTO Notiz (Text) VALUES ('danach')\"\n"
      "Execute \"SELECT COUNT(*) AS n FROM Notiz\"\n");
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(next.out, "n\n3\n");
}

// A batch that runs longer than --timeout is stopped with the client's time-out error, whether
// it loops over statements, loops without reaching the database, or waits; its open transaction
// is rolled back, and the script goes on.
TEST_F(SharedDatabase, ARunawayBatchIsStoppedByTheTimeOutWithNothingKept) {
  const struct {
    const char* what;
    const char* loop;
  } cases[] = {
      {"statements", "WHILE 1=1 SELECT 1 AS eins"},
      {"no statement of the database", "DECLARE @i INT = 0 WHILE 1=1 SET @i = 1 - @i"},
      {"a wait", "WAITFOR DELAY '01:00:00'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OiRun r = oiOn(
        std::string("Execute \"BEGIN TRAN INSERT INTO Notiz (Text) VALUES ('halb') ") + c.loop +
            "\"\n"
            "Execute \"SELECT @@TRANCOUNT AS offen, COUNT(*) AS halb FROM Notiz "
            "WHERE Text = 'halb'\"\n"
            "Print \"weiter\"\n",
        "", {"--timeout", "0.5"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("Error -2147217871 (0x80040E31): Query timeout expired"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(r.out.ends_with("offen\thalb\n0\t0\nweiter\n")) << r.out.substr(r.out.size() - 200);
  }
  // a batch within the limit runs as before
  const OiRun quick =
      oiOn("Execute \"SELECT COUNT(*) AS n FROM Notiz\"\n", "", {"--timeout", "30"});
  EXPECT_EQ(quick.status, 0) << quick.err;
  EXPECT_EQ(quick.out, "n\n1\n");
}

// A batch of many results streams them as it runs: twenty times the results take no more
// memory than a few blocks' worth.
TEST_F(SharedDatabase, ABatchOfManyResultsNeedsTheMemoryOfOne) {
  // freed memory is given back at once, so that the resident size shows what is held
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string options =
      std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "quarantine_size_mb=0";
  auto peakOf = [&](int results) {
    const fs::path s =
        script("many.oi", "Execute \"DECLARE @i INT = 0 WHILE @i < " + std::to_string(results) +
                              " BEGIN SELECT @i AS i, 'Zeile' AS Text SET @i = "
                              "@i + 1 END\"\n");
    const OiRun r = runOi({"--database", database().string(), s.string()}, "", {options});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.ends_with("i\tText\n" + std::to_string(results - 1) + "\tZeile\n"));
    return r.peakKb;
  };
  const long few = peakOf(2000), many = peakOf(40000);
  EXPECT_LT(many - few, 4096) << "peak " << few << " kB for 2000 results, " << many
                              << " kB for 40000";
}

}  // namespace
