// The statements of OIStSchlFremdClass and OIStSchlZuordClass, character for character, over
// every mode and selector, with the caller's filter and order.
#include "foreign_fixture.h"

namespace taxkeydata::test {
namespace {

const std::string C = std::string("tSteuerschluesselForeign.StSchF_ID AS plID, ") +
                      "tSteuerschluesselForeign.StSchF_KR AS psKontenrahmen, " +
                      "tSteuerschluesselForeign.StSchF_Art AS pbySteuerart, " +
                      "tSteuerschluesselForeign.StSchF_Nr AS plNr, " +
                      "tSteuerschluesselForeign.StSchF_Bezeichnung AS psBezeichnung, " +
                      "tSteuerschluesselForeign.StSchF_System AS peSystem, " +
                      "tSteuerschluesselForeign.dlSachverhalt13b AS plSachverhalt13b";
const std::string J =
    std::string(
        "tSteuerschluessel RIGHT JOIN (tSteuerschluesselForeign LEFT JOIN "
        "tSteuerschluesselRelation ") +
    "ON tSteuerschluesselForeign.StSchF_ID = tsteuerschluesselrelation.Rel_ForeignID) " +
    "ON tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID";
// A mapping whose own key is gone maps nothing.
const std::string Unmapped =
    std::string("tSteuerschluesselForeign LEFT JOIN tSteuerschluesselRelation ") +
    " ON tSteuerschluesselForeign.StSchF_Id = tsteuerschluesselrelation.Rel_ForeignID" +
    " AND tsteuerschluesselrelation.Rel_TalvexID IN (SELECT tSteuerschluessel.StSchl_Id FROM "
    "tSteuerschluessel)";
const std::string ByTypeAndNumber =
    " ORDER BY tSteuerschluesselForeign.StSchF_Art, tSteuerschluesselForeign.StSchF_Nr";

std::string sys(int32_t system, const std::string& quotedChart) {
  return "tSteuerschluesselForeign.StSchF_System = " + std::to_string(system) +
         (quotedChart.empty()
              ? " AND (tSteuerschluesselForeign.StSchF_KR = '' OR "
                "tSteuerschluesselForeign.StSchF_KR IS NULL)"
              : " AND (tSteuerschluesselForeign.StSchF_KR = '" + quotedChart + "')");
}
std::string mappedTo(const std::string& s, const std::string& kr) {
  return std::string("(SELECT tSteuerschluesselForeign.StSchF_ID") + " FROM " + J + " WHERE " + s +
         " AND tsteuerschluesselrelation.Rel_ID Is Not Null AND tSteuerschluessel.Kr_Id=" + kr +
         ")";
}
std::string relation(const std::string& s, const std::string& kr) {
  return "SELECT " + C + ", 1 AS pbyZuordExist FROM " + J + " WHERE " + s +
         " AND tSteuerschluessel.Kr_Id = " + kr +
         " AND tsteuerschluesselrelation.Rel_ID Is Not Null";
}
std::string noRelation(const std::string& s, const std::string& kr) {
  return "SELECT DISTINCT " + C + ", 0 as pbyZuordExist" + " FROM " + Unmapped + " WHERE " + s +
         " AND tsteuerschluesselrelation.Rel_ID Is Null" + " UNION SELECT DISTINCT " + C +
         ", 0 as pbyZuordExist" + " FROM " + J + " WHERE " + s +
         " AND tsteuerschluesselrelation.Rel_ID Is Not Null AND tSteuerschluessel.Kr_Id <> " + kr +
         " AND tSteuerschluesselForeign.StSchF_ID Not In " + " " + mappedTo(s, kr);
}
std::string list(const std::string& s, const std::string& kr) {
  return "SELECT DISTINCT " + C + ", 1 AS pbyZuordExist" + " FROM " + J + " WHERE " + s +
         " AND tSteuerschluessel.Kr_Id= " + kr +
         " AND tsteuerschluesselrelation.Rel_ID Is Not Null" + " UNION SELECT DISTINCT " + C +
         ", 0 as pbyZuordExist" + " FROM " + J + " WHERE " + s +
         " AND tsteuerschluesselrelation.Rel_ID Is Not Null AND tSteuerschluessel.Kr_Id<> " + kr +
         " AND tSteuerschluesselForeign.StSchF_ID Not In " + mappedTo(s, kr) +
         " UNION SELECT DISTINCT " + C + ", 0 as pbyZuordExist" + " FROM " + Unmapped + " WHERE " +
         s + " AND tsteuerschluesselrelation.Rel_ID Is Null";
}
std::string chartList(int32_t system) {
  return "SELECT 1 as FeldDummy, StSchF_KR AS psKontenrahmen FROM tSteuerschluesselForeign WHERE "
         "StSchF_System = " +
         std::to_string(system) +
         " AND StSchF_KR <> '' AND StSchF_KR IS NOT NULL GROUP BY StSchF_KR";
}
// Mapped to own keys of the chart, or to no own key at all; each key once.
std::string ownOrUnmapped(const std::string& kr) {
  return " AND (tSteuerschluesselForeign.StSchF_ID IN (SELECT "
         "tsteuerschluesselrelation.Rel_ForeignID"
         " FROM tSteuerschluesselRelation , tSteuerschluessel WHERE "
         "tsteuerschluesselrelation.Rel_TalvexID ="
         " tSteuerschluessel.StSchl_Id AND tSteuerschluessel.Kr_Id = " +
         kr +
         ") OR tSteuerschluesselForeign.StSchF_ID NOT IN (SELECT "
         "tsteuerschluesselrelation.Rel_ForeignID FROM tSteuerschluesselRelation , "
         "tSteuerschluessel"
         " WHERE tsteuerschluesselrelation.Rel_TalvexID = tSteuerschluessel.StSchl_Id))";
}

const std::string Z =
    std::string("SELECT tSteuerschluesselRelation.Rel_ID AS plID, ") +
    "tSteuerschluesselRelation.Rel_TalvexID AS plTalvexID, " +
    "tSteuerschluesselRelation.Rel_ForeignID AS plForeignID, " +
    "tSteuerschluessel.Kr_Id AS plTalvexKrID, " + "tSteuerschluessel.StSchl_Art AS pbyTalvexArt, " +
    "tSteuerschluessel.StSchl_Nr AS plTalvexNr, " +
    "tSteuerschluessel.StSchl_Bezeichnung AS psTalvexBezeichnung, " +
    "tSteuerschluesselForeign.StSchF_KR AS psForeignKontenrahmen, " +
    "tSteuerschluesselForeign.StSchF_Art AS pbyForeignArt, " +
    "tSteuerschluesselForeign.StSchF_Nr AS plForeignNr, " +
    "tSteuerschluesselForeign.StSchF_Bezeichnung AS psForeignBezeichnung, " +
    "tSteuerschluesselForeign.StSchF_System AS peForeignSystem, " +
    "tSteuerschluesselForeign.dlSachverhalt13b AS plForeignSachverhalt13b" +
    " FROM tSteuerschluessel INNER JOIN (tSteuerschluesselForeign INNER JOIN "
    "tSteuerschluesselRelation " +
    "ON tSteuerschluesselForeign.StSchF_ID = tSteuerschluesselRelation.Rel_ForeignID) " +
    "ON tSteuerschluessel.StSchl_Id = tSteuerschluesselRelation.Rel_TalvexID";
const std::string ZOrder =
    std::string(" ORDER BY tSteuerschluessel.StSchl_Art, tSteuerschluessel.StSchl_Nr, ") +
    "tSteuerschluesselForeign.StSchF_Art, tSteuerschluesselForeign.StSchF_Nr";
const std::string ZNoChart =
    " AND (tSteuerschluesselForeign.StSchF_KR = '' OR tSteuerschluesselForeign.StSchF_KR IS Null) ";

enum Class { Fremd, Zuord };

struct Case {
  std::string name;
  Class cls;
  int32_t modus = 0, system = 0, kr = 0;
  std::string chart, filter, order;
  bool filterAdd = true;
  std::string expected;
};

std::vector<Case> cases() {
  const std::string S = sys(1, "KR1");
  const std::string S0 = sys(2, "");
  const std::string quoted = "O'Neil'; -- GO";
  const std::string SQ = sys(1, "O''Neil''; -- GO");
  return {
      // OIStSchlFremdClass
      {"DefaultIgnoresTheSelectors", Fremd, 0, 1, 1, "KR1", "", "", true,
       "SELECT " + C + " FROM tSteuerschluesselForeign"},
      {"DefaultWithCallerFilterAndOrder", Fremd, 0, 0, 0, "", "#plNr# > 5", "#psBezeichnung# DESC",
       true,
       "SELECT " + C +
           " FROM tSteuerschluesselForeign WHERE tSteuerschluesselForeign.StSchF_Nr > 5"
           " ORDER BY tSteuerschluesselForeign.StSchF_Bezeichnung DESC"},
      {"Relation", Fremd, 1, 1, 1, "KR1", "", "", true, relation(S, "1") + ByTypeAndNumber},
      {"RelationWithoutChartNegativeChartId", Fremd, 1, 2, -3, "", "", "", true,
       relation(S0, "-3") + ByTypeAndNumber},
      {"RelationFilterAddedAndSortedByTableColumns", Fremd, 1, 1, 1, "KR1",
       "#plSachverhalt13b_ui# = -1", "#peSystem#", true,
       relation(S, "1") + " AND (tSteuerschluesselForeign.dlSachverhalt13b = -1) ORDER BY "
                          "tSteuerschluesselForeign.StSchF_System"},
      {"NoRelation", Fremd, 2, 1, 1, "KR1", "", "", true,
       noRelation(S, "1") + " ORDER BY pbySteuerart, plNr"},
      {"NoRelationFilterMeetsTheLastSelect", Fremd, 2, 1, 1, "KR1", "#plNr# < 5", "#psBezeichnung#",
       true, noRelation(S, "1") + " AND (plNr < 5) ORDER BY psBezeichnung"},
      {"NoRelationFilterReplacesTheLastCondition", Fremd, 2, 1, 1, "KR1", "#plNr# = 4", "", false,
       "SELECT DISTINCT " + C + ", 0 as pbyZuordExist FROM " + Unmapped + " WHERE " + S +
           " AND tsteuerschluesselrelation.Rel_ID Is Null UNION SELECT DISTINCT " + C +
           ", 0 as pbyZuordExist FROM " + J + " WHERE plNr = 4 ORDER BY pbySteuerart, plNr"},
      {"ChartList", Fremd, 3, 1, 7, "KR9", "", "", true, chartList(1) + " ORDER BY StSchF_KR"},
      {"ChartListFilterGoesToHaving", Fremd, 3, 2, 0, "", "#psKontenrahmen# <> 'KR2'", "", true,
       chartList(2) + " HAVING tSteuerschluesselForeign.StSchF_KR <> 'KR2' ORDER BY StSchF_KR"},
      {"KeyListWithoutChartId", Fremd, 4, 1, 0, "KR1", "", "", true,
       "SELECT " + C + " FROM tSteuerschluesselForeign WHERE " + S + ByTypeAndNumber},
      {"KeyListOfAChartIdListsOwnMappedOrUnmapped", Fremd, 4, 1, 2, "KR1", "", "", true,
       "SELECT " + C + " FROM tSteuerschluesselForeign WHERE " + S + ownOrUnmapped("2") +
           ByTypeAndNumber},
      {"KeyListWithFilter", Fremd, 4, 2, 1, "", "#pbySteuerart# = 2", "", true,
       "SELECT " + C + " FROM tSteuerschluesselForeign WHERE " + S0 + ownOrUnmapped("1") +
           " AND (tSteuerschluesselForeign.StSchF_Art = 2)" + ByTypeAndNumber},
      {"List", Fremd, 5, 1, 1, "KR1", "", "", true, list(S, "1") + " ORDER BY pbySteuerart, plNr"},
      {"ListSortsByOutputName", Fremd, 5, 1, 1, "KR1", "#psBezeichnung# LIKE 'V%'", "#plNr# DESC",
       true, list(S, "1") + " AND (psBezeichnung LIKE 'V%') ORDER BY plNr DESC"},
      {"ListChartWithQuotesCommentsAndGoIsData", Fremd, 5, 1, 1, quoted, "", "", true,
       list(SQ, "1") + " ORDER BY pbySteuerart, plNr"},
      {"OtherModeIsTheKeyList", Fremd, 7, 1, 0, "KR1", "", "", true,
       "SELECT " + C + " FROM tSteuerschluesselForeign WHERE " + S + ByTypeAndNumber},
      {"OtherModeWithChartId", Fremd, -1, 1, 1, quoted, "", "", true,
       "SELECT " + C + " FROM tSteuerschluesselForeign WHERE " + SQ + ownOrUnmapped("1") +
           ByTypeAndNumber},
      // OIStSchlZuordClass
      {"EveryMappingWithoutChartId", Zuord, 0, 1, 0, "KR1", "", "", true, Z},
      {"MappingsOfChartForeignChartAndSystem", Zuord, 0, 1, 1, "KR1", "", "", true,
       Z +
           " WHERE tSteuerschluessel.Kr_Id = 1 AND tSteuerschluesselForeign.StSchF_KR = 'KR1'"
           " AND tSteuerschluesselForeign.StSchF_System = 1" +
           ZOrder},
      {"MappingsToKeysWithoutChartOfAnySystem", Zuord, 0, 0, 1, "", "", "", true,
       Z + " WHERE tSteuerschluessel.Kr_Id = 1" + ZNoChart + ZOrder},
      {"MappingsToKeysWithoutChartOfOneSystem", Zuord, 1, 2, -2, "", "", "", true,
       Z + " WHERE tSteuerschluessel.Kr_Id = -2" + ZNoChart +
           " AND tSteuerschluesselForeign.StSchF_System = 2" + ZOrder},
      {"MappingChartWithQuotesCommentsAndGoIsData", Zuord, 0, 0, 1, quoted, "", "", true,
       Z +
           " WHERE tSteuerschluessel.Kr_Id = 1 AND tSteuerschluesselForeign.StSchF_KR = "
           "'O''Neil''; -- GO'" +
           ZOrder},
      {"MappingFilterAndOrderByTypeTexts", Zuord, 0, 1, 1, "KR1",
       "#psForeignArt# = 2 AND #plForeignSachverhalt13b_ui# = 0",
       "#psTalvexArt#, #plForeignNr# DESC", true,
       Z + " WHERE tSteuerschluessel.Kr_Id = 1 AND tSteuerschluesselForeign.StSchF_KR = 'KR1'"
           " AND tSteuerschluesselForeign.StSchF_System = 1 AND "
           "(tSteuerschluesselForeign.StSchF_Art = 2"
           " AND tSteuerschluesselForeign.dlSachverhalt13b = 0)"
           " ORDER BY tSteuerschluessel.StSchl_Art, tSteuerschluesselForeign.StSchF_Nr DESC"},
      {"MappingFilterWithoutChartId", Zuord, 0, 0, 0, "", "#plTalvexKrID# = 2 OR #plID# = 3", "",
       false, Z + " WHERE tSteuerschluessel.Kr_Id = 2 OR tSteuerschluesselRelation.Rel_ID = 3"},
  };
}

class ForeignStatements : public ForeignTest, public ::testing::WithParamInterface<Case> {};

template <class O>
std::string composed(O& o, const Case& c, service_doubles::ScriptedRecordSet& rs) {
  o.wsKontenrahmen = c.chart;
  o.weSystem = c.system;
  o.wlKr_ID = c.kr;
  o.weModus = c.modus;
  if (!c.filter.empty() || !c.filterAdd) o.setFilter(c.filter, c.filterAdd);
  if (!c.order.empty()) o.setOrder(c.order);
  o.openSet();
  return rs.log.last("glOpen").args[0].stringValue();
}

TEST_P(ForeignStatements, AreComposedExactly) {
  const Case& c = GetParam();
  if (c.cls == Fremd) {
    auto o = fremd();
    EXPECT_EQ(composed(*o, c, rs()), c.expected);
  } else {
    auto o = zuord();
    EXPECT_EQ(composed(*o, c, rs()), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ForeignStatements, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

TEST_F(ForeignTest, RelationStatementWrittenOut) {
  auto o = fremd();
  o->weModus = eStSchlFModus_RELATION;
  o->weSystem = 1;
  o->wsKontenrahmen = "KR1";
  o->wlKr_ID = 1;
  o->openSet();
  EXPECT_EQ(o->statement(),
            "SELECT tSteuerschluesselForeign.StSchF_ID AS plID, tSteuerschluesselForeign.StSchF_KR "
            "AS psKontenrahmen, "
            "tSteuerschluesselForeign.StSchF_Art AS pbySteuerart, "
            "tSteuerschluesselForeign.StSchF_Nr AS plNr, "
            "tSteuerschluesselForeign.StSchF_Bezeichnung AS psBezeichnung, "
            "tSteuerschluesselForeign.StSchF_System AS "
            "peSystem, tSteuerschluesselForeign.dlSachverhalt13b AS plSachverhalt13b, 1 AS "
            "pbyZuordExist FROM "
            "tSteuerschluessel RIGHT JOIN (tSteuerschluesselForeign LEFT JOIN "
            "tSteuerschluesselRelation ON "
            "tSteuerschluesselForeign.StSchF_ID = tsteuerschluesselrelation.Rel_ForeignID) ON "
            "tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID WHERE "
            "tSteuerschluesselForeign.StSchF_System = 1 AND (tSteuerschluesselForeign.StSchF_KR = "
            "'KR1') AND "
            "tSteuerschluessel.Kr_Id = 1 AND tsteuerschluesselrelation.Rel_ID Is Not Null ORDER BY "
            "tSteuerschluesselForeign.StSchF_Art, tSteuerschluesselForeign.StSchF_Nr");
}

TEST_F(ForeignTest, MappingStatementWrittenOut) {
  auto o = zuord();
  o->wlKr_ID = 1;
  o->weSystem = 2;
  o->openSet();
  EXPECT_EQ(
      o->statement(),
      "SELECT tSteuerschluesselRelation.Rel_ID AS plID, tSteuerschluesselRelation.Rel_TalvexID AS "
      "plTalvexID, "
      "tSteuerschluesselRelation.Rel_ForeignID AS plForeignID, tSteuerschluessel.Kr_Id AS "
      "plTalvexKrID, "
      "tSteuerschluessel.StSchl_Art AS pbyTalvexArt, tSteuerschluessel.StSchl_Nr AS plTalvexNr, "
      "tSteuerschluessel.StSchl_Bezeichnung AS psTalvexBezeichnung, "
      "tSteuerschluesselForeign.StSchF_KR AS "
      "psForeignKontenrahmen, tSteuerschluesselForeign.StSchF_Art AS pbyForeignArt, "
      "tSteuerschluesselForeign.StSchF_Nr AS plForeignNr, "
      "tSteuerschluesselForeign.StSchF_Bezeichnung AS "
      "psForeignBezeichnung, tSteuerschluesselForeign.StSchF_System AS peForeignSystem, "
      "tSteuerschluesselForeign.dlSachverhalt13b AS plForeignSachverhalt13b FROM tSteuerschluessel "
      "INNER JOIN "
      "(tSteuerschluesselForeign INNER JOIN tSteuerschluesselRelation ON "
      "tSteuerschluesselForeign.StSchF_ID = "
      "tSteuerschluesselRelation.Rel_ForeignID) ON tSteuerschluessel.StSchl_Id = "
      "tSteuerschluesselRelation.Rel_TalvexID WHERE tSteuerschluessel.Kr_Id = 1 AND "
      "(tSteuerschluesselForeign.StSchF_KR = '' OR tSteuerschluesselForeign.StSchF_KR IS Null)  "
      "AND "
      "tSteuerschluesselForeign.StSchF_System = 2 ORDER BY tSteuerschluessel.StSchl_Art, "
      "tSteuerschluessel.StSchl_Nr, tSteuerschluesselForeign.StSchF_Art, "
      "tSteuerschluesselForeign.StSchF_Nr");
}

}  // namespace
}  // namespace taxkeydata::test
