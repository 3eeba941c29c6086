// The driver with every hand-written area (System, KOrg, Steuern, Rewe) on the demo database and
// the host's real services: each build's task count in the update log is the sum of the areas'
// counts and the version task (the program embeds no script), and the database ends with the
// office organisation's and accounting's changes made once.
#include "cdbupdate.h"
#include "korg_area_fixture.h"
#include "update_log.h"

namespace dbpatch::testing {
namespace {

class AreasDriverTest : public KOrgAreaTest {
 protected:
  void SetUp() override {
    KOrgAreaTest::SetUp();
    driver = std::make_shared<CDBUpdate>();
    driver->gConstructor(log, dbu);
  }
  void TearDown() override {
    driver->gDestructor();
    KOrgAreaTest::TearDown();
  }
  std::shared_ptr<LogEntries> log = std::make_shared<LogEntries>();
  std::shared_ptr<CDBUpdate> driver;
};

TEST_F(AreasDriverTest, EveryBuildWithTheTaskCountsOfAllAreas) {
  ASSERT_EQ(driver->plTasks(210100), 22);
  driver->gDBU(210100, 210222);
  // Builds 1 to 7, then 8 to 21 with the version task alone, then 22.
  std::vector<int32_t> expected{6, 4, 4, 2, 2, 4, 2};
  expected.insert(expected.end(), 14, 1);
  expected.push_back(2);
  EXPECT_EQ(log->ranges, expected);
  ASSERT_EQ(log->ok.size(), 22u);
  EXPECT_EQ(log->ok[0], "Datenbankupdate '21.02.1' abgeschlossen - 6 Aufgaben");
  EXPECT_EQ(log->ok[6], "Datenbankupdate '21.02.7' abgeschlossen - 2 Aufgaben");
  EXPECT_EQ(rows("SELECT dlTyp FROM RechnungTextVorlagen WHERE dbStandard = -1 ORDER BY 1"),
            (Rows{{"1"}, {"2"}, {"3"}}));
  EXPECT_EQ(rows("SELECT dlRelationType FROM tSysQarnRelations WHERE dcDetailTable = "
                 "'MandantZusatz'"),
            (Rows{{"6"}}));
  EXPECT_EQ(number("SELECT COUNT(*) FROM Einstellungen WHERE Ein_Schluessel = "
                   "'FLD-Jahresübergreifend'"),
            1);

  // Up to date: the next run finds nothing to do.
  log->ranges.clear();
  EXPECT_EQ(driver->plTasks(210222), 0);
  driver->gDBU(210222, 210222);
  EXPECT_TRUE(log->ranges.empty());
}

}  // namespace
}  // namespace dbpatch::testing
