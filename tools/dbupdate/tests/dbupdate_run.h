#pragma once
// The dbupdate program run as its own process on fresh demo databases, and the update log it
// writes, for the end-to-end tests.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "run_program.h"
#include "session/session.h"
#include "sqlite_file.h"
#include "test_folder.h"
#include "update_modules.h"
#include "versions.h"

namespace dbupdate {

namespace fs = std::filesystem;

struct LogEntry {
  std::string source, text, marker, took;
};

// The entries of an update log (continuation lines and run lines left out).
inline std::vector<LogEntry> entriesOf(const std::string& log) {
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

inline std::vector<LogEntry> okEntries(const std::string& log) {
  std::vector<LogEntry> out;
  for (auto& e : entriesOf(log))
    if (e.marker == "--> OK") out.push_back(e);
  return out;
}

// The end-of-build entries must name the builds first+1 ... last in order, each with its task
// count in words and the time it took.
inline void expectBuildEntries(const std::vector<LogEntry>& entries, int32_t first, int32_t last) {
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
    return runProgram(DBUPDATE_PROGRAM, args, scratch.path());
  }
  // A demo database at 21.01.0, closed (its write-ahead log folded in).
  void createDemoDatabase() {
    session::createDatabase(db.string(), true, session::Creation::BeforeUpdate);
  }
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

  TestFolder folder;   // the database's
  TestFolder scratch;  // the program's output
  fs::path db = folder.path() / "kanzlei.sqlite";
  fs::path log = folder.path() / "kanzlei.update.log";
};

}  // namespace dbupdate
