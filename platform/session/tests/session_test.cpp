// Which database the process works on, the statement log and the settings from the host or
// the environment.
#include "session/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "caught.h"
#include "tsql/statement_log.h"

namespace session {
namespace {

namespace fs = std::filesystem;

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : kVariables) unsetenv(v);
    reset();
    folder = fs::temp_directory_path() / ("session_test_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    reset();
    for (const char* v : kVariables) unsetenv(v);
    fs::remove_all(folder);
  }
  std::string file(const std::string& name) const { return (folder / name).string(); }
  static std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static int64_t count(tsql::Database& db, const std::string& table) {
    return db.execute("SELECT COUNT(*) FROM " + table).front().rows.front().front().i;
  }
  static std::string text(tsql::Database& db, const std::string& query) {
    const tsql::Value v = db.execute(query).front().rows.front().front();
    return v.kind == tsql::Value::Kind::Integer ? std::to_string(v.i) : v.text;
  }

  static constexpr const char* kVariables[] = {"TALVEX_DATABASE",    "TALVEX_SQL_LOG",
                                               "TALVEX_TRACE_FLAGS", "TALVEX_TRACE_FILE",
                                               "TALVEX_BLOCK_SIZE",  "TALVEX_INSTALLATION_TYPE"};
  fs::path folder;
};

// Made as an installation makes it: the 21.01 schema, the update of release 21.2 through the
// update host (every build recorded), the demo rows that need 21.2's tables.
TEST_F(SessionTest, CreateDatabaseInstallsRelease2102WithOrWithoutDemoData) {
  auto empty = createDatabase(file("leer.sqlite"), false);
  EXPECT_EQ(text(*empty, "SELECT dcVersion FROM tSysDBVersion"), "21.02.22");
  EXPECT_EQ(count(*empty, "tSysDBBuilds"), 22);
  EXPECT_EQ(count(*empty, "Land"), 0);  // Northern Ireland is added only beside other countries
  EXPECT_EQ(count(*empty, "REt_MossSteuersaetze"), 0);
  EXPECT_EQ(count(*empty, "tSteuerschluessel"), 0);

  auto demo = createDatabase(file("demo.sqlite"), true);
  EXPECT_EQ(text(*demo, "SELECT dcVersion FROM tSysDBVersion"), "21.02.22");
  EXPECT_EQ(count(*demo, "Land"), 33);
  EXPECT_EQ(text(*demo, "SELECT La_Name FROM Land WHERE dcISO2 = 'XI'"), "Nordirland");
  EXPECT_EQ(count(*demo, "Bundesland"), 16);
  // the rate set of the update and, after it, the later set of the demo rows
  EXPECT_EQ(
      text(*demo,
           "SELECT CONVERT(VARCHAR(10), r.GueltigBis, 104) FROM REt_MossSteuersaetze r "
           "INNER JOIN Land l ON l.La_Id = r.La_Id WHERE l.dcISO2 = 'EE' AND r.Steuersatz = 14"),
      "31.12.2023");
  EXPECT_EQ(
      text(*demo,
           "SELECT COUNT(*) FROM REt_MossSteuersaetze r INNER JOIN Land l ON l.La_Id = r.La_Id "
           "WHERE l.dcISO2 = 'EE' AND r.GueltigAb = '01.01.2024'"),
      "3");
}

TEST_F(SessionTest, BeforeTheUpdateADatabaseStandsAt2101) {
  auto db = createDatabase(file("alt.sqlite"), true, Creation::BeforeUpdate);
  EXPECT_EQ(text(*db, "SELECT dcVersion FROM tSysDBVersion"), "21.01.0");
  EXPECT_EQ(count(*db, "Land"), 32);
  EXPECT_EQ(count(*db, "tSysDBBuilds"), 0);
  EXPECT_EQ(text(*db, "SELECT COUNT(*) FROM sys.tables WHERE name = 'REt_MossSteuersaetze'"), "0");
}

// The update works on the database being made; the process's own database stays its own.
TEST_F(SessionTest, MakingADatabaseLeavesTheProcesssDatabaseInPlace) {
  auto mine = createDatabase(":memory:", false, Creation::BeforeUpdate);
  useDatabase(mine);
  auto made = createDatabase(file("neu.sqlite"), false);
  EXPECT_EQ(database(), mine);
  EXPECT_EQ(text(*mine, "SELECT dcVersion FROM tSysDBVersion"), "21.01.0");
  EXPECT_EQ(text(*made, "SELECT dcVersion FROM tSysDBVersion"), "21.02.22");
}

TEST_F(SessionTest, CreateDatabaseNeverOverwritesAFile) {
  createDatabase(file("a.sqlite"), true).reset();
  EXPECT_NE(com::testing::errorNumberOf([&] { createDatabase(file("a.sqlite"), false); }), 0);
  EXPECT_EQ(count(*tsql::Database::open(file("a.sqlite")), "Land"), 33);
}

TEST_F(SessionTest, TheHostsDatabaseIsCreatedWhenMissingAndUsedByEveryone) {
  openDatabase(file("host.sqlite"));
  EXPECT_TRUE(fs::exists(file("host.sqlite")));
  EXPECT_EQ(database()->path(), file("host.sqlite"));
  EXPECT_EQ(database(), database());
  database()->execute("INSERT INTO Bundesland (Bul_Name) VALUES ('Testland')");
  closeDatabase();
  openDatabase(file("host.sqlite"));  // opened again, not created again
  EXPECT_EQ(count(*database(), "Bundesland"), 1);
}

TEST_F(SessionTest, TheEnvironmentNamesTheDatabaseWhenTheHostDoesNot) {
  setenv("TALVEX_DATABASE", file("env.sqlite").c_str(), 1);
  reset();
  EXPECT_EQ(database()->path(), file("env.sqlite"));
  openDatabase(file("host.sqlite"));
  EXPECT_EQ(database()->path(), file("host.sqlite"));
}

TEST_F(SessionTest, WithoutAnyNameTheDemoDatabaseBesideTheProgramIsUsed) {
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(demoDatabasePath(),
            (exe.parent_path() / ".." / "demo" / "demo.sqlite").lexically_normal().string());
}

TEST_F(SessionTest, TheStatementLogHoldsEveryStatementAsComposedOnOneLine) {
  useDatabase(createDatabase(":memory:", true));
  setStatementLog(file("sql.log"));
  database()->execute(
      "SELECT TOP 1 Bul_Name\r\nFROM dbo.Bundesland WHERE Bul_Name = 'it''s -- /* GO */'");
  database()->openCursor("SELECT La_Name FROM dbo.Land WHERE dcISO2 = N'AT'");
  setStatementLog("");
  database()->execute("SELECT 1");
  EXPECT_EQ(tsql::callerStatementsOf(file("sql.log")),
            (std::vector<std::string>{
                "SELECT TOP 1 Bul_Name  FROM dbo.Bundesland WHERE Bul_Name = 'it''s -- /* GO */'",
                "SELECT La_Name FROM dbo.Land WHERE dcISO2 = N'AT'"}));
}

TEST_F(SessionTest, TheStatementLogOfTheEnvironmentAppliesToDatabasesOpenedLater) {
  setenv("TALVEX_SQL_LOG", file("env.log").c_str(), 1);
  reset();
  openDatabase(file("db.sqlite"));
  database()->execute("SELECT COUNT(*) FROM Land");
  EXPECT_EQ(tsql::callerStatementsOf(file("env.log")).back(), "SELECT COUNT(*) FROM Land");
}

TEST_F(SessionTest, ADatabaseWhoseStatementLogCannotBeOpenedIsNotKept) {
  // A log in a folder that does not exist cannot be opened; the database must not stay in
  // place unlogged for the next caller.
  setenv("TALVEX_SQL_LOG", file("missing/folder/sql.log").c_str(), 1);
  setenv("TALVEX_DATABASE", file("db.sqlite").c_str(), 1);
  reset();
  EXPECT_EQ(com::testing::errorNumberOf([] { database(); }), 53);
  EXPECT_EQ(com::testing::errorNumberOf([] { database(); }), 53);
  EXPECT_EQ(com::testing::errorNumberOf([&] { openDatabase(file("other.sqlite")); }), 53);
  EXPECT_EQ(com::testing::errorNumberOf([] { useDatabase(createDatabase(":memory:", false)); }),
            53);
  setenv("TALVEX_SQL_LOG", file("sql.log").c_str(), 1);
  reset();
  database()->execute("SELECT COUNT(*) FROM Land");
  EXPECT_EQ(tsql::callerStatementsOf(file("sql.log")).back(), "SELECT COUNT(*) FROM Land");
}

TEST_F(SessionTest, SettingsComeFromTheHostOrElseFromTheEnvironment) {
  EXPECT_EQ(blockSize(), 64);  // the default the README documents
  EXPECT_EQ(traceFlags(), 0);
  EXPECT_EQ(installationType(), 0);
  setenv("TALVEX_BLOCK_SIZE", "10", 1);
  setenv("TALVEX_TRACE_FLAGS", "0x40", 1);
  setenv("TALVEX_INSTALLATION_TYPE", "2", 1);
  setenv("TALVEX_TRACE_FILE", "/tmp/trace.log", 1);
  reset();
  EXPECT_EQ(blockSize(), 10);
  EXPECT_EQ(traceFlags(), 0x40);
  EXPECT_EQ(installationType(), 2);
  EXPECT_EQ(traceFile(), "/tmp/trace.log");
  setBlockSize(5);
  setInstallationType(1);
  EXPECT_EQ(blockSize(), 5);
  EXPECT_EQ(installationType(), 1);
}

TEST_F(SessionTest, BadSettingsAreRefused) {
  EXPECT_EQ(com::testing::errorNumberOf([] { setBlockSize(0); }), com::err::InvalidCall);
  EXPECT_EQ(com::testing::errorNumberOf([] { setBlockSize(-1); }), com::err::InvalidCall);
  EXPECT_EQ(blockSize(), 64) << "a refused size leaves the setting as it was";
  setenv("TALVEX_BLOCK_SIZE", "viele", 1);
  reset();
  com::Error e = com::testing::caught([] { blockSize(); });
  EXPECT_EQ(e.number(), com::err::InvalidCall);
  EXPECT_NE(e.description().find("TALVEX_BLOCK_SIZE"), std::string::npos);
}

}  // namespace
}  // namespace session
