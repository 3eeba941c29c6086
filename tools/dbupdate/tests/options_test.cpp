#include "options.h"

#include <gtest/gtest.h>

#include "exit_codes.h"

namespace dbupdate {
namespace {

TEST(Options, StatusTakesTheOptionsBeforeAndAfterIt) {
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"status", "--database", "a.db", "--modules", "m"},
                                             {"--database", "a.db", "status", "--modules", "m"},
                                             {"--database", "a.db", "--modules", "m", "status"}}) {
    auto r = parseOptions(args);
    ASSERT_FALSE(r.exitCode) << r.output;
    EXPECT_TRUE(r.options.status);
    EXPECT_EQ(r.options.database, "a.db");
    EXPECT_EQ(r.options.modulesDir, "m");
  }
}

TEST(Options, AnUpdateWithEveryOption) {
  auto r = parseOptions({"--database", "a.db", "--target", "21.02.7", "--modules", "m", "--log",
                         "u.log", "--installation-type", "1", "--no-backup", "--dry-run"});
  ASSERT_FALSE(r.exitCode) << r.output;
  const Options& o = r.options;
  EXPECT_FALSE(o.status);
  EXPECT_EQ(o.target, 210207);
  EXPECT_EQ(o.logFile, "u.log");
  EXPECT_EQ(o.installationType, 1);
  EXPECT_TRUE(o.noBackup);
  EXPECT_TRUE(o.dryRun);
}

TEST(Options, NothingGivenMeansTheDemoDatabaseAndTheLastBuild) {
  auto r = parseOptions({});
  ASSERT_FALSE(r.exitCode);
  EXPECT_TRUE(r.options.database.empty());
  EXPECT_FALSE(r.options.target);
  EXPECT_FALSE(r.options.installationType);
}

TEST(Options, BadUsageEndsWithExitStatus2AndSaysWhy) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"--target", "21.2"},
                                                                {"--target", "morgen"},
                                                                {"--frobnicate"},
                                                                {"status", "extra"},
                                                                {"--installation-type", "zwei"}}) {
    auto r = parseOptions(args);
    ASSERT_TRUE(r.exitCode) << args[0];
    EXPECT_EQ(*r.exitCode, exitcode::Usage);
    EXPECT_FALSE(r.output.empty());
  }
}

TEST(Options, HelpEndsWithExitStatus0) {
  auto r = parseOptions({"--help"});
  ASSERT_TRUE(r.exitCode);
  EXPECT_EQ(*r.exitCode, exitcode::Ok);
  EXPECT_NE(r.output.find("--dry-run"), std::string::npos);
}

TEST(Options, VersionsPlainAndDotted) {
  EXPECT_EQ(parseVersion("210222"), 210222);
  EXPECT_EQ(parseVersion("21.02.22"), 210222);
  EXPECT_EQ(parseVersion("9.05.10"), 90510);
  EXPECT_FALSE(parseVersion("21.02"));
  EXPECT_FALSE(parseVersion("21.100.1"));
  EXPECT_FALSE(parseVersion("-5"));
  EXPECT_FALSE(parseVersion(""));
}

}  // namespace
}  // namespace dbupdate

#include <cstdlib>

#include "host_setup.h"
#include "session/session.h"

namespace dbupdate {
namespace {

// Without a database named, the host's own demo database beside the platform's: that one is made
// at 21.2 already.
TEST(Options, WithoutADatabaseTheHostTakesItsOwnDemoDatabase) {
  ::unsetenv("TALVEX_DATABASE");
  EXPECT_EQ(
      resolvePaths(Options{}).database,
      std::filesystem::absolute(session::demoDatabasePath()).parent_path() / "update-demo.sqlite");
  ::setenv("TALVEX_DATABASE", "/daten/kanzlei.sqlite", 1);
  EXPECT_EQ(resolvePaths(Options{}).database, std::filesystem::path("/daten/kanzlei.sqlite"));
  Options named;
  named.database = "/daten/andere.sqlite";
  EXPECT_EQ(resolvePaths(named).database, std::filesystem::path("/daten/andere.sqlite"));
  ::unsetenv("TALVEX_DATABASE");
}

TEST(Options, AModuleFolderThatIsNotThereIsAHostError) {
  Options o;
  o.modulesDir = "/no/such/folder";
  EXPECT_THROW(resolvePaths(o), HostError);
}

}  // namespace
}  // namespace dbupdate
