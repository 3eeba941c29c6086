// The driver with the System area on the demo database and the host's real services: the
// System builds in the update log with their task counts, and a build that fails in the
// middle stays unrecorded while the builds before it are recorded. The other hand-written areas
// stand aside (areas without builds), and the program embeds no script.
#include "cdbupdate.h"
#include "system_area_fixture.h"
#include "test_areas.h"
#include "update_log.h"

namespace dbpatch::testing {
namespace {

class SystemDriverTest : public SystemAreaTest {
 protected:
  void SetUp() override {
    SystemAreaTest::SetUp();
    AreaMakers makers = AreaMakers::standard();
    for (auto* maker : {&makers.rewe, &makers.steuern, &makers.korg})
      *maker = [] { return std::make_shared<CDBUpdate_NoBuilds>("CDBUpdate_Other"); };
    driver = std::make_shared<CDBUpdate>(makers);
    driver->gConstructor(log, dbu);
  }
  void TearDown() override {
    driver->gDestructor();
    SystemAreaTest::TearDown();
  }
  std::shared_ptr<LogEntries> log = std::make_shared<LogEntries>();
  std::shared_ptr<CDBUpdate> driver;
};

TEST_F(SystemDriverTest, EveryBuildOfTheReleaseWithTheSystemTaskCounts) {
  EXPECT_EQ(driver->plTasks(210100), 22);
  driver->gDBU(210100, 210222);
  ASSERT_EQ(log->ok.size(), 22u);
  // The System area's steps and the driver's version task.
  const std::pair<int, const char*> system[] = {
      {1, "5 Aufgaben"}, {2, "4 Aufgaben"}, {3, "3 Aufgaben"}, {4, "2 Aufgaben"},
      {5, "2 Aufgaben"}, {6, "3 Aufgaben"}, {7, "1 Aufgabe"},  {22, "2 Aufgaben"}};
  for (const auto& [build, tasks] : system)
    EXPECT_EQ(log->ok[build - 1],
              "Datenbankupdate '21.02." + std::to_string(build) + "' abgeschlossen - " + tasks);
  EXPECT_EQ(rows("SELECT dlVersion FROM tSysDBVersion"), (Rows{{"210221"}}))
      << "the build that equals the target is not recorded";
  EXPECT_EQ(number("SELECT COUNT(*) FROM tSysDBBuilds"), 21);
  EXPECT_EQ(number("SELECT COUNT(*) FROM tDsaGuid"), 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM Bankkonto WHERE dbPrivat = 0"), 4);
}

TEST_F(SystemDriverTest, AFailedBuildIsNotRecordedAndTheBuildsBeforeItAre) {
  db->execute("DROP TABLE tAktentypDV");
  try {
    driver->gDBU(210100, 210222);
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 208);
    EXPECT_TRUE(
        e.description().ends_with("\r\nINSERT INTO tAktentypDV (flAktentyp, flDokV) "
                                  "VALUES (1, 1633)"))
        << e.description();
    EXPECT_TRUE(e.source().ends_with(
        "\r\ndbpatch2102.CDBUpdate_System.mINSERTDokumentvorlage_ErbschaftsteuerB2"
        "\r\ndbpatch2102.CDBUpdate.mCallByName (gbUpdateBuild2)"
        "\r\ndbpatch2102.CDBUpdate.mUpdateBuild (2)\r\ndbpatch2102.CDBUpdate.gDBU"))
        << e.source();
  }
  EXPECT_EQ(log->ok, Lines{"Datenbankupdate '21.02.1' abgeschlossen - 5 Aufgaben"});
  EXPECT_EQ(rows("SELECT dlVersion FROM tSysDBVersion"), (Rows{{"210201"}}));
  EXPECT_EQ(rows("SELECT dcVersion FROM tSysDBBuilds"), (Rows{{"21.02.1"}}));
  // Without a transaction of the host around the build, the steps before the failure keep
  // their changes; a rerun of build 2 finds them.
  EXPECT_EQ(rows("SELECT dlKey FROM tUserSettings WHERE dcSubKey = 'SyncErledigung'"),
            (Rows{{"0"}}));
}

}  // namespace
}  // namespace dbpatch::testing
