// A build whose script fails the dbo check, run by the driver against the recording host: the
// run ends with the check's error, the builds before it are recorded, the failed one is not, and
// nothing of its script reaches the database. The program embeds only that script (build 3).
#include <gtest/gtest.h>

#include "area_sql.h"
#include "cdbupdate.h"
#include "recording_host.h"
#include "test_areas.h"

namespace dbpatch {
namespace {

using testing::RecordingHost;
using Lines = std::vector<std::string>;

TEST(DboCheckOfABuild, FailsTheRunWithTheMessageAndRecordsNothingOfTheBuild) {
  RecordingHost host;
  // Areas without builds of their own: the script of build 3 is the module's only work.
  auto none = [](const char* name) {
    return [name] { return std::make_shared<testing::CDBUpdate_NoBuilds>(name); };
  };
  AreaMakers makers = AreaMakers::standard();
  makers.system = none("CDBUpdate_System");
  makers.rewe = none("CDBUpdate_Rewe");
  makers.steuern = none("CDBUpdate_Steuern");
  makers.korg = none("CDBUpdate_KOrg");
  auto driver = std::make_shared<CDBUpdate>(std::move(makers));
  driver->gConstructor(host.status, host.db);
  EXPECT_EQ(driver->plTasks(0), 3);
  try {
    driver->gDBU(0, 210203);
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), kErrScriptDboCheck);
    EXPECT_EQ(e.description(),
              "Fehler bei plTasksBuild(210203): In der Zeile \r\nCREATE PROCEDURE pTest AS SELECT "
              "1\r\nfehlt die DBO-Angabe!\r\n");
    EXPECT_EQ(e.source(),
              "002100020000|dbpatch2102|mbCheckDBO\r\n"
              "dbpatch2102.CDBUpdate_SQL.plTasksBuild(210203)\r\n"
              "dbpatch2102.CDBUpdate.mUpdateBuild (3)\r\n"
              "dbpatch2102.CDBUpdate.gDBU");
  }
  Lines recorded;
  for (const auto& c : host.log->named("gRecordBuild")) recorded.push_back(c.args[0].stringValue());
  EXPECT_EQ(recorded, (Lines{"21.02.1", "21.02.2"}));
  EXPECT_TRUE(host.log->named("gExecute").empty());
  for (const auto& c : host.log->named("gSetStatusbar"))
    if (com::toLong(c.args[0]) == 5)
      EXPECT_FALSE(
          c.args[1].array().at({1}).stringValue().starts_with("Datenbankupdate '21.02.3'"));
  driver->gDestructor();
}

}  // namespace
}  // namespace dbpatch
