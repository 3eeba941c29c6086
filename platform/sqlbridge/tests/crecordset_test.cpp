// CRecordset in the calling order of the lookups: gBegin, glExecute, field reads and moves,
// gEnd, gClose.
#include "sqlbridge/crecordset.h"

#include <gtest/gtest.h>

#include "caught.h"
#include "com/convert.h"
#include "com/registry.h"
#include "session/testing.h"

namespace sqlbridge {
namespace {

class CRecordsetTest : public session::testing::FreshDemoDatabase {
 protected:
  void SetUp() override {
    FreshDemoDatabase::SetUp();
    rs = com::createAs<CRecordset>(kRecordsetProgId);
    rs->gBegin(state);
  }
  int32_t execute(std::string sql, int32_t option = 0) {
    std::string info;
    return rs->glExecute(sql, option, info);
  }
  std::string s(std::string field) {
    std::string none;
    return rs->gsGetField(field, none);
  }
  int32_t l(std::string field, int32_t fallback = 0) { return rs->glGetField(field, fallback); }
  com::Currency c(std::string field, com::Currency fallback = {}) {
    return rs->gcGetField(field, fallback);
  }

  std::shared_ptr<CRecordset> rs;
  bool state = true;
};

TEST_F(CRecordsetTest, ExecuteReturnsTheRowCountWithTheFirstRowCurrent) {
  EXPECT_FALSE(state);  // gBegin: no row yet
  EXPECT_EQ(execute("SELECT Bul_Id AS ID, Bul_Name AS Bez FROM Bundesland WHERE dcKey LIKE 'B%' "
                    "ORDER BY Bul_Name"),
            4);
  EXPECT_EQ(s("Bez"), "Baden-Württemberg");
  EXPECT_EQ(l("ID"), 1);
}

TEST_F(CRecordsetTest, MoveRecordWalksTheRowsAndReportsTheEndInState) {
  execute("SELECT Bul_Name AS Bez FROM Bundesland WHERE dcKey LIKE 'B%' ORDER BY Bul_Name");
  std::vector<std::string> names;
  do {
    names.push_back(s("Bez"));
    int32_t next = kMoveNext;
    rs->gMoveRecord(next, state);
  } while (state);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Baden-Württemberg", "Bayern", "Berlin", "Brandenburg"}));
  EXPECT_EQ(s("Bez"), "");  // no row current: the default
  rs->gEnd(state);
  EXPECT_FALSE(state);
  rs->gClose();
}

TEST_F(CRecordsetTest, FieldNamesAreFoundWithoutRegardToCase) {
  execute("SELECT La_Id as plLaId FROM Land l1  WHERE dcISO2 = 'DE'");
  EXPECT_EQ(s("PlLaId"), std::to_string(number("SELECT La_Id FROM Land WHERE dcISO2 = 'DE'")));
  EXPECT_EQ(l("PLLAID"), l("pllaid"));
}

TEST_F(CRecordsetTest, NullGivesTheDefaultAndAnUnknownFieldRaises) {
  execute(
      "SELECT Stsatz_Kto_auf AS Kto, Stsatz_Prozent AS Proz FROM Steuersatz WHERE Stsatz_ID = 1");
  std::string fallback = "leer";
  std::string kto = "Kto";
  EXPECT_EQ(rs->gsGetField(kto, fallback), "leer");
  EXPECT_EQ(l("Kto", -7), -7);
  EXPECT_EQ(c("Kto", com::Currency{5}), com::Currency{5});
  EXPECT_EQ(com::testing::errorNumberOf([&] { s("Unbekannt"); }), 3265);
}

TEST_F(CRecordsetTest, FieldTextsFollowTheRegionalSettings) {
  // Finnland's rate from 01.09.2024 is 25.5 percent: a decimal comma under the German setting.
  execute(
      "SELECT d1.dwStandardsteuersatz as Proz FROM Land AS l1 INNER JOIN tLandDetails AS d1 ON "
      "l1.La_Id = d1.flLand "
      "WHERE l1.dcISO2 = 'FI' AND d1.ddGueltigAb = '01.09.2024'",
      1);
  EXPECT_EQ(s("Proz"), "25,5");
  EXPECT_EQ(c("Proz"), com::Currency{255000});
}

TEST_F(CRecordsetTest, AnEmptyResultHasNoCurrentRow) {
  EXPECT_EQ(
      execute(
          " SELECT Steuersatz FROM dbo.REt_MossSteuersaetze WHERE REt_MossSteuersaetze_ID = 99999"),
      0);
  EXPECT_EQ(c("Steuersatz", com::Currency{0}), com::Currency{0});
  int32_t next = kMoveNext;
  rs->gMoveRecord(next, state);
  EXPECT_FALSE(state);
}

TEST_F(CRecordsetTest, OptionsAndMovesOutsideTheContractRaise) {
  EXPECT_EQ(com::testing::errorNumberOf([&] { execute("SELECT 1 AS x", 2); }),
            com::err::InvalidCall);
  EXPECT_EQ(com::testing::errorNumberOf([&] {
              int32_t first = 1;
              rs->gMoveRecord(first, state);
            }),
            3704);
  execute("SELECT 1 AS x");
  EXPECT_EQ(com::testing::errorNumberOf([&] {
              int32_t first = 1;
              rs->gMoveRecord(first, state);
            }),
            com::err::InvalidCall);
  rs->gEnd(state);
  EXPECT_EQ(com::testing::errorNumberOf([&] { s("x"); }), 3704);
}

TEST_F(CRecordsetTest, LateBoundCallsPassTheStateBackByReference) {
  com::ObjectPtr o = com::createObject(kRecordsetProgId);
  std::vector<com::Variant> args{com::Variant(true)};
  com::call(*o, "gBegin", args);
  EXPECT_FALSE(args[0].boolValue());
  std::vector<com::Variant> exec{com::Variant("SELECT Bul_Name FROM Bundesland"),
                                 com::Variant(int32_t{0}), com::Variant("")};
  EXPECT_EQ(com::call(*o, "glExecute", exec).longValue(), 16);
}

}  // namespace
}  // namespace sqlbridge
