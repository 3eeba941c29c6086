#include "area_sql.h"

#include <gtest/gtest.h>

#include "recording_host.h"
#include "test_areas.h"

namespace dbpatch {
namespace {

using testing::RecordingHost;
using testing::StatusForwarder;
using Lines = std::vector<std::string>;

// The three statements of the test script of build 1 (embedded from resources/DBU210201.sql).
const std::string kStatement1 =
    "UPDATE dbo.tTest SET dsText = 'Gr\xC3\xBC\xC3\x9F"
    "e \xE2\x82\xAC' WHERE dlNr = 1\r\n";
const std::string kStatement2 = "UPDATE STATISTICS dbo.tTest\r\n";
const std::string kStatement3 =
    "IF NOT EXISTS (SELECT 1 FROM dbo.tTest WHERE dlNr = 2)\r\n INSERT INTO dbo.tTest (dlNr) "
    "VALUES (2)\r\n";

class SqlAreaTest : public ::testing::Test {
 protected:
  SqlAreaTest() {
    area->events().advise(sink);
    area->fConstructor(host.db);
    host.log->clear();
  }
  std::vector<std::string> executed() const {
    std::vector<std::string> out;
    for (const auto& c : host.log->named("gExecute")) out.push_back(c.args[0].stringValue());
    return out;
  }

  RecordingHost host;
  std::shared_ptr<CDBUpdate_SQL> area = std::make_shared<CDBUpdate_SQL>();
  std::shared_ptr<StatusForwarder> sink = std::make_shared<StatusForwarder>(host.status);
};

TEST(SqlAreaProbe, CheckOnlyTellsWhetherABuildHasAScriptWithoutConstruction) {
  CDBUpdate_SQL area;
  EXPECT_EQ(area.plTasksBuild("210201", true), 1);
  EXPECT_EQ(area.plTasksBuild("210222", true), 1);
  EXPECT_EQ(area.plTasksBuild("210208", true), 0);
  EXPECT_EQ(area.plTasksBuild("210205", true), 1);  // a script, though without a statement
  EXPECT_EQ(com::toLong(com::getProperty(area, "plTasksBuild",
                                         {com::Variant("210201"), com::Variant(true)})),
            1);
}

TEST_F(SqlAreaTest, CountsTheStatementsOfTheBuildsScript) {
  EXPECT_EQ(area->plTasksBuild("210201", false), 3);
  EXPECT_EQ(area->plTasksBuild("210222", false), 1);  // counting starts afresh
  EXPECT_EQ(area->plTasksBuild("210208", false), 0);
  EXPECT_TRUE(executed().empty());
}

TEST_F(SqlAreaTest, RunsTheCollectedStatementsWithDetailLinesAndSteps) {
  area->plTasksBuild("210201", false);
  area->gUpdateBuild("210201");
  EXPECT_EQ(executed(), (Lines{kStatement1, kStatement2, kStatement3}));
  EXPECT_EQ(host.statusLines(), (Lines{"3 \"SQL-Update 210201 (Statement 1 von 3)\"", "1 Empty",
                                       "3 \"SQL-Update 210201 (Statement 2 von 3)\"", "1 Empty",
                                       "3 \"SQL-Update 210201 (Statement 3 von 3)\"", "1 Empty"}));
}

TEST_F(SqlAreaTest, BuildWithoutScriptRunsNothing) {
  area->plTasksBuild("210201", false);
  EXPECT_EQ(area->plTasksBuild("210208", false), 0);
  area->gUpdateBuild("210208");
  EXPECT_TRUE(host.log->calls().empty());
}

// A script of comments only has no statement: it counts no task and runs nothing, rather than
// failing for want of a collection.
TEST_F(SqlAreaTest, ScriptWithoutStatementsCountsNoTaskAndRunsNothing) {
  area->plTasksBuild("210201", false);
  EXPECT_EQ(area->plTasksBuild("210205", false), 0);
  area->gUpdateBuild("210205");
  EXPECT_TRUE(host.log->calls().empty());
}

// A CREATE PROCEDURE line without dbo fails the build with the check's message; nothing of the
// script is collected, so nothing of it runs.
TEST_F(SqlAreaTest, ScriptFailingTheDboCheckFailsWithTheMessageAndCollectsNothing) {
  try {
    area->plTasksBuild("210301", false);
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), kErrScriptDboCheck);
    EXPECT_EQ(
        e.source(),
        "002100020000|dbpatch2102|mbCheckDBO\r\ndbpatch2102.CDBUpdate_SQL.plTasksBuild(210301)");
    EXPECT_EQ(e.description(),
              "Fehler bei plTasksBuild(210301): In der Zeile \r\nCREATE PROCEDURE pTest AS SELECT "
              "1\r\nfehlt die DBO-Angabe!\r\n");
  }
  area->gUpdateBuild("210301");
  EXPECT_TRUE(executed().empty());
  EXPECT_EQ(area->plTasksBuild("210301", true), 1);  // the probe does not split
}

TEST_F(SqlAreaTest, FailedStatisticsStatementIsLoggedAsWarningAndTheRunGoesOn) {
  host.db->failOn("gExecute", 1205, "Deadlock", "STATISTICS");
  area->plTasksBuild("210201", false);
  area->gUpdateBuild("210201");
  EXPECT_EQ(executed().size(), 3u);
  EXPECT_EQ(host.statusLines(),
            (Lines{"3 \"SQL-Update 210201 (Statement 1 von 3)\"", "1 Empty",
                   "3 \"SQL-Update 210201 (Statement 2 von 3)\"",
                   "5 {\"CDBUpdate_SQL.gUpdateBuild(210201)\", \"#WARNUNG#Fehler: Deadlock; "
                   "Fehlernummer: 1205; "
                   "Statement: UPDATE STATISTICS dbo.tTest\r\n\", \"--> WARNUNG\"}",
                   "1 Empty", "3 \"SQL-Update 210201 (Statement 3 von 3)\"", "1 Empty"}));
}

TEST_F(SqlAreaTest, FailedStatementIsRaisedAs50001WithItsTexts) {
  host.db->failOn("gExecute", 547, "Konflikt mit FOREIGN KEY", "INSERT");
  area->plTasksBuild("210201", false);
  try {
    area->gUpdateBuild("210201");
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 50001);
    EXPECT_EQ(e.source(),
              "002100020000|dbpatch2102|mImportSQLScripts\r\ndbpatch2102.CDBUpdate_SQL."
              "gUpdateBuild(210201)");
    EXPECT_EQ(
        e.description(),
        "Fehler bei gUpdateBuild(210201): Fehler: Konflikt mit FOREIGN KEY; Fehlernummer: 547\r\n"
        " Statement: " +
            kStatement3);
  }
  // No step event for the failed statement.
  EXPECT_EQ(host.statusLines().back(), "3 \"SQL-Update 210201 (Statement 3 von 3)\"");
}

TEST_F(SqlAreaTest, EmptyCommandErrorOfTheHostIsPassedOver) {
  host.status->failOn("gSetStatusbar", static_cast<int32_t>(0x80040E0C), "leer");
  area->plTasksBuild("210201", false);
  EXPECT_NO_THROW(area->gUpdateBuild("210201"));
  EXPECT_EQ(executed().size(), 3u);
}

TEST_F(SqlAreaTest, RelaysDatabaseEventsLikeEveryArea) {
  host.db->fireStatusUpdate();
  EXPECT_EQ(host.statusLines(), Lines{"1 Empty"});
}

TEST_F(SqlAreaTest, ReachableByNameThroughItsMemberTable) {
  EXPECT_EQ(area->members().names(), (Lines{"plTasksBuild", "gUpdateBuild"}));
  EXPECT_EQ(com::toLong(com::getProperty(*area, "plTasksBuild",
                                         {com::Variant("210222"), com::Variant(false)})),
            1);
  std::vector<com::Variant> args{com::Variant("210222")};
  com::call(*area, "gUpdateBuild", args);
  EXPECT_EQ(executed(), Lines{"UPDATE dbo.tTest SET dlNr = dlNr\r\n"});
}

}  // namespace
}  // namespace dbpatch
