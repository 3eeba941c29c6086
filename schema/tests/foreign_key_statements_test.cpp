// The statements of the foreign-tax-key and mapping data objects, on the demo data. Foreign
// key ids of the demo: system 1 chart KR1 1 to 9 (output 1 to 4, input 5 to 9), chart KR2 10 to
// 13; system 2 without chart 14 to 18. Chart 1 maps KR1 keys 1, 2, 3, 5, 6, 7 and 9; chart 2
// maps KR1 keys 1 and 4 and KR2 keys 10 and 12; chart 1 maps the system 2 keys 14, 15 and 17.
#include <gtest/gtest.h>

#include <algorithm>

#include "statement_fixture.h"

namespace schema::testing {
namespace {

const std::string kColumns =
    "tSteuerschluesselForeign.StSchF_ID AS plID, tSteuerschluesselForeign.StSchF_KR AS "
    "psKontenrahmen, "
    "tSteuerschluesselForeign.StSchF_Art AS pbySteuerart, tSteuerschluesselForeign.StSchF_Nr AS "
    "plNr, "
    "tSteuerschluesselForeign.StSchF_Bezeichnung AS psBezeichnung, "
    "tSteuerschluesselForeign.StSchF_System AS peSystem, "
    "tSteuerschluesselForeign.dlSachverhalt13b AS plSachverhalt13b";
const std::string kJoined =
    "tSteuerschluessel RIGHT JOIN (tSteuerschluesselForeign LEFT JOIN tSteuerschluesselRelation "
    "ON tSteuerschluesselForeign.StSchF_ID = tsteuerschluesselrelation.Rel_ForeignID) "
    "ON tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID";

std::string system(int s, const std::string& chart) {
  return "tSteuerschluesselForeign.StSchF_System = " + std::to_string(s) +
         (chart.empty() ? " AND (tSteuerschluesselForeign.StSchF_KR = '' OR "
                          "tSteuerschluesselForeign.StSchF_KR IS NULL)"
                        : " AND (tSteuerschluesselForeign.StSchF_KR = '" + chart + "')");
}
std::string mappedToChart(const std::string& sys, int kr) {
  return "(SELECT tSteuerschluesselForeign.StSchF_ID FROM " + kJoined + " WHERE " + sys +
         " AND tsteuerschluesselrelation.Rel_ID Is Not Null AND tSteuerschluessel.Kr_Id=" +
         std::to_string(kr) + ")";
}

using ForeignKeyStatements = StatementTest;

TEST_F(ForeignKeyStatements, DefaultAndKeyListModes) {
  // (id, chart, tax type, number) of every key, in the order of their ids
  Rows every = rows("SELECT " + kColumns + " FROM tSteuerschluesselForeign", 4);
  std::ranges::sort(every, {}, [](const auto& r) { return std::stoi(r[0]); });
  EXPECT_EQ(every, (Rows{{"1", "KR1", "1", "1"},
                         {"2", "KR1", "1", "2"},
                         {"3", "KR1", "1", "3"},
                         {"4", "KR1", "1", "4"},
                         {"5", "KR1", "2", "5"},
                         {"6", "KR1", "2", "6"},
                         {"7", "KR1", "2", "7"},
                         {"8", "KR1", "2", "8"},
                         {"9", "KR1", "2", "9"},
                         {"10", "KR2", "1", "1"},
                         {"11", "KR2", "1", "2"},
                         {"12", "KR2", "2", "5"},
                         {"13", "KR2", "2", "6"},
                         {"14", "NULL", "1", "100"},
                         {"15", "NULL", "1", "101"},
                         {"16", "", "1", "102"},
                         {"17", "NULL", "2", "200"},
                         {"18", "", "2", "201"}}));
  // an empty chart selects the keys whose chart is empty or NULL
  EXPECT_EQ(
      keys("SELECT " + kColumns + " FROM tSteuerschluesselForeign WHERE " + system(2, "") +
           " ORDER BY tSteuerschluesselForeign.StSchF_Art, tSteuerschluesselForeign.StSchF_Nr"),
      (K{"14", "15", "16", "17", "18"}));
}

TEST_F(ForeignKeyStatements, RelationModeListsTheKeysMappedToTheChart) {
  const std::string base = "SELECT " + kColumns + ", 1 AS pbyZuordExist FROM " + kJoined +
                           " WHERE " + system(1, "KR1") + " AND tSteuerschluessel.Kr_Id = ";
  const std::string tail =
      " AND tsteuerschluesselrelation.Rel_ID Is Not Null ORDER BY "
      "tSteuerschluesselForeign.StSchF_Art, "
      "tSteuerschluesselForeign.StSchF_Nr";
  EXPECT_EQ(keys(base + "1" + tail), (K{"1", "2", "3", "5", "6", "7", "9"}));
  EXPECT_EQ(keys(base + "2" + tail), (K{"1", "4"}));
}

TEST_F(ForeignKeyStatements, NoRelationModeListsUnmappedKeysAndKeysMappedOnlyToOtherCharts) {
  const std::string sys = system(1, "KR1");
  const std::string sql =
      "SELECT DISTINCT " + kColumns + ", 0 as pbyZuordExist" +
      " FROM tSteuerschluesselForeign LEFT JOIN tSteuerschluesselRelation " +
      " ON tSteuerschluesselForeign.StSchF_Id = tsteuerschluesselrelation.Rel_ForeignID" +
      " WHERE " + sys + " AND tsteuerschluesselrelation.Rel_ID Is Null" +
      " UNION SELECT DISTINCT " + kColumns + ", 0 as pbyZuordExist" + " FROM " + kJoined +
      " WHERE " + sys +
      " AND tsteuerschluesselrelation.Rel_ID Is Not Null AND tSteuerschluessel.Kr_Id <> 1" +
      " AND tSteuerschluesselForeign.StSchF_ID Not In  " + mappedToChart(sys, 1) +
      " ORDER BY pbySteuerart, plNr";
  EXPECT_EQ(keys(sql), (K{"4", "8"}));
}

TEST_F(ForeignKeyStatements, ChartListModeListsEachChartOfTheSystemOnce) {
  const std::string sql =
      "SELECT 1 as FeldDummy, StSchF_KR AS psKontenrahmen FROM tSteuerschluesselForeign WHERE "
      "StSchF_System = ";
  const std::string tail =
      " AND StSchF_KR <> '' AND StSchF_KR IS NOT NULL GROUP BY StSchF_KR ORDER BY StSchF_KR";
  EXPECT_EQ(rows(sql + "1" + tail, 2), (Rows{{"1", "KR1"}, {"1", "KR2"}}));
  EXPECT_TRUE(rows(sql + "2" + tail).empty());
}

TEST_F(ForeignKeyStatements, ListModeListsEveryKeyOfTheChartOnceMarked) {
  const std::string sys = system(1, "KR1");
  const std::string sql =
      "SELECT DISTINCT " + kColumns + ", 1 AS pbyZuordExist" + " FROM " + kJoined + " WHERE " +
      sys + " AND tSteuerschluessel.Kr_Id= 1 AND tsteuerschluesselrelation.Rel_ID Is Not Null" +
      " UNION SELECT DISTINCT " + kColumns + ", 0 as pbyZuordExist" + " FROM " + kJoined +
      " WHERE " + sys +
      " AND tsteuerschluesselrelation.Rel_ID Is Not Null AND tSteuerschluessel.Kr_Id<> 1" +
      " AND tSteuerschluesselForeign.StSchF_ID Not In " + mappedToChart(sys, 1) +
      " UNION SELECT DISTINCT " + kColumns + ", 0 as pbyZuordExist" +
      " FROM tSteuerschluesselForeign LEFT JOIN tSteuerschluesselRelation " +
      " ON tSteuerschluesselForeign.StSchF_Id = tsteuerschluesselrelation.Rel_ForeignID" +
      " WHERE " + sys + " AND tsteuerschluesselrelation.Rel_ID Is Null" +
      " ORDER BY pbySteuerart, plNr";
  Rows list;
  for (auto& row : rows(sql, 8)) list.push_back({row[0], row[7]});
  EXPECT_EQ(list, (Rows{{"1", "1"},
                        {"2", "1"},
                        {"3", "1"},
                        {"4", "0"},
                        {"5", "1"},
                        {"6", "1"},
                        {"7", "1"},
                        {"8", "0"},
                        {"9", "1"}}));
}

const std::string kMappingSelect =
    "SELECT tSteuerschluesselRelation.Rel_ID AS plID, tSteuerschluesselRelation.Rel_TalvexID AS "
    "plTalvexID, "
    "tSteuerschluesselRelation.Rel_ForeignID AS plForeignID, tSteuerschluessel.Kr_Id AS "
    "plTalvexKrID, "
    "tSteuerschluessel.StSchl_Art AS pbyTalvexArt, tSteuerschluessel.StSchl_Nr AS plTalvexNr, "
    "tSteuerschluessel.StSchl_Bezeichnung AS psTalvexBezeichnung, "
    "tSteuerschluesselForeign.StSchF_KR AS psForeignKontenrahmen, "
    "tSteuerschluesselForeign.StSchF_Art AS pbyForeignArt, tSteuerschluesselForeign.StSchF_Nr AS "
    "plForeignNr, "
    "tSteuerschluesselForeign.StSchF_Bezeichnung AS psForeignBezeichnung, "
    "tSteuerschluesselForeign.StSchF_System AS peForeignSystem, "
    "tSteuerschluesselForeign.dlSachverhalt13b AS plForeignSachverhalt13b"
    " FROM tSteuerschluessel INNER JOIN (tSteuerschluesselForeign INNER JOIN "
    "tSteuerschluesselRelation "
    "ON tSteuerschluesselForeign.StSchF_ID = tSteuerschluesselRelation.Rel_ForeignID) "
    "ON tSteuerschluessel.StSchl_Id = tSteuerschluesselRelation.Rel_TalvexID";
const std::string kMappingOrder =
    " ORDER BY tSteuerschluessel.StSchl_Art, tSteuerschluessel.StSchl_Nr, "
    "tSteuerschluesselForeign.StSchF_Art, "
    "tSteuerschluesselForeign.StSchF_Nr";

// (own key number, foreign key number) of every row
Rows numbers(const Rows& rows) {
  Rows out;
  for (const auto& r : rows) out.push_back({r[5], r[9]});
  return out;
}

TEST_F(ForeignKeyStatements, MappingsOfAChartForAForeignChartAndSystem) {
  EXPECT_EQ(
      numbers(rows(
          kMappingSelect +
              " WHERE tSteuerschluessel.Kr_Id = 1 AND tSteuerschluesselForeign.StSchF_KR = 'KR1'" +
              " AND tSteuerschluesselForeign.StSchF_System = 1" + kMappingOrder,
          13)),
      (Rows{
          {"2", "2"}, {"3", "1"}, {"10", "3"}, {"8", "6"}, {"9", "5"}, {"19", "7"}, {"94", "9"}}));
}

TEST_F(ForeignKeyStatements, MappingsToForeignKeysWithoutChartOfEverySystem) {
  EXPECT_EQ(
      numbers(rows(
          kMappingSelect +
              " WHERE tSteuerschluessel.Kr_Id = 1 AND (tSteuerschluesselForeign.StSchF_KR = ''" +
              " OR tSteuerschluesselForeign.StSchF_KR IS Null) " + kMappingOrder,
          13)),
      (Rows{{"2", "101"}, {"3", "100"}, {"9", "200"}}));
  // every mapping: (id, own chart, own number, foreign system, foreign chart, foreign number)
  Rows every;
  for (const auto& r : rows(kMappingSelect, 13))
    every.push_back({r[0], r[3], r[5], r[11], r[7], r[9]});
  std::ranges::sort(every, {}, [](const auto& r) { return std::stoi(r[0]); });
  EXPECT_EQ(every, (Rows{{"1", "1", "3", "1", "KR1", "1"},
                         {"2", "1", "2", "1", "KR1", "2"},
                         {"3", "1", "10", "1", "KR1", "3"},
                         {"4", "1", "9", "1", "KR1", "5"},
                         {"5", "1", "8", "1", "KR1", "6"},
                         {"6", "1", "19", "1", "KR1", "7"},
                         {"7", "1", "94", "1", "KR1", "9"},
                         {"8", "2", "46", "1", "KR1", "4"},
                         {"9", "2", "3", "1", "KR1", "1"},
                         {"10", "2", "3", "1", "KR2", "1"},
                         {"11", "2", "9", "1", "KR2", "5"},
                         {"12", "1", "3", "2", "NULL", "100"},
                         {"13", "1", "2", "2", "NULL", "101"},
                         {"14", "1", "9", "2", "NULL", "200"}}));
}

}  // namespace
}  // namespace schema::testing
