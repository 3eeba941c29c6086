// The oi program as a user runs it: exit statuses, standard input, and the database options.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tsql/statement_log.h"
#include "tsql/testing/sqlite_file.h"

namespace {

namespace fs = std::filesystem;

struct OiRun {
  int status;
  std::string out;
  std::string err;
};

class CommandLine : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("oi_cli_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path file(const std::string& name, const std::string& content) {
    fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs oi with `args` (already quoted for the shell) and `input` on standard input.
  OiRun oi(const std::string& args, const std::string& input = {},
           const fs::path& program = OI_BINARY) {
    fs::path in = file("stdin.txt", input);
    std::string command = "env -u TALVEX_DATABASE '" + program.string() + "' " + args + " <'" +
                          in.string() + "' >'" + (dir_ / "out.txt").string() + "' 2>'" +
                          (dir_ / "err.txt").string() + "'";
    int raw = std::system(command.c_str());
    return OiRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(dir_ / "out.txt"),
                 read(dir_ / "err.txt")};
  }
  std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

  fs::path dir_;
};

TEST_F(CommandLine, AFailedStatementGivesStatusOneAndTheScriptGoesOn) {
  fs::path script =
      file("s.oi", "Print \"a\"\nSet o = CreateObject(\"nosuch.Class\")\nPrint \"b\"\n");
  OiRun r = oi(quoted(script));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "a\nb\n");
  EXPECT_EQ(r.err.substr(0, 47), "Error 429 (0x000001AD): Component can't create ");
}

TEST_F(CommandLine, ReadsStandardInputWithoutAScript) {
  OiRun r = oi("", "x = 7.5\nPrint x, TypeName(x)\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "7,5\tDouble\n");
}

TEST_F(CommandLine, ASyntaxErrorRunsNothingAndGivesStatusTwo) {
  OiRun r = oi("", "Print \"a\"\nPrint (1\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Syntax error in line 2, column 9: expected ')', found the end of the line\n");
}

TEST_F(CommandLine, RefusesWhatItCannotRun) {
  OiRun missing = oi(quoted(dir_ / "nosuch.oi"));
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "oi: cannot read the script " + (dir_ / "nosuch.oi").string() + "\n");
  // A statement log that cannot be written, with the demo database or a named one.
  const fs::path badLog = dir_ / "no_folder" / "sql.log";
  for (const std::string& database : {std::string(), "--database " + quoted(dir_ / "db.sqlite")}) {
    OiRun noLog = oi(database + " --sql-log " + quoted(badLog), "Print 1\n");
    EXPECT_EQ(noLog.status, 2) << database;
    EXPECT_EQ(noLog.out, "") << database;
    EXPECT_EQ(noLog.err, "oi: cannot open the statement log " + badLog.string() + "\n");
  }
  EXPECT_FALSE(fs::exists(dir_ / "db.sqlite"));
  OiRun usage = oi("--no-demo-data", "");
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("--no-demo-data requires --database"), std::string::npos) << usage.err;
  EXPECT_EQ(oi("--help").status, 0);
}

TEST_F(CommandLine, CreatesAMissingDatabaseWithOrWithoutDemoData) {
  const std::string count = "Execute \"SELECT COUNT(*) AS n FROM tSteuerschluessel\"\n";
  OiRun empty = oi("--no-demo-data --database " + quoted(dir_ / "empty.sqlite"), count);
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(empty.out, "n\n0\n");
  EXPECT_TRUE(fs::exists(dir_ / "empty.sqlite"));

  OiRun demo = oi("--database " + quoted(dir_ / "demo.sqlite"), count);
  EXPECT_EQ(demo.status, 0) << demo.err;
  EXPECT_NE(demo.out, "n\n0\n");
  // The file now exists; opening it again keeps what is in it.
  OiRun again = oi("--no-demo-data --database " + quoted(dir_ / "demo.sqlite"), count);
  EXPECT_EQ(again.out, demo.out);
}

// A file that is no suite database is refused before anything is written to it or beside it:
// an empty file, a text, another program's SQLite database (with a rollback journal, as most
// programs keep theirs).
TEST_F(CommandLine, RefusesAFileThatIsNoSuiteDatabaseAndLeavesItAsItWas) {
  const fs::path foreign = dir_ / "foreign.db";
  tsql::testing::SqliteFile(foreign).exec(
      "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT);"
      "INSERT INTO notes (text) VALUES ('kept as it is')");
  const struct {
    fs::path file;
    std::string says;
  } cases[] = {
      {file("empty.sqlite", ""), "ist leer"},
      {file("notes.txt", "SQLite format 2, just a text\n"), "keine lesbare SQLite-Datenbank"},
      {foreign, "die Datenbank eines anderen Programms"},
  };
  for (const auto& c : cases) {
    const std::string before = read(c.file);
    OiRun r = oi("--database " + quoted(c.file), "Execute \"SELECT 1 AS one\"\n");
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
    EXPECT_NE(r.err.find("4060"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(read(c.file), before) << c.file;
    for (const char* beside : {"-wal", "-shm", "-journal"})
      EXPECT_FALSE(fs::exists(c.file.string() + beside)) << c.file << beside;
  }
}

// Without --database the demo database beside the program's folder (../demo/demo.sqlite) is
// used, created with the demo data when a statement first needs it, and not before.
TEST_F(CommandLine, WithoutADatabaseTheDemoDatabaseIsCreatedOnFirstUse) {
  const fs::path program = dir_ / "bin" / "oi";
  fs::create_directories(program.parent_path());
  fs::copy_file(OI_BINARY, program);
  const fs::path demo = dir_ / "demo" / "demo.sqlite";
  OiRun noDatabase = oi("", "Print \"no database\"\n", program);
  EXPECT_EQ(noDatabase.status, 0) << noDatabase.err;
  EXPECT_FALSE(fs::exists(demo));

  OiRun r = oi("",
               "Set keys = CreateObject(\"taxkeydata.OIStSchlClass\")\n"
               "keys.wlKr_ID = 1\n"
               "keys.gOpenSet True\n"
               "Print keys.plCount\n"
               "Execute \"SELECT COUNT(*) AS n FROM tSteuerschluessel WHERE Kr_Id = 1\"\n",
               program);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "12\nn\n12\n");
  EXPECT_TRUE(fs::exists(demo));
}

// --version names the release, the update module found beside the servers and the layer, and
// runs nothing (standard input is not read).
TEST_F(CommandLine, VersionNamesTheReleaseTheModuleAndTheLayer) {
  OiRun r = oi("--version", "Print 1\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::regex_match(r.out, std::regex("oi 21\\.2\\.0\n"
                                                 "Update module dbpatch2102: builds 21\\.02\\.1 to "
                                                 "21\\.02\\.[0-9]+\n"
                                                 "T-SQL layer 21\\.2\\.0 on SQLite 3\\.[0-9.]+\n")))
      << r.out;
  EXPECT_NE(oi("--help").out.find("--version"), std::string::npos);
}

TEST_F(CommandLine, LogsTheStatementsThatReachTheDatabase) {
  fs::path log = dir_ / "sql.log";
  OiRun r =
      oi("--no-demo-data --database " + quoted(dir_ / "db.sqlite") + " --sql-log " + quoted(log),
         "Execute \"SELECT 1 AS one\"\nExecute \"SELECT * FROM Nirgends\"\n");
  EXPECT_EQ(r.status, 1) << r.err;
  std::vector<std::string> outcomes;
  for (const auto& line : tsql::readStatementLog(log.string()))
    if (line.origin == "caller") outcomes.push_back(line.outcome + " " + line.statement);
  EXPECT_EQ(outcomes,
            (std::vector<std::string>{"ok SELECT 1 AS one", "error 208 SELECT * FROM Nirgends"}))
      << read(log);
  // it holds every value the statements carry: its owner's alone
  struct stat st {};
  ASSERT_EQ(stat(log.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
