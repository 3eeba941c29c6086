// dbupdate on a database server: a PostgreSQL server the test starts, named by a connection
// string. The version tables are made in portable SQL. status and history read through the
// layer; the host's lock is the server's advisory lock of a session; a run that would need a
// backup of the file, or a dry run on a copy, is refused before anything changes.
#include <gtest/gtest.h>

#include "exit_codes.h"
#include "local_postgres.h"
#include "run_program.h"
#include "test_folder.h"
#include "tsql/database.h"

namespace dbupdate {
namespace {

constexpr const char* kVersionTables =
    "CREATE TABLE tSysDBVersion (idDBVersion INT NOT NULL PRIMARY KEY, dlVersion INT NOT NULL, "
    "dcVersion VARCHAR(20) NOT NULL);"
    "INSERT INTO tSysDBVersion VALUES (1, 210222, '21.02.22');"
    "CREATE TABLE tSysDBBuilds (idDBBuild INT NOT NULL PRIMARY KEY, dcVersion VARCHAR(20), "
    "dcTag VARCHAR(10), ddtAm TIMESTAMP);"
    "INSERT INTO tSysDBBuilds VALUES (1, '21.02.1', '2x3', '2021-03-01 10:00:00'), "
    "(2, '21.02.22', '2x3', '2021-07-01 09:30:00')";

class DbupdateOnServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = tsql::odbc::testing::LocalPostgres::start(whyNot_).release();
    if (server_) tsql::Database::open(server_->connectionName())->execute(kVersionTables);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!server_) GTEST_SKIP() << "PostgreSQL not reachable: " << whyNot_;
  }
  ProgramResult dbupdate(std::vector<std::string> args) {
    args.insert(args.begin(), {"--database", server_->connectionName()});
    return runProgram(DBUPDATE_PROGRAM, args, folder_.path());
  }
  int64_t version() {
    return tsql::Database::open(server_->connectionName())
        ->execute("SELECT dlVersion FROM tSysDBVersion")[0]
        .rows[0][0]
        .i;
  }

  static tsql::odbc::testing::LocalPostgres* server_;
  static std::string whyNot_;
  TestFolder folder_;
};

tsql::odbc::testing::LocalPostgres* DbupdateOnServer::server_ = nullptr;
std::string DbupdateOnServer::whyNot_;

TEST_F(DbupdateOnServer, StatusReadsTheVersionAndTheRecordedBuilds) {
  const auto r = dbupdate({"status"});
  EXPECT_EQ(r.status, exitcode::Ok) << r.err;
  EXPECT_NE(r.out.find("Version:   21.02.22 (210222)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Recorded:  2 build(s), the last 21.02.22"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Running:"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(tsql::odbc::testing::LocalPostgres::kPassword), std::string::npos);
  const auto history = dbupdate({"history"});
  EXPECT_EQ(history.status, exitcode::Ok) << history.err;
  EXPECT_NE(history.out.find("21.02.1"), std::string::npos) << history.out;
}

TEST_F(DbupdateOnServer, TheLockIsTheServersAndAnotherSessionHoldingItStopsARun) {
  auto other = tsql::Database::open(server_->connectionName());
  ASSERT_TRUE(other->tryLockExclusively("talvex.dbupdate"));
  const auto status = dbupdate({"status"});
  EXPECT_NE(status.out.find("Running:   another dbupdate is updating this database now"),
            std::string::npos)
      << status.out;
  const auto run = dbupdate({"--no-backup"});
  EXPECT_EQ(run.status, exitcode::Locked) << run.out << run.err;
  EXPECT_EQ(version(), 210222);
  other->unlock("talvex.dbupdate");
  EXPECT_EQ(dbupdate({"status"}).out.find("Running:"), std::string::npos);
}

TEST_F(DbupdateOnServer, ARunThatWouldNeedABackupOrACopyIsRefusedAndChangesNothing) {
  const auto run = dbupdate({});
  EXPECT_EQ(run.status, exitcode::HostFailure) << run.out << run.err;
  EXPECT_NE(run.err.find("makes no backup of a database on a server"), std::string::npos)
      << run.err;
  const auto dry = dbupdate({"--dry-run"});
  EXPECT_EQ(dry.status, exitcode::Usage) << dry.out << dry.err;
  for (const char* command : {"create", "restore"}) {
    const auto refused = dbupdate({command, "--from", "x"});
    EXPECT_NE(refused.status, exitcode::Ok) << command;
  }
  EXPECT_EQ(version(), 210222);
}

}  // namespace
}  // namespace dbupdate
