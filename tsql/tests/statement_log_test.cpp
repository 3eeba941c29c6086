// The statement log as several programs share it: whole lines from processes that log to one
// file at once, the outcome and the origin of every statement, escaped control characters and a
// file only its owner can read.
#include "tsql/statement_log.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "test_support.h"

namespace tsql::testing {
namespace {

namespace fs = std::filesystem;

fs::path freshFolder(const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(StatementLog, FourProcessesLoggingToOneFileWriteEveryLineWhole) {
  const fs::path dir = freshFolder("tsql_statement_log_processes");
  const std::string file = (dir / "shared.db").string(), log = (dir / "sql.log").string();
  Database::open(file)->execute(
      "CREATE TABLE Eintrag (Id INT IDENTITY PRIMARY KEY, Text NVARCHAR(400))");
  constexpr int kProcesses = 4, kStatements = 60;
  // long statements, so that a line that is not written in one piece would show
  const std::string padding(300, 'x');
  std::set<long> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 0;
      try {
        auto db = Database::open(file);
        db->setStatementLog(log);
        for (int i = 0; i < kStatements; ++i)
          db->executeNonQuery("INSERT INTO Eintrag (Text) VALUES ('" + std::to_string(p) + "-" +
                              std::to_string(i) + "-" + padding + "')");
      } catch (...) {
        status = 1;
      }
      _exit(status);
    }
    children.insert(pid);
  }
  for (int p = 0; p < kProcesses; ++p) {
    int status = 0;
    ASSERT_GT(wait(&status), 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string all = bytesOf(log);
  std::istringstream lines(all);
  std::map<long, int> perProcess;
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    auto parsed = parseStatementLogLine(line);
    ASSERT_TRUE(parsed) << line;
    EXPECT_EQ(parsed->outcome, "ok") << line;
    EXPECT_EQ(parsed->origin, "caller") << line;
    EXPECT_TRUE(children.count(parsed->pid)) << line;
    EXPECT_EQ(parsed->statement.rfind("INSERT INTO Eintrag (Text) VALUES ('", 0), 0u) << line;
    EXPECT_EQ(parsed->statement.substr(parsed->statement.size() - padding.size() - 2),
              padding + "')")
        << line;
    ++perProcess[parsed->pid];
  }
  EXPECT_EQ(count, kProcesses * kStatements);
  for (const auto& [pid, n] : perProcess) EXPECT_EQ(n, kStatements) << pid;
  EXPECT_EQ(all.back(), '\n');
}

TEST(StatementLog, EachLineTellsTimeProcessOutcomeDurationAndOrigin) {
  const fs::path dir = freshFolder("tsql_statement_log_fields");
  const std::string log = (dir / "sql.log").string();
  auto db = Database::open(":memory:");
  db->setStatementLog(log);
  db->execute("CREATE TABLE Land (La_Id INT PRIMARY KEY, La_Name NVARCHAR(50))");
  EXPECT_THROW(db->execute("SELECT * FROM Nirgends"), com::Error);
  EXPECT_THROW(db->openCursor("SELECT Nichtda FROM Land"), com::Error);
  db->beginTransaction();
  db->rollback();
  db->setStatementLog("");

  const auto lines = readStatementLog(log);
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) {
    EXPECT_EQ(line.pid, static_cast<long>(getpid()));
    EXPECT_EQ(line.time.size(), std::string("2026-12-18T21:30:05.123+0100").size()) << line.time;
    EXPECT_EQ(line.time[10], 'T') << line.time;
    EXPECT_EQ(line.duration.substr(line.duration.size() - 2), "ms") << line.duration;
    EXPECT_NO_THROW(std::stod(line.duration)) << line.duration;
  }
  auto find = [&](const std::string& origin, const std::string& start) {
    for (const auto& line : lines)
      if (line.origin == origin && line.statement.rfind(start, 0) == 0) return line;
    ADD_FAILURE() << origin << " " << start;
    return StatementLogLine{};
  };
  EXPECT_EQ(find("caller", "CREATE TABLE Land").outcome, "ok");
  // what the layer ran for it: the table and its catalogue entries
  EXPECT_EQ(find("layer", "CREATE TABLE").outcome, "ok");
  EXPECT_EQ(find("layer", "INSERT INTO tsql_objects").outcome, "ok");
  EXPECT_EQ(find("caller", "SELECT * FROM Nirgends").outcome, "error 208");
  EXPECT_EQ(find("caller", "SELECT Nichtda FROM Land").outcome, "error 207");
  EXPECT_EQ(find("layer", "BEGIN").outcome, "ok");
  EXPECT_EQ(find("layer", "ROLLBACK").outcome, "ok");

  struct stat st {};
  ASSERT_EQ(stat(log.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(StatementLog, ControlCharactersAreEscapedAndLineBreaksBecomeBlanks) {
  const struct {
    std::string text, logged;
  } cases[] = {
      {"SELECT 'rot \x1b[31mtext'", "SELECT 'rot \\x1b[31mtext'"},
      {"SELECT\r\n'a\tb'", "SELECT  'a\\x09b'"},
      {"SELECT 'C1 \xc2\x9b"
       "2J'",
       "SELECT 'C1 \\u009b2J'"},
      {"SELECT 'back\\slash', 'ä'", "SELECT 'back\\\\slash', 'ä'"},
      {"SELECT 'bell\x07', 'del\x7f'", "SELECT 'bell\\x07', 'del\\x7f'"},
  };
  for (const auto& c : cases) EXPECT_EQ(escapeForStatementLog(c.text), c.logged) << c.logged;

  const fs::path dir = freshFolder("tsql_statement_log_escapes");
  const std::string log = (dir / "sql.log").string();
  auto db = Database::open(":memory:");
  db->setStatementLog(log);
  for (const auto& c : cases) db->execute(c.text);
  db->setStatementLog("");
  const std::string all = bytesOf(log);
  for (char c : all)
    EXPECT_TRUE(c == '\n' || c == '\t' || static_cast<unsigned char>(c) >= 0x20) << int(c);
  std::vector<std::string> expected;
  for (const auto& c : cases) expected.push_back(c.logged);
  EXPECT_EQ(callerStatementsOf(log), expected);
}

}  // namespace
}  // namespace tsql::testing
