// oi at its prompt, on a pseudo-terminal as a user has it: statements typed line by line, the
// history kept in ~/.oi_history, no harm when HOME is missing or points nowhere, and Ctrl-C
// stopping a runaway batch while the shell stays.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrompt = "oi> ";
constexpr std::string_view kUpArrow = "\x1b[A";
constexpr std::string_view kEndOfInput = "\x04";  // Ctrl-D

struct PromptRun {
  int status = -1;
  std::string screen;  // everything oi wrote to the terminal
};

// A running oi on the slave side of a pseudo-terminal.
class Terminal {
 public:
  explicit Terminal(const std::vector<std::string>& environment) {
    std::vector<char*> env;
    for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(OI_BINARY), nullptr};
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      execve(OI_BINARY, argv, env.data());
      _exit(127);
    }
  }
  ~Terminal() {
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0; }

  // Reads until the screen shows `what` `count` times (false when oi ends first).
  bool waitFor(std::string_view what, size_t count = 1) {
    while (occurrences(what) < count)
      if (!readSome()) return false;
    return true;
  }
  // Reads until the screen shows the prompt `count` times (false when oi ends first). The wait
  // is bounded only so that a broken prompt fails the test instead of hanging it.
  bool waitForPrompts(size_t count) {
    while (occurrences(kPrompt) < count)
      if (!readSome()) return false;
    return true;
  }
  void type(std::string_view keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  PromptRun finish() {
    while (readSome()) {
    }
    int raw = 0;
    waitpid(pid_, &raw, 0);
    return PromptRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, screen_};
  }

 private:
  size_t occurrences(std::string_view what) const {
    size_t n = 0;
    for (size_t at = screen_.find(what); at != std::string::npos; at = screen_.find(what, at + 1))
      ++n;
    return n;
  }
  bool readSome() {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0) return false;
    char buffer[4096];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // EIO once oi has closed the terminal
    screen_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  std::string screen_;
};

// Types each line at its own prompt, then ends the input.
PromptRun session(const std::vector<std::string>& environment,
                  const std::vector<std::string>& lines) {
  Terminal t(environment);
  EXPECT_TRUE(t.started());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(t.waitForPrompts(i + 1)) << "no prompt before line " << i + 1;
    t.type(lines[i]);
  }
  EXPECT_TRUE(t.waitForPrompts(lines.size() + 1));
  t.type(kEndOfInput);
  return t.finish();
}

class Prompt : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("oi_prompt_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The test's own environment (sanitizer settings, for one) without what the cases set.
    for (char** e = environ; *e; ++e) {
      std::string_view entry(*e);
      if (!entry.starts_with("HOME=") && !entry.starts_with("TERM=") &&
          !entry.starts_with("TALVEX_DATABASE="))
        base_.emplace_back(entry);
    }
    base_.push_back("TERM=dumb");
    // The statements need no database; none is opened.
    base_.push_back("TALVEX_DATABASE=" + (dir_ / "unused.sqlite").string());
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> environment(const std::string& home) const {
    std::vector<std::string> env = base_;
    if (!home.empty()) env.push_back("HOME=" + home);
    return env;
  }

  fs::path dir_;
  std::vector<std::string> base_;
};

TEST_F(Prompt, RunsEachLineAndKeepsTheHistoryForTheNextSession) {
  const fs::path home = dir_ / "home";
  fs::create_directories(home);
  PromptRun first =
      session(environment(home.string()), {"x = 7.5\r", "Print \"recalled\", x\r", "Print (1\r"});
  EXPECT_EQ(first.status, 1) << first.screen;  // the syntax error counts as a failure
  EXPECT_NE(first.screen.find("\r\nrecalled\t7,5\r\n"), std::string::npos) << first.screen;
  EXPECT_NE(first.screen.find("Syntax error in line 3, column 9"), std::string::npos)
      << first.screen;

  const fs::path history = home / ".oi_history";
  std::ifstream in(history);
  std::stringstream lines;
  lines << in.rdbuf();
  EXPECT_EQ(lines.str(), "x = 7.5\nPrint \"recalled\", x\nPrint (1\n");
  struct stat st {};
  ASSERT_EQ(stat(history.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // what was typed is the user's alone

  // Two steps back in the history is the Print line; x is unset in a new session.
  PromptRun second =
      session(environment(home.string()), {std::string(kUpArrow) + std::string(kUpArrow) + "\r"});
  EXPECT_EQ(second.status, 0) << second.screen;
  EXPECT_NE(second.screen.find("\r\nrecalled\t\r\n"), std::string::npos) << second.screen;
}

TEST_F(Prompt, WorksWithoutAUsableHome) {
  const fs::path fileAsHome = dir_ / "plain_file";
  std::ofstream(fileAsHome) << "x";
  for (const std::string& home :
       {std::string(), (dir_ / "missing" / "folder").string(), fileAsHome.string()}) {
    PromptRun r = session(environment(home), {"Print \"ok\"\r"});
    EXPECT_EQ(r.status, 0) << "HOME=" << home << "\n" << r.screen;
    EXPECT_NE(r.screen.find("\r\nok\r\n"), std::string::npos) << "HOME=" << home;
  }
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  EXPECT_FALSE(fs::exists(dir_ / "unused.sqlite"));
}

// Ctrl-C while a batch runs stops the batch, rolls back what it left open, and the shell goes
// on with the next line.
TEST_F(Prompt, CtrlCStopsTheRunningBatchAndTheShellGoesOn) {
  Terminal t(environment(""));
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.waitForPrompts(1));
  t.type("Execute \"CREATE TABLE Notiz (Text NVARCHAR(20))\"\r");
  ASSERT_TRUE(t.waitForPrompts(2));
  t.type("Execute \"BEGIN TRAN INSERT INTO Notiz VALUES ('halb') WHILE 1=1 SELECT 1 AS eins\"\r");
  ASSERT_TRUE(t.waitFor("\r\n1\r\n", 20)) << "the batch prints its rows while it runs";
  t.type("\x03");  // Ctrl-C
  ASSERT_TRUE(t.waitFor("Error -2147217842 (0x80040E4E): Operation was canceled"));
  ASSERT_TRUE(t.waitForPrompts(3));
  t.type("Execute \"SELECT @@TRANCOUNT AS offen, COUNT(*) AS n FROM Notiz\"\r");
  ASSERT_TRUE(t.waitForPrompts(4));
  t.type(kEndOfInput);
  PromptRun r = t.finish();
  EXPECT_EQ(r.status, 1) << "the stopped batch counts as a failure";
  EXPECT_NE(r.screen.find("offen\tn\r\n0\t0\r\n"), std::string::npos)
      << r.screen.substr(r.screen.size() - 400);
}

// Ctrl-C while a line is being typed drops the line; the shell waits for the next one.
TEST_F(Prompt, CtrlCWhileTypingDropsTheLine) {
  Terminal t(environment(""));
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.waitForPrompts(1));
  t.type("Print \"verworfen\"");
  ASSERT_TRUE(t.waitFor("Print \"verworfen\"")) << "the keys were read";
  t.type("\x03");  // Ctrl-C
  ASSERT_TRUE(t.waitForPrompts(2));
  t.type("Print \"neu\"\r");
  ASSERT_TRUE(t.waitForPrompts(3));
  t.type(kEndOfInput);
  PromptRun r = t.finish();
  EXPECT_EQ(r.status, 0) << r.screen;
  EXPECT_NE(r.screen.find("\r\nneu\r\n"), std::string::npos) << r.screen;
  EXPECT_EQ(r.screen.find("\r\nverworfen\r\n"), std::string::npos) << r.screen;
}

}  // namespace
