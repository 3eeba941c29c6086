// Finds over the output columns of the open result, in T-SQL.
#include <gtest/gtest.h>

#include "record_set_fixture.h"

namespace rowsetcore::testing {
namespace {

using V = std::vector<int32_t>;

TEST_F(RecordSetTest, FindFirstLandsOnTheMatchAsRowZero) {
  open(kStates);
  EXPECT_EQ(find(action::First, "psKey = 'NW'"), status::Match);
  EXPECT_EQ(keys(), (V{10, 11, 12}));
  EXPECT_EQ(rs->plPosition(), 12);
}

TEST_F(RecordSetTest, FindNextAndPreviousSearchFromTheCallersRowOfTheBlock) {
  open(kStates);
  const std::string saxony = "psName LIKE 'Sachsen%'";  // Sachsen (13), Sachsen-Anhalt (14)
  EXPECT_EQ(find(action::Next, saxony), status::Match);
  EXPECT_EQ(keys().front(), 13);
  EXPECT_EQ(find(action::Next, saxony, 0), status::Match);
  EXPECT_EQ(keys().front(), 14);
  EXPECT_EQ(find(action::Next, saxony, 0), status::NoMatch);
  EXPECT_EQ(rows.array().rank(), 2);
  EXPECT_EQ(rowCount(), 1);
  EXPECT_TRUE(cell(0, 0).isEmpty());
  EXPECT_EQ(find(action::Last, saxony), status::Match);
  EXPECT_EQ(keys().front(), 14);
  EXPECT_EQ(find(action::Previous, saxony, 0), status::Match);
  EXPECT_EQ(keys().front(), 13);
  EXPECT_EQ(find(action::Previous, saxony, 0), status::NoMatch);
}

TEST_F(RecordSetTest, FindNextStartsBehindTheRowTheCallerStandsOn) {
  open(kStates);  // block 1..3; the caller stands on row 1 of it (state 2)
  EXPECT_EQ(find(action::Next, "plID <= 3", 1), status::Match);
  EXPECT_EQ(keys().front(), 3);
}

TEST_F(RecordSetTest, FindCountsRowsInTheOrderOfTheStatement) {
  // By abbreviation: BB 4, BE 3, BW 1, BY 2, HB 5, ...: positions and ids differ.
  open("Select Bul_Id as plID, Bul_Name as psName, dcKey as psKey FROM Bundesland ORDER BY dcKey");
  EXPECT_EQ(keys(), (V{4, 3, 1}));
  EXPECT_EQ(find(action::First, "plID = 1"), status::Match);
  EXPECT_EQ(keys(), (V{1, 2, 5}));
  EXPECT_EQ(rs->plPosition(), 5);
  // The last five by name, backwards: Thüringen 16 .. Saarland 12.
  open("Select TOP 5 Bul_Id as plID, Bul_Name as psName FROM Bundesland ORDER BY Bul_Name DESC");
  EXPECT_EQ(find(action::Last, "plID > 10"), status::Match);
  EXPECT_EQ(keys(), V{12});
  EXPECT_EQ(find(action::Previous, "plID > 10", 0), status::Match);
  EXPECT_EQ(keys(), (V{13, 12}));
}

TEST_F(RecordSetTest, AStatementClosedBySemicolonIsCountedAndSearched) {
  // The double-taxation rows of the tax countries up to 2016, newest first: FR and NL 2016,
  // AT 2012, CH 2011, GB 2010, FR and US 2008, AT 2000 (the Vatican City is no tax country).
  open(
      "Select idLandDBA AS plID, flLand AS plLandID, dlSTADAT as plSTADAT FROM Land LEFT JOIN "
      "tLandDBA "
      "ON Land.La_Id = tLandDBA.flLand WHERE Land.dcLandtyp Like '%S%' AND dlSTADAT <= 2016 ORDER "
      "BY dlSTADAT DESC;");
  EXPECT_EQ(rs->plRecordCount(), 8);
  EXPECT_EQ(find(action::First, "plSTADAT = 2011"), status::Match);
  EXPECT_EQ(com::toLong(cell(2, 0)), 2011);
  EXPECT_EQ(rs->plPosition(), 6);
  EXPECT_EQ(move(action::Last), status::Current);
  EXPECT_EQ(com::toLong(cell(2, 0)), 2000);
}

TEST_F(RecordSetTest, FindComparesTextWithoutRegardToCase) {
  open(kStates);
  EXPECT_EQ(find(action::First, "psName = 'THÜRINGEN'"), status::Match);
  EXPECT_EQ(keys().front(), 16);
}

TEST_F(RecordSetTest, FindWithSeveralConditionsOnTheOutputNamesOfAJoin) {
  open(
      "SELECT tSteuerschluesselRelation.Rel_ID AS plID, tSteuerschluesselForeign.StSchF_Art AS "
      "pbyForeignArt, "
      "tSteuerschluesselForeign.StSchF_Nr AS plForeignNr, "
      "tSteuerschluesselForeign.dlSachverhalt13b AS plForeignSachverhalt13b "
      "FROM tSteuerschluessel INNER JOIN (tSteuerschluesselForeign INNER JOIN "
      "tSteuerschluesselRelation "
      "ON tSteuerschluesselForeign.StSchF_ID = tSteuerschluesselRelation.Rel_ForeignID) "
      "ON tSteuerschluessel.StSchl_Id = tSteuerschluesselRelation.Rel_TalvexID WHERE "
      "tSteuerschluessel.Kr_Id = 1");
  // the KR1 key 9 carries the reverse-charge case -1
  EXPECT_EQ(
      find(action::Last, "(plForeignNr=9) AND (pbyForeignArt=2) AND (plForeignSachverhalt13b=0)"),
      status::NoMatch);
  EXPECT_EQ(find(action::Last,
                 "(plForeignNr = 9) AND (pbyForeignArt = 2) AND (plForeignSachverhalt13b = -1)"),
            status::Match);
  EXPECT_EQ(com::toLong(cell(2, 0)), 9);
  EXPECT_EQ(com::toLong(cell(3, 0)), -1);
}

TEST_F(RecordSetTest, FindInAUnionAndInAGroupedStatement) {
  open(
      "SELECT DISTINCT StSchF_ID AS plID, StSchF_Nr AS plNr FROM tSteuerschluesselForeign WHERE "
      "StSchF_System = 1 "
      "UNION SELECT DISTINCT StSchF_ID, StSchF_Nr FROM tSteuerschluesselForeign WHERE "
      "StSchF_System = 2 ORDER BY plNr, plID");
  EXPECT_EQ(find(action::Last, "plNr = 2"), status::Match);  // KR1 key 2 (id 2), KR2 key 2 (id 11)
  EXPECT_EQ(keys().front(), 11);
  EXPECT_EQ(find(action::First, "plNr >= 100"), status::Match);
  EXPECT_EQ(keys().front(), 14);
  open(
      "SELECT 1 as FeldDummy, StSchF_KR AS psKontenrahmen FROM tSteuerschluesselForeign WHERE "
      "StSchF_System = 1 "
      "AND StSchF_KR <> '' AND StSchF_KR IS NOT NULL GROUP BY StSchF_KR ORDER BY StSchF_KR");
  EXPECT_EQ(find(action::First, "psKontenrahmen = 'kr2'"), status::Match);
  EXPECT_EQ(cell(1, 0).stringValue(), "KR2");
}

TEST_F(RecordSetTest, FindOnAnEmptyResultDoesNotMatch) {
  open("SELECT Bul_Id, Bul_Name FROM Bundesland WHERE Bul_Id = 0");
  EXPECT_EQ(find(action::First, "Bul_Name = 'Bayern'"), status::NoMatch);
}

TEST_F(RecordSetTest, FindWithABadConditionOrActionRaises) {
  open(kStates);
  EXPECT_NE(com::testing::errorNumberOf([&] { find(action::First, "Unbekannt = 1"); }), 0);
  EXPECT_EQ(com::testing::errorNumberOf([&] { find(7, "plID = 1"); }), com::err::InvalidCall);
}

}  // namespace
}  // namespace rowsetcore::testing
