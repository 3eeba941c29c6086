// The statement: conditions, both assembly forms, name markers, one-shot filters and orders, and
// the dialect helpers from the settings array.
#include "sample_class.h"

namespace sample {
namespace {

constexpr const char* kBase =
    "Select S.Id AS plID, S.Name AS psName, S.Nr AS plNumber FROM Sample S";

struct ConditionCase {
  int32_t wlNumber;  // 0: the class has no condition of its own
  std::string filter;
  bool filterAdd;
  std::string expected;  // the statement after kBase, before the order
};

class Conditions : public SampleTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, CombineTheClassConditionWithTheFilter) {
  const ConditionCase& c = GetParam();
  auto o = make();
  o->wlNumber = c.wlNumber;
  o->setFilter(c.filter, c.filterAdd);
  o->openSet();
  EXPECT_EQ(o->statement(), kBase + c.expected + " ORDER BY S.Name");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Conditions,
    ::testing::Values(ConditionCase{0, "", true, ""}, ConditionCase{0, "", false, ""},
                      ConditionCase{4, "", true, " WHERE S.Nr = 4"},
                      ConditionCase{4, "", false,
                                    ""},  // an empty filter without add drops the own condition
                      ConditionCase{4, "#psName#='a'", true, " WHERE S.Nr = 4 AND (S.Name='a')"},
                      ConditionCase{4, "#psName#='a'", false, " WHERE S.Name='a'"},
                      ConditionCase{0, "#Name#='a'", true, " WHERE S.Name='a'"}));

TEST_F(SampleTest, FilterAndOrderAreConsumedByOneComposition) {
  auto o = make();
  o->setFilter("#plNumber# > 2", true);
  o->setOrder("#psName# DESC");
  o->openSet();
  EXPECT_EQ(o->statement(), std::string(kBase) + " WHERE S.Nr > 2 ORDER BY S.Name DESC");
  o->openSet();
  EXPECT_EQ(o->statement(), std::string(kBase) + " ORDER BY S.Name");
}

TEST_F(SampleTest, OnlyTheLastOfTwoFiltersApplies) {
  auto o = make();
  o->setFilter("#plNumber# = 1", true);
  o->setFilter("#plNumber# = 2", true);
  o->openSet();
  EXPECT_EQ(o->statement(), std::string(kBase) + " WHERE S.Nr = 2 ORDER BY S.Name");
}

TEST_F(SampleTest, AnEmptyFilterKeepsTheEarlierOneButTakesTheAddFlag) {
  auto o = make();
  o->wlNumber = 4;
  o->setFilter("#plNumber# = 1", true);
  o->setFilter("", false);
  o->openSet();
  EXPECT_EQ(o->statement(), std::string(kBase) + " WHERE S.Nr = 1 ORDER BY S.Name");
}

TEST_F(SampleTest, FilterIsHandedBackTranslated) {
  auto o = make();
  std::string filter = "#psName# LIKE 'A%' OR #plNumber#=1";
  bool add = true;
  o->gSetFilter(filter, add);
  EXPECT_EQ(filter, "S.Name LIKE 'A%' OR S.Nr=1");
  std::string order = "#plNumber#";
  o->gSetOrder(order);
  EXPECT_EQ(order, "S.Nr");
}

TEST_F(SampleTest, VerticalTabMarkersLeaveLoneHashSignsAlone) {
  auto o = make();
  o->setFilter("\v#psName\v# = '#plNumber#' AND x = '#'", true);
  o->openSet();
  EXPECT_EQ(o->statement(),
            std::string(kBase) + " WHERE S.Name = '#plNumber#' AND x = '#' ORDER BY S.Name");
}

TEST_F(SampleTest, UnpairedMarkerStaysInTheText) {
  auto o = make();
  std::string filter = "#psName# = 'a' AND #rest";
  bool add = true;
  o->gSetFilter(filter, add);
  EXPECT_EQ(filter, "S.Name = 'a' AND #rest");
}

TEST_F(SampleTest, GroupedFormPutsTheFilterAfterHaving) {
  auto o = make(newerTraits());
  std::string groupFilter = "#plNumber# > 0";
  bool add = false;
  o->gSetFilterForGroupBy(groupFilter, add);
  o->wsGroupBy = "S.Name";
  o->wlNumber = 4;
  o->setFilter("#psName# <> ''", true);
  o->openSet();
  EXPECT_EQ(o->statement(),
            "SELECT S.Id AS plID, S.Name AS psName, S.Nr AS plNumber FROM Sample S WHERE S.Nr > 0 "
            "GROUP BY S.Name "
            "HAVING S.Nr = 4 AND (S.Name <> '') ORDER BY S.Name");
  // The group filter stays, the grouping is emptied; without grouping it never shows.
  o->wsGroupBy.clear();
  o->openSet();
  EXPECT_EQ(o->statement(),
            "SELECT S.Id AS plID, S.Name AS psName, S.Nr AS plNumber FROM Sample S WHERE S.Nr = 4 "
            "ORDER BY S.Name");
  o->wsGroupBy = "S.Name";
  o->openSet();
  EXPECT_EQ(o->statement(),
            "SELECT S.Id AS plID, S.Name AS psName, S.Nr AS plNumber FROM Sample S WHERE S.Nr > 0 "
            "GROUP BY S.Name HAVING S.Nr = 4 ORDER BY S.Name");
}

TEST_F(SampleTest, AFailedOpenLeavesNoConditionForTheNextComposition) {
  auto o = make();
  o->wlNumber = 4;
  rs().log.failOn("glOpen", com::Error(-2147217900, "tsql", "Syntaxfehler"));
  errorOf([&] { o->openSet(); });  // the set never opened, so no close empties its parts
  o->wlNumber = 0;                 // composes no condition of its own
  o->openSet();
  EXPECT_EQ(o->statement(), std::string(kBase) + " ORDER BY S.Name");
}

TEST_F(SampleTest, StatementEndIsAppended) {
  ClassTraits t = olderTraits();
  t.statementEnd = ";";
  auto o = make(t);
  o->openSet();
  EXPECT_EQ(o->statement(), std::string(kBase) + " ORDER BY S.Name;");
}

TEST_F(SampleTest, UnknownMarkedNameRaises50099AndLeavesTheFilter) {
  auto o = make();
  o->setFilter("#psName# = 'a'", true);
  std::string filter = "#plNumber# = 1 AND #Unknown# = 2";
  bool add = true;
  com::Error e = errorOf([&] { o->gSetFilter(filter, add); });
  EXPECT_EQ(e.number(), 50099);
  EXPECT_EQ(e.description(), "unbekannte Property [Unknown]");
  EXPECT_EQ(e.source(),
            stamp() +
                "sampledata\r\nOISampleClass.msRemapProperty\r\nOISampleClass.msRemapProperties"
                "\r\nOISampleClass.gSetFilter");
  EXPECT_EQ(filter, "#plNumber# = 1 AND #Unknown# = 2");
  o->openSet();
  EXPECT_EQ(o->statement(), std::string(kBase) + " WHERE S.Name = 'a' ORDER BY S.Name");
}

TEST_F(SampleTest, AFilterThatFailsToTranslateKeepsTheClassConditionAndTheGroupFilter) {
  auto o = make(newerTraits());
  o->wlNumber = 4;
  o->wsGroupBy = "S.Name";
  std::string group = "#plNumber# > 0";
  bool add = true;
  o->gSetFilterForGroupBy(group, add);
  std::string filter = "#Unknown# = 2";
  add = false;  // would drop the class's own condition, had the filter translated
  EXPECT_EQ(errorOf([&] { o->gSetFilter(filter, add); }).number(), 50099);
  std::string badGroup = "#Unknown# = 3";
  EXPECT_EQ(errorOf([&] { o->gSetFilterForGroupBy(badGroup, add); }).number(), 50099);
  o->openSet();
  EXPECT_EQ(o->statement(),
            std::string("SELECT S.Id AS plID, S.Name AS psName, S.Nr AS plNumber FROM Sample S") +
                " WHERE S.Nr > 0 GROUP BY S.Name HAVING S.Nr = 4 ORDER BY S.Name");
}

TEST_F(SampleTest, UnknownNameInAnOrderOrAGroupFilterRaises50099) {
  auto o = make(newerTraits());
  std::string order = "#Nope#";
  com::Error e = errorOf([&] { o->gSetOrder(order); });
  EXPECT_EQ(e.number(), 50099);
  EXPECT_EQ(
      e.source(),
      stamp() +
          "sampledata\r\nsampledata.OISampleClass.msRemapProperty"
          "\r\nsampledata.OISampleClass.msRemapProperties\r\nsampledata.OISampleClass.gSetOrder");
  bool add = true;
  e = errorOf([&] { o->gSetFilterForGroupBy(order, add); });
  EXPECT_EQ(e.description(), "unbekannte Property [Nope]");
  EXPECT_TRUE(e.source().ends_with("\r\nsampledata.OISampleClass.gSetFilterForGroupBy"));
}

TEST_F(SampleTest, DateLiteralsFollowTheSettingsArray) {
  auto o = make();
  double day = com::dateSerial(2021, 7, 1) + com::timeSerial(13, 5, 0);
  EXPECT_EQ(o->gvntConvertDate(day, true).stringValue(), "20210701 13:05:00");
  EXPECT_EQ(o->gvntConvertDate(day, false).stringValue(), "'20210701 13:05:00'");
  EXPECT_TRUE(o->gvntConvertDate(0, true).isNull());
  EXPECT_TRUE(o->gvntConvertDate(0, false).isNull());
}

TEST_F(SampleTest, LikeHelpersAndDateLimitsComeFromTheSettingsArray) {
  services.recordSets.setup([](service_doubles::ScriptedRecordSet& r) {
    r.setDbInfo(Variant(com::Array::of({Variant(), Variant("01.01.1900"), Variant::date(2958465),
                                        Variant("dd.mm.yyyy"), Variant("#"), Variant("?"),
                                        Variant("*"), Variant("*["), Variant("]*")})));
  });
  auto o = make();
  EXPECT_EQ(o->gsLikeOperator(1), "?");
  EXPECT_EQ(o->gsLikeOperator(0), "*");
  EXPECT_EQ(o->gsLikeOperator(2), "*");
  EXPECT_EQ(o->gsConvertForLike("ab'c"), "*[ab'c]*");
  EXPECT_EQ(o->pdtMinDate(), com::dateSerial(1900, 1, 1));
  EXPECT_EQ(o->pdtMaxDate(), 2958465);
  EXPECT_EQ(o->gvntConvertDate(com::dateSerial(2021, 7, 1), false).stringValue(), "#01.07.2021#");
}

}  // namespace
}  // namespace sample
