// Runs every example script of tools/oi/examples on a fresh demo database and compares what it
// writes, whole, with the NAME.out (standard output) and NAME.err (standard error) beside it,
// and, where a NAME.sql is beside it, the statements of the run's log with that file (one a line;
// a statement of the layer itself or one that failed carries its origin and outcome before it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_script.h"
#include "session/session.h"
#include "tsql/statement_log.h"

namespace oi::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string statementsOf(const fs::path& log) {
  std::string out;
  for (const auto& line : tsql::readStatementLog(log.string())) {
    if (line.origin != "caller" || line.outcome != "ok")
      out += line.origin + " " + line.outcome + ": ";
    out += line.statement + "\n";
  }
  return out;
}

std::vector<std::string> exampleNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(OI_EXAMPLES_DIR))
    if (entry.path().extension() == ".oi") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Example : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("oi_example_" + std::to_string(::getpid()) + "_" + GetParam());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    db_ = session::createDatabase((dir_ / "demo.sqlite").string(), true);
    session::useDatabase(db_);
  }
  void TearDown() override {
    session::reset();
    db_.reset();
    fs::remove_all(dir_);
  }

  fs::path dir_;
  std::shared_ptr<tsql::Database> db_;
};

TEST_P(Example, WritesWhatIsExpected) {
  const fs::path base = fs::path(OI_EXAMPLES_DIR) / GetParam();
  const bool logged = fs::exists(base.string() + ".sql");
  if (logged) session::setStatementLog((dir_ / "sql.log").string());
  ScriptRun r = runScript(readFile(base.string() + ".oi"), db_);
  if (logged) {
    session::setStatementLog("");
    EXPECT_EQ(statementsOf(dir_ / "sql.log"), readFile(base.string() + ".sql"));
  }
  EXPECT_EQ(r.out, readFile(base.string() + ".out"));
  EXPECT_EQ(r.err,
            fs::exists(base.string() + ".err") ? readFile(base.string() + ".err") : std::string());
  EXPECT_NE(r.outcome, Interpreter::Outcome::SyntaxError);
}

INSTANTIATE_TEST_SUITE_P(Scripts, Example, testing::ValuesIn(exampleNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
}  // namespace oi::test
