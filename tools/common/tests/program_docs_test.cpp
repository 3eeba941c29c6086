// The manual pages and bash completions of the host programs against what the programs say of
// themselves: every option, argument and command of --help is in the manual with the same text
// (and nothing else is), the manual renders without a warning, and the completion offers the
// options of --help, the command, and files or folders where an option takes one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/shell.h"

namespace {

namespace fs = std::filesystem;
using test_support::quoted;

struct Program {
  std::string name, binary, manual, completion;
};

std::ostream& operator<<(std::ostream& out, const Program& p) { return out << p.name; }

const Program kPrograms[] = {
    {"dbupdate", DBUPDATE_PROGRAM, DOCS_SOURCE_DIR "/dbupdate/dbupdate.1",
     DOCS_SOURCE_DIR "/dbupdate/dbupdate.bash-completion"},
    {"oi", OI_PROGRAM, DOCS_SOURCE_DIR "/oi/oi.1", DOCS_SOURCE_DIR "/oi/oi.bash-completion"},
};

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  const size_t b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

using Entries = std::map<std::string, std::string>;  // option, argument or command -> its text

// The entries of --help: "  --log FILE   Update log file ...", the text on the next line when
// the name fills its column; what an option needs ("Needs: --database") is left out.
Entries helpEntries(const Program& program) {
  const auto shown = test_support::shell(quoted(program.binary) + " --help");
  EXPECT_EQ(shown.status, 0) << program;
  std::istringstream help(shown.out);
  Entries entries;
  std::string pending;
  for (std::string line; std::getline(help, line);) {
    if (!line.starts_with("  ")) {
      pending.clear();
      continue;
    }
    if (!pending.empty()) {
      entries[pending] = trimmed(line);
      pending.clear();
      continue;
    }
    const size_t gap = line.find("  ", 2);
    std::string name =
        std::regex_replace(trimmed(line.substr(0, gap)), std::regex(" (Needs|Excludes): .*"), "");
    const std::string text = gap == std::string::npos ? "" : trimmed(line.substr(gap));
    if (text.empty())
      pending = name;
    else
      entries[name] = text;
  }
  return entries;
}

// A line of roff as it reads: font changes dropped, "\-" a hyphen, ", " in a name as ",".
std::string plain(std::string line) {
  line = std::regex_replace(line, std::regex(R"(^\.[BI] )"), "");
  line = std::regex_replace(line, std::regex(R"(\\f[BIRP])"), "");
  line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
  return line;
}

// The entries of the manual: under OPTIONS, ARGUMENTS and COMMANDS, each ".TP" with the name on
// its next line and the text that --help gives on the line after.
Entries manualEntries(const Program& program) {
  std::ifstream in(program.manual);
  EXPECT_TRUE(in) << program.manual;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  Entries entries;
  std::string section;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with(".SH ")) section = lines[i].substr(4);
    if (lines[i] != ".TP" || i + 2 >= lines.size()) continue;
    if (section != "OPTIONS" && section != "ARGUMENTS" && section != "COMMANDS") continue;
    const std::string name = std::regex_replace(plain(lines[i + 1]), std::regex(", "), ",");
    entries[name] = plain(lines[i + 2]);
  }
  return entries;
}

// The long options of --help ("--log" of "--log FILE", "--help" of "-h,--help").
std::vector<std::string> helpOptions(const Program& program) {
  std::vector<std::string> options;
  for (const auto& [name, text] : helpEntries(program)) {
    std::smatch m;
    if (std::regex_search(name, m, std::regex("--[a-z-]+"))) options.push_back(m.str());
  }
  std::sort(options.begin(), options.end());
  return options;
}

class ProgramDocs : public testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    fs::create_directories(folder_.path() / "daten");
    for (const char* name : {"kanzlei.sqlite", "notizen.txt", "skript.oi"})
      std::ofstream(folder_.path() / name) << "x";
  }

  // What the completion offers for the words typed so far, the last one being completed, sorted.
  std::vector<std::string> completions(const std::vector<std::string>& words) {
    std::string array;
    for (const auto& w : words) array += " " + quoted(w);
    const std::string script = "source " + quoted(GetParam().completion) + "; COMP_WORDS=(" +
                               array + "); COMP_CWORD=" + std::to_string(words.size() - 1) + "; _" +
                               GetParam().name + "; printf '%s\\n' \"${COMPREPLY[@]}\"";
    const auto completed =
        test_support::shell("cd " + quoted(folder_.path()) + " && bash -c " + quoted(script));
    EXPECT_EQ(completed.status, 0);
    std::istringstream out(completed.out);
    std::vector<std::string> offered;
    for (std::string line; std::getline(out, line);)
      if (!line.empty()) offered.push_back(line);
    std::sort(offered.begin(), offered.end());
    return offered;
  }

  test_support::TemporaryFolder folder_{"program-docs"};
};

TEST_P(ProgramDocs, TheManualTellsEveryEntryOfHelpWithItsText) {
  const Entries help = helpEntries(GetParam());
  ASSERT_GE(help.size(), 4u) << "the help was read";
  EXPECT_EQ(manualEntries(GetParam()), help);
}

TEST_P(ProgramDocs, TheManualRendersWithoutAWarning) {
  const auto warnings = test_support::shell("MANWIDTH=80 man --warnings=all -l " +
                                            quoted(GetParam().manual) + " 2>&1 >/dev/null");
  EXPECT_EQ(warnings.status, 0);
  EXPECT_EQ(warnings.out, "");
  const auto page =
      test_support::shell("MANWIDTH=80 man -l " + quoted(GetParam().manual) + " 2>/dev/null");
  EXPECT_NE(page.out.find("SYNOPSIS"), std::string::npos) << page.out;
}

TEST_P(ProgramDocs, TheCompletionOffersTheOptionsOfHelp) {
  const std::string program = GetParam().name;
  EXPECT_EQ(completions({program, "-"}), helpOptions(GetParam()));
  EXPECT_EQ(completions({program, "--ver"}), std::vector<std::string>{"--version"});
}

TEST_P(ProgramDocs, TheCompletionOffersFilesAndFoldersWhereTheyAreTaken) {
  using V = std::vector<std::string>;
  struct Case {
    std::string program;
    V words;
    V offered;
  };
  const Case cases[] = {
      {"dbupdate", {"dbupdate", ""}, {"create", "history", "restore", "status"}},
      {"dbupdate", {"dbupdate", "restore", "--fr"}, {"--from"}},
      {"dbupdate", {"dbupdate", "restore", "--from", "ka"}, {"kanzlei.sqlite"}},
      {"dbupdate", {"dbupdate", "--dry-run", "st"}, {"status"}},
      {"dbupdate", {"dbupdate", "status", ""}, {}},
      {"dbupdate", {"dbupdate", "--database", "ka"}, {"kanzlei.sqlite"}},
      {"dbupdate", {"dbupdate", "--log", "n"}, {"notizen.txt"}},
      {"dbupdate", {"dbupdate", "--modules", ""}, {"daten"}},
      {"dbupdate", {"dbupdate", "--target", ""}, {}},
      {"dbupdate", {"dbupdate", "--installation-type", ""}, {}},
      {"oi", {"oi", ""}, {"daten", "skript.oi"}},
      {"oi", {"oi", "--no-demo-data", "sk"}, {"skript.oi"}},
      {"oi", {"oi", "--database", ""}, {"daten", "kanzlei.sqlite", "notizen.txt", "skript.oi"}},
      {"oi", {"oi", "--sql-log", "no"}, {"notizen.txt"}},
  };
  for (const Case& c : cases) {
    if (c.program != GetParam().name) continue;
    EXPECT_EQ(completions(c.words), c.offered) << c.words.back();
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramDocs, testing::ValuesIn(kPrograms),
                         [](const auto& info) { return info.param.name; });

}  // namespace
