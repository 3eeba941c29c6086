// OIStSchlFremdClass and OIStSchlZuordClass from taxkeydata.so on the demo database with the rows
// of foreign_fixtures.sql, through the real record-set service.
// Foreign key ids: system 1 chart KR1 1 to 9 (output 1 to 4, input 5 to 9; 4 has the
// reverse-charge case -2, 9 the case -1), chart KR2 10 to 13, system 2 without chart 14 to 18,
// system 3 key 19 with a chart of quote, comment, semicolon and GO. Chart 1 maps KR1 1, 2, 3, 6,
// 7, 9, and 5 twice (own input keys 9 and 19); chart 2 maps KR1 1 and 4; KR1 8 is not mapped.
// Of chart KR2, chart 2 maps 10 and 12; 11 is mapped only to an own key that is gone, 13 not at
// all. Own key ids of chart 1: 1 (output 2), 2 (3), 3 (10), 4 (11), 5 (46), 8 (input 8), 9 (9), 10
// (19), 11 (94).
#include <gtest/gtest.h>

#include "com/convert.h"
#include "com/members.h"
#include "com/registry.h"
#include "rowsetcore/oiinterface.h"
#include "session/testing.h"
#include "taxkeydata/oistschlfremdclass.h"
#include "taxkeydata/oistschlzuordclass.h"
#include "test_support/error_of.h"
#include "tsql/database.h"

namespace taxkeydata::test {
namespace {

using com::Variant;
using test_support::errorOf;
using V = std::vector<int32_t>;
using Texts = std::vector<std::string>;

const int32_t kNotAvailable = static_cast<int32_t>(0x80040240);
const std::string kQuotedChart = "K'R; --\nGO";

class ForeignOnDemo : public ::testing::Test {
 protected:
  static std::shared_ptr<tsql::Database> shared;

  static void SetUpTestSuite() {
    shared = session::testing::demoDatabaseWith(TAXKEYDATA_TEST_FIXTURES);
  }
  static void TearDownTestSuite() { shared.reset(); }

  void SetUp() override {
    session::reset();
    session::useDatabase(shared);
    session::setBlockSize(3);  // walks cross blocks
  }
  void TearDown() override { session::reset(); }

  static rowsetcore::OIInterfaceClass& oi(const com::ObjectPtr& o) {
    return *com::query<rowsetcore::OIInterfaceClass>(o);
  }
  static void let(const com::ObjectPtr& o, const char* name, Variant v) {
    com::letProperty(*o, name, v);
  }
  static Variant get(const com::ObjectPtr& o, const char* name) {
    return com::getProperty(*o, name);
  }
  static void open(const com::ObjectPtr& o) {
    bool read = true;
    oi(o).gOpenSet(read);
  }
  static void next(const com::ObjectPtr& o) {
    int32_t action = rowsetcore::action::Next;
    bool read = true;
    oi(o).gMove(action, read);
  }
  // Opens the set and walks it: the value of `name` on every row.
  static Texts walk(const com::ObjectPtr& o, const char* name) {
    open(o);
    Texts out;
    for (; !oi(o).pbEOF(); next(o)) out.push_back(com::toString(get(o, name)));
    return out;
  }
  static V ids(const com::ObjectPtr& o) {
    V out;
    for (const auto& t : walk(o, "plID")) out.push_back(std::stoi(t));
    return out;
  }
  static std::string statement(const com::ObjectPtr& o) {
    return std::dynamic_pointer_cast<dataobjects::DataObject>(o)->statement();
  }

  com::ObjectPtr foreignKeys(int32_t mode, int32_t system, const std::string& chart, int32_t kr) {
    com::ObjectPtr o = com::createObject(kStSchlFremdProgId);
    let(o, "weModus", Variant(mode));
    let(o, "weSystem", Variant(system));
    let(o, "wsKontenrahmen", Variant(chart));
    let(o, "wlKr_ID", Variant(kr));
    return o;
  }
  com::ObjectPtr mappings(int32_t kr, const std::string& chart, int32_t system) {
    com::ObjectPtr o = com::createObject(kStSchlZuordClsid);
    let(o, "wlKr_ID", Variant(kr));
    let(o, "wsKontenrahmen", Variant(chart));
    let(o, "weSystem", Variant(system));
    return o;
  }
  // Every row of a table, as text, for comparing before and after.
  static std::vector<std::vector<tsql::Value>> table(const std::string& name,
                                                     const std::string& key) {
    return shared->execute("SELECT * FROM " + name + " ORDER BY " + key).at(0).rows;
  }
};

std::shared_ptr<tsql::Database> ForeignOnDemo::shared;

TEST_F(ForeignOnDemo, WhichModeListsWhichKeyHowOftenAndMarkedHow) {
  struct Case {
    int32_t mode, kr;
    V ids;
    Texts flags;  // empty: the mode has no flag
  };
  const std::vector<Case> cases = {
      {eStSchlFModus_RELATION,
       1,
       {1, 2, 3, 5, 5, 6, 7, 9},
       {"1", "1", "1", "1", "1", "1", "1", "1"}},
      {eStSchlFModus_RELATION, 2, {1, 4}, {"1", "1"}},
      {eStSchlFModus_NORELATION, 1, {4, 8}, {"0", "0"}},
      {eStSchlFModus_NORELATION, 2, {2, 3, 5, 6, 7, 8, 9}, {"0", "0", "0", "0", "0", "0", "0"}},
      {eStSchlFModus_LISTE,
       1,
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       {"1", "1", "1", "0", "1", "1", "1", "0", "1"}},
      {eStSchlFModus_LISTE,
       2,
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       {"1", "0", "0", "1", "0", "0", "0", "0", "0"}},
      {eStSchlFModus_STLISTE, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
      // mapped to own keys of the chart, or not at all; each key once
      {eStSchlFModus_STLISTE, 1, {1, 2, 3, 5, 6, 7, 8, 9}, {}},
      {eStSchlFModus_STLISTE, 2, {1, 4, 8}, {}},
      {7, 2, {1, 4, 8}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " chart " + std::to_string(c.kr));
    EXPECT_EQ(ids(foreignKeys(c.mode, 1, "KR1", c.kr)), c.ids);
    com::ObjectPtr o = foreignKeys(c.mode, 1, "KR1", c.kr);
    if (c.flags.empty()) {
      open(o);
      EXPECT_EQ(errorOf([&] { get(o, "pbyZuordExist"); }).number(), kNotAvailable);
    } else {
      EXPECT_EQ(walk(o, "pbyZuordExist"), c.flags);
    }
  }
}

TEST_F(ForeignOnDemo, AKeyMappedOnlyToAnOwnKeyThatIsGoneCountsAsUnmapped) {
  com::ObjectPtr o = foreignKeys(eStSchlFModus_LISTE, 1, "KR2", 2);
  EXPECT_EQ(ids(o), (V{10, 11, 12, 13}));
  EXPECT_EQ(walk(o, "pbyZuordExist"), (Texts{"1", "0", "1", "0"}));
  EXPECT_EQ(ids(foreignKeys(eStSchlFModus_NORELATION, 1, "KR2", 2)), (V{11, 13}));
  EXPECT_EQ(ids(foreignKeys(eStSchlFModus_NORELATION, 1, "KR2", 1)), (V{10, 11, 12, 13}));
  EXPECT_EQ(ids(foreignKeys(eStSchlFModus_STLISTE, 1, "KR2", 1)), (V{11, 13}));
  EXPECT_EQ(ids(foreignKeys(eStSchlFModus_STLISTE, 1, "KR2", 2)), (V{10, 11, 12, 13}));
}

TEST_F(ForeignOnDemo, TheDefaultModeListsEveryKeyAndAnEmptyChartTheKeysWithoutChart) {
  EXPECT_EQ(ids(foreignKeys(eStSchlFModus_DEFAULT, 1, "KR1", 1)).size(), 19u);
  com::ObjectPtr o = foreignKeys(eStSchlFModus_LISTE, 2, "", 1);
  EXPECT_EQ(ids(o), (V{14, 15, 16, 17, 18}));
  EXPECT_EQ(walk(o, "pbyZuordExist"), (Texts{"1", "1", "0", "1", "0"}));
}

TEST_F(ForeignOnDemo, TheChartListNamesEachChartOnceAndReadsOneAsKey) {
  com::ObjectPtr o = foreignKeys(eStSchlFModus_KRLISTE, 1, "", 0);
  EXPECT_EQ(walk(o, "psKontenrahmen"), (Texts{"KR1", "KR2"}));
  open(o);
  EXPECT_EQ(get(o, "plID").longValue(), 1);
  EXPECT_EQ(errorOf([&] { get(o, "pbyZuordExist"); }).number(), kNotAvailable);
  EXPECT_TRUE(walk(foreignKeys(eStSchlFModus_KRLISTE, 2, "", 0), "psKontenrahmen").empty());
}

TEST_F(ForeignOnDemo, QuotesCommentsSemicolonsAndGoInTheChartStayData) {
  com::ObjectPtr o = foreignKeys(eStSchlFModus_STLISTE, 3, kQuotedChart, 0);
  EXPECT_EQ(ids(o), (V{19}));
  EXPECT_EQ(statement(o),
            "SELECT tSteuerschluesselForeign.StSchF_ID AS plID, tSteuerschluesselForeign.StSchF_KR "
            "AS psKontenrahmen, "
            "tSteuerschluesselForeign.StSchF_Art AS pbySteuerart, "
            "tSteuerschluesselForeign.StSchF_Nr AS plNr, "
            "tSteuerschluesselForeign.StSchF_Bezeichnung AS psBezeichnung, "
            "tSteuerschluesselForeign.StSchF_System AS "
            "peSystem, tSteuerschluesselForeign.dlSachverhalt13b AS plSachverhalt13b FROM "
            "tSteuerschluesselForeign "
            "WHERE tSteuerschluesselForeign.StSchF_System = 3 AND "
            "(tSteuerschluesselForeign.StSchF_KR = 'K''R; --\nGO') "
            "ORDER BY tSteuerschluesselForeign.StSchF_Art, tSteuerschluesselForeign.StSchF_Nr");
  open(o);
  EXPECT_EQ(get(o, "psKontenrahmen").stringValue(), kQuotedChart);
  EXPECT_EQ(walk(foreignKeys(eStSchlFModus_LISTE, 3, kQuotedChart, 1), "pbyZuordExist"),
            (Texts{"1"}));
  EXPECT_EQ(walk(foreignKeys(eStSchlFModus_NORELATION, 3, kQuotedChart, 2), "plID"), (Texts{"19"}));
  com::ObjectPtr m = mappings(1, kQuotedChart, 3);
  EXPECT_EQ(walk(m, "plForeignNr"), (Texts{"1"}));
  EXPECT_NE(statement(m).find(" AND tSteuerschluesselForeign.StSchF_KR = 'K''R; --\nGO' AND "),
            std::string::npos);
  // A chart that tries to widen the condition names no chart.
  for (std::string chart :
       {"KR1') OR (1=1", "x' OR '1'='1", "KR1'; DELETE FROM tSteuerschluesselForeign; --"}) {
    EXPECT_TRUE(ids(foreignKeys(eStSchlFModus_STLISTE, 1, chart, 0)).empty()) << chart;
    EXPECT_TRUE(ids(foreignKeys(eStSchlFModus_LISTE, 1, chart, 1)).empty()) << chart;
    EXPECT_TRUE(ids(mappings(1, chart, 1)).empty()) << chart;
  }
  EXPECT_EQ(table("tSteuerschluesselForeign", "StSchF_ID").size(), 19u);
}

TEST_F(ForeignOnDemo, EditingIsRefusedInTheListingModesAndLeavesTheTable) {
  const auto before = table("tSteuerschluesselForeign", "StSchF_ID");
  for (int32_t mode : std::vector<int32_t>{eStSchlFModus_RELATION, eStSchlFModus_NORELATION,
                                           eStSchlFModus_KRLISTE, eStSchlFModus_LISTE, 7}) {
    com::ObjectPtr o = foreignKeys(mode, 1, "KR1", 1);
    open(o);
    let(o, "plNr", Variant(int32_t(55)));
    EXPECT_EQ(errorOf([&] { oi(o).gNew(); }).number(), kNotAvailable) << mode;
    EXPECT_EQ(errorOf([&] { oi(o).gEdit(); }).number(), kNotAvailable) << mode;
    EXPECT_EQ(errorOf([&] { oi(o).gDelete(); }).number(), kNotAvailable) << mode;
  }
  EXPECT_EQ(table("tSteuerschluesselForeign", "StSchF_ID"), before);
}

TEST_F(ForeignOnDemo, AForeignKeyIsCreatedChangedAndDeletedInTheKeyListMode) {
  const auto before = table("tSteuerschluesselForeign", "StSchF_ID");
  com::ObjectPtr o = foreignKeys(eStSchlFModus_STLISTE, 1, "KR2", 1);
  let(o, "weSystem", Variant(int32_t(4)));  // a system without keys: an empty set
  open(o);
  let(o, "psKontenrahmen", Variant("KR4"));
  let(o, "pbySteuerart", Variant(uint8_t(2)));
  let(o, "plNr", Variant(int32_t(40)));
  let(o, "psBezeichnung", Variant("VSt 10 %"));
  let(o, "peSystem", Variant(int32_t(4)));
  let(o, "plSachverhalt13b", Variant(int32_t(-1)));
  oi(o).gNew();
  const int32_t id = get(o, "plID").longValue();
  EXPECT_EQ(id, 20);
  let(o, "wsKontenrahmen", Variant("KR4"));
  EXPECT_EQ(walk(o, "psBezeichnung"), (Texts{"VSt 10 %"}));  // unmapped: listed for every chart id
  open(o);
  let(o, "psBezeichnung", Variant("VSt 10 % neu"));
  oi(o).gEdit();
  EXPECT_EQ(walk(o, "psBezeichnung"), (Texts{"VSt 10 % neu"}));
  open(o);
  oi(o).gDelete();
  EXPECT_EQ(table("tSteuerschluesselForeign", "StSchF_ID"), before);
}

TEST_F(ForeignOnDemo, TheMappingsOfAChartForAForeignChartAndSystem) {
  com::ObjectPtr m = mappings(1, "KR1", 1);
  EXPECT_EQ(walk(m, "plTalvexNr"), (Texts{"2", "3", "10", "8", "9", "19", "19", "94"}));
  EXPECT_EQ(walk(m, "plForeignNr"), (Texts{"2", "1", "3", "6", "5", "5", "7", "9"}));
  open(m);
  EXPECT_EQ(get(m, "psForeignSystem").stringValue(), "Fremdsystem 1");
  EXPECT_EQ(get(m, "psTalvexArt").stringValue(), "Umsatzsteuer");
  EXPECT_EQ(walk(mappings(1, "", 0), "plForeignNr"), (Texts{"101", "100", "200"}));
  EXPECT_EQ(walk(mappings(2, "KR1", 0), "plForeignNr"), (Texts{"1", "4"}));
  // Without chart id: every mapping, but the one whose own key is gone.
  EXPECT_EQ(ids(mappings(0, "KR9", 7)).size(), 16u);
}

TEST_F(ForeignOnDemo, TheFindsTellTheReverseChargeCasesApart) {
  com::ObjectPtr m = mappings(1, "KR1", 1);
  open(m);
  auto& z = *std::dynamic_pointer_cast<OIStSchlZuordClass>(m);
  z.gFindForeignStSchl(9, 2);  // key 9 has the case -1
  EXPECT_FALSE(oi(m).pbMatch());
  EXPECT_EQ(z.plTalvexID, 0);
  z.gFindForeignStSchl2(9, 2, -1);
  EXPECT_TRUE(oi(m).pbMatch());
  EXPECT_EQ(z.plTalvexNr, 94);
  std::vector<Variant> args = {Variant(int32_t(5)), Variant(uint8_t(2))};
  com::call(*m, "gFindForeignStSchl", args);  // late bound, as a script calls it
  EXPECT_TRUE(oi(m).pbMatch());
  EXPECT_EQ(z.plTalvexNr, 19);  // the last of the two mappings of key 5
  std::string ui = "plForeignSachverhalt13b_ui";
  EXPECT_EQ(oi(m).pvProperty(ui).longValue(), 0);
}

TEST_F(ForeignOnDemo, AMappingIsCreatedChangedAndDeletedAlsoInReadOnlyMode) {
  const auto before = table("tSteuerschluesselRelation", "Rel_ID");
  com::ObjectPtr m = mappings(-1, "", 0);  // no own chart -1: an empty set
  EXPECT_EQ(get(m, "weModus").longValue(), eStSchlZModus_READONLY);
  open(m);
  EXPECT_TRUE(oi(m).pbNoRecord());
  let(m, "plTalvexID", Variant(int32_t(4)));   // own output key 11 of chart 1
  let(m, "plForeignID", Variant(int32_t(8)));  // KR1 key 8, unmapped so far
  let(m, "plTalvexNr", Variant(int32_t(777)));
  oi(m).gNew();
  const int32_t rel = get(m, "plID").longValue();
  EXPECT_GT(rel, before.back().at(0).i);  // the row read below is the one it names
  EXPECT_EQ(get(m, "plTalvexNr").longValue(),
            777);  // joined values stay until the set is read again
  const auto row =
      shared
          ->execute(
              "SELECT Rel_TalvexID, Rel_ForeignID FROM tSteuerschluesselRelation WHERE Rel_ID = " +
              std::to_string(rel))
          .at(0)
          .rows;
  EXPECT_EQ(
      row,
      (std::vector<std::vector<tsql::Value>>{{tsql::Value::integer(4), tsql::Value::integer(8)}}));
  EXPECT_EQ(walk(foreignKeys(eStSchlFModus_LISTE, 1, "KR1", 1), "pbyZuordExist").at(7), "1");

  com::ObjectPtr list = mappings(1, "KR1", 1);
  open(list);
  auto& z = *std::dynamic_pointer_cast<OIStSchlZuordClass>(list);
  z.gFindForeignStSchl(8, 2);
  ASSERT_TRUE(oi(list).pbMatch());
  EXPECT_EQ(z.plID(), rel);
  EXPECT_EQ(z.plTalvexNr, 11);
  let(list, "plTalvexID", Variant(int32_t(5)));  // own output key 46
  oi(list).gEdit();
  EXPECT_EQ(walk(list, "plTalvexNr").at(3), "46");
  Variant key(rel);
  oi(list).gDelete(&key);
  EXPECT_EQ(table("tSteuerschluesselRelation", "Rel_ID"), before);
}

TEST_F(ForeignOnDemo, AChangeOfAMappingThatIsGoneFailsAndWritesNothing) {
  shared->execute(
      "INSERT INTO tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID) VALUES (4, 8)");
  com::ObjectPtr list = mappings(1, "KR1", 1);
  open(list);
  auto& z = *std::dynamic_pointer_cast<OIStSchlZuordClass>(list);
  z.gFindForeignStSchl(8, 2);
  ASSERT_TRUE(oi(list).pbMatch());
  shared->execute("DELETE FROM tSteuerschluesselRelation WHERE Rel_ForeignID = 8");
  const auto before = table("tSteuerschluesselRelation", "Rel_ID");
  let(list, "plTalvexID", Variant(int32_t(5)));
  com::Error e = errorOf([&] { oi(list).gEdit(); });
  EXPECT_EQ(e.number(), 3021);
  EXPECT_NE(e.source().find("taxkeydata.OIStSchlZuordClass.gEdit"), std::string::npos);
  EXPECT_EQ(table("tSteuerschluesselRelation", "Rel_ID"), before);
}

}  // namespace
}  // namespace taxkeydata::test
