// Build 6 of the accounting area on the demo database: the year-spanning setting stored once,
// switched off and dated today, with the key counter brought up to it.
#include "korg_area_fixture.h"
#include "test_support.h"

namespace dbpatch::testing {
namespace {

using ReweBuild6Test = ReweAreaTest;

constexpr const char* kSetting =
    "SELECT Ein_Id, Ein_Long, Ein_Double, Ein_Datum, Ein_Text FROM Einstellungen WHERE "
    "Ein_Schluessel = 'FLD-Jahresübergreifend'";

TEST_F(ReweBuild6Test, TheSettingIsInsertedOnceDatedToday) {
  const std::string today =
      tsql::testing::rawQuery(*db, "SELECT date('now', 'localtime')").at(0).at(0);
  ASSERT_TRUE(runBuild(6)) << describeError();
  EXPECT_EQ(stepLines(), (Lines{"Aktualisiere Tabellen - Einstellungen", "step"}));
  EXPECT_EQ(rows(kSetting), (Rows{{"3", "0", "0", today + " 00:00:00", "NULL"}}));
  EXPECT_EQ(number("SELECT dlLastKey FROM tSysKeyCounter WHERE dcTableName = 'Einstellungen'"), 3);
  expectSecondRunChangesNothing(6);
}

TEST_F(ReweBuild6Test, AStoredSettingIsLeftAsItIs) {
  db->execute(
      "INSERT INTO Einstellungen (Ein_Id, Ein_Schluessel, Ein_Long, Ein_Double, Ein_Datum) "
      "VALUES (40, 'FLD-Jahresübergreifend', -1, 0, '01.01.2021')");
  const std::string before = dump();
  ASSERT_TRUE(runBuild(6)) << describeError();
  EXPECT_EQ(dump(), before);
}

TEST_F(ReweBuild6Test, AFailureNamesTheStepAndTheStatement) {
  db->execute("DROP TABLE Einstellungen");
  ASSERT_FALSE(runBuild(6));
  const com::Array& e = error.array();
  EXPECT_EQ(com::toLong(e.at({0})), 208);
  EXPECT_TRUE(com::toString(e.at({1})).ends_with(
      "\r\ndbpatch2102.CDBUpdate_Rewe.mChangeDataEinstellungenV2102_B06"));
  EXPECT_TRUE(com::toString(e.at({2})).ends_with(
      "\r\nSELECT Ein_ID, Ein_Long, Ein_Datum FROM Einstellungen WHERE Ein_Schluessel = "
      "'FLD-Jahresübergreifend'"))
      << com::toString(e.at({2}));
}

}  // namespace
}  // namespace dbpatch::testing
