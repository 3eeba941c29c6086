// The statements of OIStSchlClass, character for character, over modes and selectors.
#include "fixture.h"

namespace taxkeydata::test {
namespace {

const std::string L =
    std::string("tSteuerschluessel.StSchl_Id AS plID, ") + "tSteuerschluessel.Kr_Id AS plKr_Id, " +
    "tSteuerschluessel.StSchl_Art AS pbySteuerart, " + "tSteuerschluessel.StSchl_Nr AS plNr, " +
    "tSteuerschluessel.StSchl_Bezeichnung AS psBezeichnung, " +
    "tSteuerschluessel.StSchl_Datum AS pdtDatum, " +
    "tSteuerschluessel.StSchl_Mitarbeiter AS plMitarbeiter";
const std::string M =
    std::string(
        "tSteuerschluessel INNER JOIN (tSteuerschluesselForeign INNER JOIN "
        "tSteuerschluesselRelation ") +
    " ON tSteuerschluesselForeign.StSchF_ID = tsteuerschluesselrelation.Rel_ForeignID) " +
    " ON tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID";
const std::string U =
    std::string(
        "tSteuerschluessel LEFT JOIN (tSteuerschluesselForeign RIGHT JOIN "
        "tSteuerschluesselRelation ") +
    " ON tSteuerschluesselForeign.StSchF_ID = tsteuerschluesselrelation.Rel_ForeignID) " +
    " ON tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID";
const std::string ListU =
    std::string(
        "tSteuerschluessel LEFT JOIN (tSteuerschluesselForeign RIGHT JOIN "
        "tSteuerschluesselRelation ") +
    " ON tSteuerschluesselForeign.StSchF_ID = tsteuerschluesselrelation.Rel_ForeignID)" +
    " ON tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID";
const std::string Order = "tSteuerschluessel.Stschl_Art, tSteuerschluessel.Stschl_Nr";

std::string relation(const std::string& chart, int32_t system, const std::string& krStr) {
  return chart + " AND tSteuerschluesselForeign.StSchF_System = " + std::to_string(system) +
         " AND tSteuerschluessel.Kr_Id =" + krStr;
}
std::string mappedKeys(const std::string& r, bool list) {
  return std::string("(SELECT tsteuerschluesselrelation.Rel_TalvexID") +
         " FROM tSteuerschluessel INNER JOIN (tSteuerschluesselForeign INNER JOIN "
         "tSteuerschluesselRelation " +
         (list ? " " : "") +
         " ON tSteuerschluesselForeign.StSchF_ID = tsteuerschluesselrelation.Rel_ForeignID) " +
         " ON tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID" + " WHERE " +
         r + ")";
}

const std::string kChart = " tSteuerschluesselForeign.StSchF_KR = 'SKR03'";
const std::string kNoChart =
    " (tSteuerschluesselForeign.StSchF_KR = '' OR tSteuerschluesselForeign.StSchF_KR IS NULL)";

struct Case {
  std::string name;
  int32_t modus = 0, system = 0, kr = 0, id = 0;
  uint8_t art = 0;
  std::string chart, filter, order;
  bool filterAdd = true;
  std::string expected;
  int32_t modusAfter = -1;  // -1: as set
};

std::vector<Case> cases() {
  const std::string R = relation(kChart, 1, " 4");
  const std::string R0 = relation(kNoChart, 2, " 4");
  std::vector<Case> c;
  c.push_back(
      {"AllKeys", 0, 0, 0, 0, 0, "", "", "", true, "Select " + L + " FROM tSteuerschluessel"});
  c.push_back({"ById", 0, 0, 5, 7, 2, "", "", "", true,
               "Select " + L + " FROM tSteuerschluessel WHERE tSteuerschluessel.StSchl_Id =  7"});
  c.push_back({"ByNegativeId", 0, 0, 0, -7, 0, "", "", "", true,
               "Select " + L + " FROM tSteuerschluessel WHERE tSteuerschluessel.StSchl_Id = -7"});
  c.push_back({"ByChartAndType", 0, 0, 5, 0, 2, "", "", "", true,
               "Select " + L + " FROM tSteuerschluessel WHERE tSteuerschluessel.Kr_ID = " + " 5" +
                   " AND tSteuerschluessel.Stschl_Art = " + " 2" +
                   " ORDER BY tSteuerschluessel.Stschl_Nr"});
  c.push_back({"ByTypeWithoutChart", 0, 0, 0, 0, 1, "", "", "", true,
               "Select " + L +
                   " FROM tSteuerschluessel WHERE tSteuerschluessel.Kr_ID =  0 AND "
                   "tSteuerschluessel.Stschl_Art =  1"
                   " ORDER BY tSteuerschluessel.Stschl_Nr"});
  c.push_back({"ByChart", 0, 0, 5, 0, 0, "", "", "", true,
               "Select " + L +
                   " FROM tSteuerschluessel WHERE tSteuerschluessel.Kr_ID =  5 ORDER BY " + Order});
  c.push_back({"CallerFilterAdded", 0, 0, 3, 0, 0, "", "#plNr#=5", "", true,
               "Select " + L +
                   " FROM tSteuerschluessel WHERE tSteuerschluessel.Kr_ID =  3 AND "
                   "(tSteuerschluessel.Stschl_Nr=5)"
                   " ORDER BY " +
                   Order});
  c.push_back({"CallerFilterReplaces", 0, 0, 3, 0, 0, "", "#ID#=11 OR #KR_ID#=2", "", false,
               "Select " + L +
                   " FROM tSteuerschluessel WHERE tSteuerschluessel.Stschl_ID=11 OR "
                   "tSteuerschluessel.KR_ID=2"
                   " ORDER BY " +
                   Order});
  c.push_back({"EmptyFilterWithoutAddDropsTheCondition", 0, 0, 3, 0, 0, "", "", "", false,
               "Select " + L + " FROM tSteuerschluessel ORDER BY " + Order});
  c.push_back(
      {"CallerOrder", 0, 0, 3, 0, 0, "", "", "#Bezeichnung# DESC, #Steuerart#", true,
       "Select " + L +
           " FROM tSteuerschluessel WHERE tSteuerschluessel.Kr_ID =  3"
           " ORDER BY tSteuerschluessel.Stschl_Bezeichnung DESC, tSteuerschluessel.Stschl_Art"});
  c.push_back({"Relation", 1, 1, 4, 0, 0, "SKR03", "", "", true,
               "Select DISTINCT " + L + ", 1 AS pbyZuordExist FROM " + M + " WHERE " + R +
                   " AND tsteuerschluesselrelation.Rel_ID Is Not Null ORDER BY " + Order});
  c.push_back({"RelationWithoutChartQuotesNothing", 1, 2, 4, 0, 0, "", "", "", true,
               "Select DISTINCT " + L + ", 1 AS pbyZuordExist FROM " + M + " WHERE " + R0 +
                   " AND tsteuerschluesselrelation.Rel_ID Is Not Null ORDER BY " + Order});
  c.push_back({"RelationChartWithQuote", 1, 1, -4, 0, 0, "O'Neil", "", "", true,
               "Select DISTINCT " + L + ", 1 AS pbyZuordExist FROM " + M + " WHERE " +
                   relation(" tSteuerschluesselForeign.StSchF_KR = 'O''Neil'", 1, "-4") +
                   " AND tsteuerschluesselrelation.Rel_ID Is Not Null ORDER BY " + Order});
  c.push_back({"NoRelation", 2, 1, 4, 0, 0, "SKR03", "", "", true,
               "Select DISTINCT " + L + ", 0 as pbyZuordExist FROM " + U +
                   " WHERE tSteuerschluessel.Kr_Id =  4" +
                   " AND tSteuerschluessel.StSchl_Id Not In " + mappedKeys(R, false) +
                   " ORDER BY " + Order});
  c.push_back({"List", 3, 1, 4, 0, 0, "SKR03", "", "", true,
               "Select DISTINCT " + L + ", 1 AS pbyZuordExist " + " FROM " + M + " WHERE " + R +
                   " AND tsteuerschluesselrelation.Rel_ID Is Not Null" + " UNION SELECT DISTINCT " +
                   L + ", 0 as pbyZuordExist FROM " + ListU + " WHERE tSteuerschluessel.Kr_Id= 4" +
                   " AND tSteuerschluessel.StSchl_Id Not In " + mappedKeys(R, true) +
                   " ORDER BY pbySteuerart, plNr"});
  c.push_back({"ListSortsAndFiltersByOutputNames", 3, 1, 4, 0, 0, "SKR03",
               "#Bezeichnung# LIKE 'U%'", "#plNr#", true,
               "Select DISTINCT " + L + ", 1 AS pbyZuordExist " + " FROM " + M + " WHERE " + R +
                   " AND tsteuerschluesselrelation.Rel_ID Is Not Null" + " UNION SELECT DISTINCT " +
                   L + ", 0 as pbyZuordExist FROM " + ListU + " WHERE tSteuerschluessel.Kr_Id= 4" +
                   " AND tSteuerschluessel.StSchl_Id Not In " + mappedKeys(R, true) +
                   " AND (psBezeichnung LIKE 'U%') ORDER BY plNr"});
  // Step 0: the second system without a chart falls back to the default mode.
  c.push_back({"ListOfSystem2WithoutChartIsDefault", 3, 2, 4, 0, 0, "", "", "", true,
               "Select " + L +
                   " FROM tSteuerschluessel WHERE tSteuerschluessel.Kr_ID =  4 ORDER BY " + Order,
               0});
  c.push_back({"NoRelationOfSystem2WithoutChartIsDefault", 2, 2, 0, 0, 0, "", "", "", true,
               "Select " + L + " FROM tSteuerschluessel", 0});
  c.push_back({"ListOfSystem2WithChartStays", 3, 2, 4, 0, 0, "SKR03", "", "", true,
               "Select DISTINCT " + L + ", 1 AS pbyZuordExist " + " FROM " + M + " WHERE " +
                   relation(kChart, 2, " 4") + " AND tsteuerschluesselrelation.Rel_ID Is Not Null" +
                   " UNION SELECT DISTINCT " + L + ", 0 as pbyZuordExist FROM " + ListU +
                   " WHERE tSteuerschluessel.Kr_Id= 4" +
                   " AND tSteuerschluessel.StSchl_Id Not In " +
                   mappedKeys(relation(kChart, 2, " 4"), true) + " ORDER BY pbySteuerart, plNr"});
  c.push_back({"UnknownModeIsDefault", 9, 1, 5, 0, 0, "SKR03", "", "", true,
               "Select " + L +
                   " FROM tSteuerschluessel WHERE tSteuerschluessel.Kr_ID =  5 ORDER BY " + Order});
  return c;
}

class Statements : public StSchlTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Statements, AreComposedExactly) {
  const Case& c = GetParam();
  auto o = make();
  o->weModus = c.modus;
  o->weSystem = c.system;
  o->wlKr_ID = c.kr;
  o->wlID = c.id;
  o->wbySteuerart = c.art;
  o->wsKontenrahmen = c.chart;
  if (!c.filter.empty() || !c.filterAdd) o->setFilter(c.filter, c.filterAdd);
  if (!c.order.empty()) o->setOrder(c.order);
  o->openSet();
  EXPECT_EQ(rs().log.last("glOpen").args[0].stringValue(), c.expected);
  EXPECT_EQ(o->weModus, c.modusAfter == -1 ? c.modus : c.modusAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, Statements, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

TEST_F(StSchlTest, RelationStatementWrittenOut) {
  auto o = make();
  o->weModus = eStSchlModus_RELATION;
  o->weSystem = 1;
  o->wlKr_ID = 4;
  o->wsKontenrahmen = "SKR03";
  o->openSet();
  EXPECT_EQ(
      o->statement(),
      "Select DISTINCT tSteuerschluessel.StSchl_Id AS plID, tSteuerschluessel.Kr_Id AS plKr_Id, "
      "tSteuerschluessel.StSchl_Art AS pbySteuerart, tSteuerschluessel.StSchl_Nr AS plNr, "
      "tSteuerschluessel.StSchl_Bezeichnung AS psBezeichnung, tSteuerschluessel.StSchl_Datum AS "
      "pdtDatum, "
      "tSteuerschluessel.StSchl_Mitarbeiter AS plMitarbeiter, 1 AS pbyZuordExist FROM "
      "tSteuerschluessel "
      "INNER JOIN (tSteuerschluesselForeign INNER JOIN tSteuerschluesselRelation  ON "
      "tSteuerschluesselForeign.StSchF_ID = tsteuerschluesselrelation.Rel_ForeignID)  ON "
      "tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID WHERE  "
      "tSteuerschluesselForeign.StSchF_KR = 'SKR03' AND tSteuerschluesselForeign.StSchF_System = 1 "
      "AND "
      "tSteuerschluessel.Kr_Id = 4 AND tsteuerschluesselrelation.Rel_ID Is Not Null ORDER BY "
      "tSteuerschluessel.Stschl_Art, tSteuerschluessel.Stschl_Nr");
}

TEST_F(StSchlTest, SelectorsKeepTheirValuesAcrossOpens) {
  auto o = make();
  o->wlKr_ID = 5;
  o->openSet();
  o->gCloseSet();
  o->openSet();
  EXPECT_EQ(o->statement(),
            "Select " + L + " FROM tSteuerschluessel WHERE tSteuerschluessel.Kr_ID =  5 ORDER BY " +
                Order);
  o->wlKr_ID = 0;
  o->openSet();  // a mode that assigns no condition leaves none from before
  EXPECT_EQ(o->statement(), "Select " + L + " FROM tSteuerschluessel");
}

}  // namespace
}  // namespace taxkeydata::test
