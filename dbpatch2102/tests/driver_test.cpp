#include <gtest/gtest.h>

#include <algorithm>

#include "cdbupdate.h"
#include "recording_host.h"
#include "test_areas.h"

namespace dbpatch {
namespace {

using testing::CDBUpdate_Test;
using testing::RecordingHost;
using Lines = std::vector<std::string>;

// The unit tests embed scripts for builds 1 (three statements), 5 (comments only, no statement)
// and 22 (one), so that the last build of the module is 22 as in the release; Steuern adds
// build 1 without steps. The System, KOrg and Rewe areas, whose builds are migrations of their
// own, are replaced by areas without builds, so that the counts here are the driver's.
AreaMakers driverAreas() {
  AreaMakers makers = AreaMakers::standard();
  makers.system = [] { return std::make_shared<testing::CDBUpdate_NoBuilds>("CDBUpdate_System"); };
  makers.korg = [] { return std::make_shared<testing::CDBUpdate_NoBuilds>("CDBUpdate_KOrg"); };
  makers.rewe = [] { return std::make_shared<testing::CDBUpdate_NoBuilds>("CDBUpdate_Rewe"); };
  return makers;
}

class DriverTest : public ::testing::Test {
 protected:
  void construct(AreaMakers makers = driverAreas()) {
    driver = std::make_shared<CDBUpdate>(std::move(makers));
    driver->gConstructor(host.status, host.db);
  }
  // The texts of the "--> OK" log entries, in order.
  Lines okEntries() const {
    Lines out;
    for (const auto& c : host.log->named("gSetStatusbar"))
      if (com::toLong(c.args[0]) == 5 && c.args[1].array().at({2}).stringValue() == "--> OK")
        out.push_back(c.args[1].array().at({1}).stringValue());
    return out;
  }
  Lines callsOf(std::string_view member) const {
    Lines out;
    for (const auto& c : host.log->named(member)) out.push_back(testing::describe(c));
    return out;
  }

  RecordingHost host;
  std::shared_ptr<CDBUpdate> driver;
};

TEST(DriverVersionText, DottedVersions) {
  EXPECT_EQ(CDBUpdate::msDBVersion(210201), "21.02.1");
  EXPECT_EQ(CDBUpdate::msDBVersion(210222), "21.02.22");
  EXPECT_EQ(CDBUpdate::msDBVersion(210210), "21.02.10");
  EXPECT_EQ(CDBUpdate::msDBVersion(90510), "9.05.10");
  EXPECT_EQ(CDBUpdate::msDBVersion(200500), "20.05.0");
}

TEST_F(DriverTest, UpToDate) {
  construct();
  EXPECT_EQ(driver->plTasks(210222), 0);
  driver->gDBU(210222, 210222);
  EXPECT_EQ(host.log->lines(), Lines{"UpdateStatus.gSetStatusbar(3, \"\")"});
}

TEST_F(DriverTest, LaterRelease) {
  construct();
  for (int32_t source : {210300, 220101, 210223 + 77}) {
    EXPECT_EQ(driver->plTasks(source), 0) << source;
    driver->gDBU(source, source);
  }
  EXPECT_TRUE(host.log->calls().empty());
  // Within this release but past its last build: nothing is due either.
  EXPECT_EQ(driver->plTasks(210250), 0);
}

TEST_F(DriverTest, Build10OfThisRelease) {
  construct();
  EXPECT_EQ(driver->plTasks(210210), 12);
  driver->gDBU(210210, 210222);
  const Lines ok = okEntries();
  ASSERT_EQ(ok.size(), 12u);
  EXPECT_EQ(ok.front(), "Datenbankupdate '21.02.11' abgeschlossen - 1 Aufgabe");
  EXPECT_EQ(ok.back(), "Datenbankupdate '21.02.22' abgeschlossen - 2 Aufgaben");
}

TEST_F(DriverTest, OlderReleaseRunsAllBuildsIncludingTheEmptyOnes) {
  for (int32_t source : {200500, 0, 210200, 210150}) {
    host.log->clear();
    construct();
    EXPECT_EQ(driver->plTasks(source), 22) << source;
    driver->gDBU(source, 210222);
    const Lines ok = okEntries();
    ASSERT_EQ(ok.size(), 22u) << source;
    EXPECT_EQ(ok[0], "Datenbankupdate '21.02.1' abgeschlossen - 4 Aufgaben");
    // Build 5 has a script without a statement: like the builds without one, only its version.
    for (int build = 2; build <= 21; ++build)
      EXPECT_EQ(ok[build - 1],
                "Datenbankupdate '21.02." + std::to_string(build) + "' abgeschlossen - 1 Aufgabe");
    EXPECT_EQ(ok[21], "Datenbankupdate '21.02.22' abgeschlossen - 2 Aufgaben");
    const Lines ranges = [&] {
      Lines out;
      for (const auto& c : host.log->named("gSetStatusbar"))
        if (com::toLong(c.args[0]) == 0) out.push_back(com::toString(c.args[1]));
      return out;
    }();
    EXPECT_EQ(ranges.size(), 22u);
    EXPECT_EQ(std::count(ranges.begin(), ranges.end(), "1"), 20);
  }
}

TEST_F(DriverTest, TargetBelowTheLastBuildRecordsOnlyBuildsBelowIt) {
  construct();
  driver->gDBU(0, 210205);
  EXPECT_EQ(okEntries().size(), 22u);
  EXPECT_EQ(callsOf("gSetDBVersion"),
            (Lines{"UpdatePublics#1.gSetDBVersion(210201, \"21.02.1\")",
                   "UpdatePublics#1.gSetDBVersion(210202, \"21.02.2\")",
                   "UpdatePublics#1.gSetDBVersion(210203, \"21.02.3\")",
                   "UpdatePublics#1.gSetDBVersion(210204, \"21.02.4\")"}));
  EXPECT_EQ(callsOf("gRecordBuild"), (Lines{"DBUDatabase.gRecordBuild(\"21.02.1\", \"2x3\")",
                                            "DBUDatabase.gRecordBuild(\"21.02.2\", \"2x3\")",
                                            "DBUDatabase.gRecordBuild(\"21.02.3\", \"2x3\")",
                                            "DBUDatabase.gRecordBuild(\"21.02.4\", \"2x3\")"}));
}

TEST_F(DriverTest, InstallationType1RecordsNoBuild) {
  host.installationType = 1;
  construct();
  driver->gDBU(0, 210222);
  EXPECT_TRUE(callsOf("gRecordBuild").empty());
  EXPECT_EQ(callsOf("gSetDBVersion").size(), 21u);
}

TEST_F(DriverTest, ReportsOfOneBuildInTheirOrder) {
  AreaMakers makers = driverAreas();
  makers.system = [] { return std::make_shared<CDBUpdate_Test>(); };
  construct(makers);
  // One event of the database object during a step and one during a statement.
  host.db->onCall(
      "gExecute", [&] { host.db->fireStatusUpdate(); }, "Bankkonto");
  host.db->onCall(
      "gExecute", [&] { host.db->fireStatusDetailInformation("Index"); }, "STATISTICS");
  driver->gDBU(210200, 210201);

  const Lines lines = host.log->lines();
  const auto end = std::find_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("--> OK") != l.npos; });
  ASSERT_NE(end, lines.end());
  const Lines build1(lines.begin(), end + 1);
  const std::string relayed1 = "UpdateStatus.gSetStatusbar(1, Empty)";
  const std::string relayedDetail = "UpdateStatus.gSetStatusbar(3, \"Index\")";
  const Lines expected{
      "UpdateStatus.gSetStatusbar(3, \"\")",
      "UpdatePublics#1.gSetDatabase(\"DBUDatabase\")",
      "UpdatePublics#2.gSetDatabase(\"DBUDatabase\")",  // System, Rewe, Steuern, KOrg, SQL
      "UpdatePublics#3.gSetDatabase(\"DBUDatabase\")",
      "UpdatePublics#4.gSetDatabase(\"DBUDatabase\")",
      "UpdatePublics#5.gSetDatabase(\"DBUDatabase\")",
      "UpdatePublics#6.gSetDatabase(\"DBUDatabase\")",
      "UpdateStatus.gSetStatusbar(2, \"Aktualisierung auf Build '21.02.1'\")",
      "UpdateStatus.gSetStatusbar(3, \"\")",
      "UpdateStatus.gSetStatusbar(0, 6)",
      "UpdateStatus.gSetStatusbar(3, \"Aktualisiere Tabellen - Bankkonto\")",
      "DBUDatabase.gExecute(\"UPDATE Bankkonto SET dbPrivat = -1\")",
      "DBUDatabase!StatusUpdate()",
      relayed1,
      relayed1,
      relayed1,
      relayed1,
      relayed1,  // once per constructed area
      "UpdateStatus.gSetStatusbar(1, Empty)",
      "UpdateStatus.gSetStatusbar(3, \"Aktualisiere Daten - MandantZusatz\")",
      "DBUDatabase.gExecute(\"UPDATE MandantZusatz SET dbHauptkanzlei = 0\")",
      "UpdateStatus.gSetStatusbar(1, Empty)",
      "UpdateStatus.gSetStatusbar(3, \"SQL-Update 210201 (Statement 1 von 3)\")",
      "DBUDatabase.gExecute(\"UPDATE dbo.tTest SET dsText = 'Grüße €' WHERE dlNr = 1\r\n\")",
      "UpdateStatus.gSetStatusbar(1, Empty)",
      "UpdateStatus.gSetStatusbar(3, \"SQL-Update 210201 (Statement 2 von 3)\")",
      "DBUDatabase.gExecute(\"UPDATE STATISTICS dbo.tTest\r\n\")",
      "DBUDatabase!StatusDetailInformation(\"Index\")",
      relayedDetail,
      relayedDetail,
      relayedDetail,
      relayedDetail,
      relayedDetail,
      "UpdateStatus.gSetStatusbar(1, Empty)",
      "UpdateStatus.gSetStatusbar(3, \"SQL-Update 210201 (Statement 3 von 3)\")",
      "DBUDatabase.gExecute(\"IF NOT EXISTS (SELECT 1 FROM dbo.tTest WHERE dlNr = 2)\r\n INSERT "
      "INTO dbo.tTest (dlNr) VALUES (2)\r\n\")",
      "UpdateStatus.gSetStatusbar(1, Empty)",
      "UpdateStatus.gSetStatusbar(3, \"\")",
      "UpdateStatus.gSetStatusbar(1, \"\")",
      "UpdateStatus.gSetStatusbar(5, {\"Datenbankupdate\", \"Datenbankupdate '21.02.1' "
      "abgeschlossen - 6 Aufgaben\", \"--> OK\"})",
  };
  EXPECT_EQ(build1, expected);
}

TEST_F(DriverTest, CompletedIntermediateBuildIsRecordedBeforeItsVersionStep) {
  construct();
  driver->gDBU(210221, 210222);
  EXPECT_EQ(okEntries(), Lines{"Datenbankupdate '21.02.22' abgeschlossen - 2 Aufgaben"});
  host.log->clear();
  driver->gDBU(210200, 210202);
  const Lines lines = host.log->lines();
  const auto record =
      std::find(lines.begin(), lines.end(), "DBUDatabase.gRecordBuild(\"21.02.1\", \"2x3\")");
  ASSERT_NE(record, lines.end());
  EXPECT_EQ(*(record - 1), "Global.glInstallationType()");
  EXPECT_EQ(*(record - 2), "UpdatePublics#7.gSetDBVersion(210201, \"21.02.1\")");
  EXPECT_EQ(*(record - 3), "UpdateStatus.gSetStatusbar(3, \"\")");
  EXPECT_EQ(*(record + 1), "UpdateStatus.gSetStatusbar(1, \"\")");
}

TEST_F(DriverTest, EventOfTheDriversServiceObjectReachesTheHostOnce) {
  // Only the driver's own service object records versions; it reports while doing so.
  host.preparePublics = [](testing::RecordingPublics& publics) {
    publics.onCall("gSetDBVersion",
                   [&publics] { publics.fireSetStatusbar(3, com::Variant("Version gesetzt")); });
  };
  construct();
  driver->gDBU(210200, 210202);
  const Lines lines = host.log->lines();
  const auto set =
      std::find(lines.begin(), lines.end(), "UpdatePublics#1.gSetDBVersion(210201, \"21.02.1\")");
  ASSERT_GT(std::distance(set, lines.end()), 3);
  EXPECT_EQ(*(set + 1), "UpdatePublics#1!evSetStatusbar(3, \"Version gesetzt\")");
  EXPECT_EQ(*(set + 2), "UpdateStatus.gSetStatusbar(3, \"Version gesetzt\")");
  EXPECT_NE(*(set + 3), *(set + 2));
}

TEST_F(DriverTest, FailingBuildRoutineReachesTheHostAndStaysUnrecorded) {
  AreaMakers makers = driverAreas();
  makers.rewe = [] { return std::make_shared<CDBUpdate_Test>(); };
  construct(makers);
  host.db->failOn("gExecute", 50503, "Die Spalte ist schon vorhanden", "tDsaGuid");
  try {
    driver->gDBU(210200, 210222);
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 50503);
    EXPECT_EQ(e.description(),
              "Die Spalte ist schon vorhanden\r\nUPDATE tDsaGuid SET dlJahr = 2021");
    EXPECT_EQ(e.source(),
              "002100020000|dbpatch2102|DBUDatabase\r\n"
              "dbpatch2102.CDBUpdate_Test.mStepDsaGuid\r\n"
              "dbpatch2102.CDBUpdate.mCallByName (gbUpdateBuild3)\r\n"
              "dbpatch2102.CDBUpdate.mUpdateBuild (3)\r\n"
              "dbpatch2102.CDBUpdate.gDBU");
  }
  // Builds 1 and 2 are done and recorded; build 3 has no "--> OK" and no record.
  EXPECT_EQ(okEntries(), (Lines{"Datenbankupdate '21.02.1' abgeschlossen - 6 Aufgaben",
                                "Datenbankupdate '21.02.2' abgeschlossen - 1 Aufgabe"}));
  EXPECT_EQ(callsOf("gRecordBuild"), (Lines{"DBUDatabase.gRecordBuild(\"21.02.1\", \"2x3\")",
                                            "DBUDatabase.gRecordBuild(\"21.02.2\", \"2x3\")"}));
  EXPECT_EQ(callsOf("gSetDBVersion").size(), 2u);
  EXPECT_TRUE(callsOf("gFinish").empty());
  EXPECT_EQ(host.livePublics().size(), 6u);  // the areas stay until gDestructor
  driver->gDestructor();
  EXPECT_TRUE(host.livePublics().empty());
}

TEST_F(DriverTest, AreaFailureWithNumber438IsNotPassedOver) {
  AreaMakers makers = driverAreas();
  makers.korg = [] { return std::make_shared<CDBUpdate_Test>(); };
  construct(makers);
  host.db->failOn("gExecute", 438, "Objekt unterstützt diese Eigenschaft nicht", "Bankkonto");
  try {
    driver->gDBU(210200, 210222);
    FAIL() << "no error";
  } catch (const com::Error& e) {
    // Only a build routine that is missing is passed over; the failure of one that ran is not.
    EXPECT_EQ(e.number(), 438);
    EXPECT_EQ(e.description(),
              "Objekt unterstützt diese Eigenschaft nicht\r\nUPDATE Bankkonto SET dbPrivat = -1");
    EXPECT_NE(e.source().find("\r\ndbpatch2102.CDBUpdate.mCallByName (gbUpdateBuild1)\r\n"),
              std::string::npos);
  }
  EXPECT_TRUE(okEntries().empty());
  EXPECT_TRUE(callsOf("gRecordBuild").empty());
}

TEST_F(DriverTest, FailedScriptStatementEndsTheRun) {
  construct();
  host.db->failOn("gExecute", 2627, "Doppelter Schlüssel", "INSERT");
  try {
    driver->gDBU(210200, 210222);
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 50001);
    EXPECT_EQ(e.source(),
              "002100020000|dbpatch2102|mImportSQLScripts\r\n"
              "dbpatch2102.CDBUpdate_SQL.gUpdateBuild(210201)\r\n"
              "dbpatch2102.CDBUpdate.mUpdateBuild (1)\r\n"
              "dbpatch2102.CDBUpdate.gDBU");
  }
  EXPECT_TRUE(okEntries().empty());
}

TEST_F(DriverTest, HostErrorOfAVersionStepEndsTheRun) {
  construct();
  host.db->failOn("gRecordBuild", 50100, "Build nicht gespeichert");
  EXPECT_THROW(driver->gDBU(210200, 210222), com::Error);
  EXPECT_TRUE(okEntries().empty());
}

TEST_F(DriverTest, SecondConstructorIsIgnored) {
  construct();
  RecordingHost other;
  driver->gConstructor(other.status, other.db);
  driver->gDBU(210222, 210222);
  EXPECT_EQ(host.statusLines(), Lines{"3 \"\""});
  EXPECT_TRUE(other.log->calls().empty());
}

TEST_F(DriverTest, DestructorReleasesAreasServicesAndHostObjects) {
  std::vector<std::weak_ptr<CDBUpdateArea>> made;
  AreaMakers makers = driverAreas();
  makers.system = [&made] {
    auto a = std::make_shared<CDBUpdate_Test>();
    made.push_back(a);
    return a;
  };
  construct(makers);
  EXPECT_EQ(driver->plTasks(0), 22);  // probing creates the unconstructed areas
  driver->gDBU(0, 210222);
  EXPECT_EQ(made.size(), 2u);  // the probing one and its replacement
  EXPECT_TRUE(made[0].expired());
  EXPECT_FALSE(made[1].expired());
  EXPECT_EQ(callsOf("gFinish"), Lines{"UpdatePublics#1.gFinish()"});
  driver->gDestructor();
  EXPECT_TRUE(made[1].expired());
  EXPECT_EQ(host.db.use_count(), 1);
  EXPECT_EQ(host.status.use_count(), 1);
}

TEST_F(DriverTest, CallsBeforeConstructionFailWithContext) {
  driver = std::make_shared<CDBUpdate>();
  EXPECT_EQ(driver->plTasks(0), 22);  // counting needs no host
  try {
    driver->gDBU(0, 210222);
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 91);
    EXPECT_TRUE(e.source().ends_with("\r\ndbpatch2102.CDBUpdate.gDBU"));
  }
}

}  // namespace
}  // namespace dbpatch
