// The statements of the tax-key and tax-rate data objects and their rate lookups, on the demo
// data. Key ids of the demo: chart 1 has 1 (output 2), 2 (output 3), 3 (10), 4 (11), 5 (46),
// 6 (60), 7 (61), 8 (input 8), 9 (9), 10 (19), 11 (94) and 22 (input 99, no rate); chart 2 has
// 12 to 21 in the same order without 61 and 99.
#include <gtest/gtest.h>

#include "statement_fixture.h"

namespace schema::testing {
namespace {

const std::string L =
    "tSteuerschluessel.StSchl_Id AS plID, tSteuerschluessel.Kr_Id AS plKr_Id, "
    "tSteuerschluessel.StSchl_Art AS pbySteuerart, "
    "tSteuerschluessel.StSchl_Nr AS plNr, tSteuerschluessel.StSchl_Bezeichnung AS psBezeichnung, "
    "tSteuerschluessel.StSchl_Datum AS pdtDatum, tSteuerschluessel.StSchl_Mitarbeiter AS "
    "plMitarbeiter";

std::string chartCondition(const std::string& chart) {
  return chart.empty() ? " (tSteuerschluesselForeign.StSchF_KR = '' OR "
                         "tSteuerschluesselForeign.StSchF_KR IS NULL)"
                       : " tSteuerschluesselForeign.StSchF_KR = '" + chart + "'";
}
std::string relation(const std::string& chart, int system, int kr) {
  return chartCondition(chart) +
         " AND tSteuerschluesselForeign.StSchF_System = " + std::to_string(system) +
         " AND tSteuerschluessel.Kr_Id = " + std::to_string(kr);
}
const std::string M =
    "tSteuerschluessel INNER JOIN (tSteuerschluesselForeign INNER JOIN tSteuerschluesselRelation "
    " ON tSteuerschluesselForeign.StSchF_ID = tsteuerschluesselrelation.Rel_ForeignID) "
    " ON tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID";
std::string unmapped(bool list) {
  return std::string(
             "tSteuerschluessel LEFT JOIN (tSteuerschluesselForeign RIGHT JOIN "
             "tSteuerschluesselRelation ") +
         " ON tSteuerschluesselForeign.StSchF_ID = tsteuerschluesselrelation.Rel_ForeignID)" +
         (list ? "" : " ") +
         " ON tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID";
}
std::string mappedKeys(const std::string& r, bool list) {
  return std::string("(SELECT tsteuerschluesselrelation.Rel_TalvexID") +
         " FROM tSteuerschluessel INNER JOIN (tSteuerschluesselForeign INNER JOIN "
         "tSteuerschluesselRelation " +
         (list ? "  " : "") +
         " ON tSteuerschluesselForeign.StSchF_ID = tsteuerschluesselrelation.Rel_ForeignID) " +
         " ON tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID" + " WHERE " +
         r + ")";
}
const std::string kTypeNumberOrder =
    " ORDER BY tSteuerschluessel.Stschl_Art, tSteuerschluessel.Stschl_Nr";

using TaxKeyStatements = StatementTest;

TEST_F(TaxKeyStatements, DefaultModeBySelectors) {
  EXPECT_EQ(keys("Select " + L + " FROM tSteuerschluessel").size(), 22u);
  EXPECT_EQ(keys("Select " + L + " FROM tSteuerschluessel WHERE tSteuerschluessel.StSchl_Id =  5"),
            K{"5"});
  EXPECT_EQ(keys("Select " + L +
                 " FROM tSteuerschluessel WHERE tSteuerschluessel.Kr_ID =  1 AND "
                 "tSteuerschluessel.Stschl_Art =  2 ORDER BY tSteuerschluessel.Stschl_Nr"),
            (K{"8", "9", "10", "11", "22"}));
  EXPECT_EQ(keys("Select " + L +
                 " FROM tSteuerschluessel WHERE tSteuerschluessel.Kr_ID =  2 ORDER BY "
                 "tSteuerschluessel.Stschl_Art, tSteuerschluessel.Stschl_Nr"),
            (K{"12", "13", "14", "15", "16", "17", "18", "19", "20", "21"}));
  // the row itself
  EXPECT_EQ(
      rows("Select " + L + " FROM tSteuerschluessel WHERE tSteuerschluessel.StSchl_Id =  2", 7),
      (Rows{{"2", "1", "1", "3", "Umsatzsteuer Regelsatz", "1998-01-01 00:00:00", "1"}}));
}

TEST_F(TaxKeyStatements, KeyOfTheSameNumberInAnotherChartWithACallersFilter) {
  EXPECT_EQ(keys("Select " + L + " FROM tSteuerschluessel WHERE tSteuerschluessel.Stschl_ID=2"),
            K{"2"});
  EXPECT_EQ(keys("Select " + L +
                 " FROM tSteuerschluessel WHERE tSteuerschluessel.Kr_ID =  2 AND "
                 "tSteuerschluessel.Stschl_Art =  1 AND (tSteuerschluessel.Stschl_Nr=3) ORDER BY "
                 "tSteuerschluessel.Stschl_Nr"),
            K{"13"});
}

TEST_F(TaxKeyStatements, RelationModeListsTheMappedKeysOfTheChart) {
  EXPECT_EQ(rows("Select DISTINCT " + L + ", 1 AS pbyZuordExist FROM " + M + " WHERE " +
                     relation("KR1", 1, 1) + " AND tsteuerschluesselrelation.Rel_ID Is Not Null" +
                     kTypeNumberOrder,
                 1),
            (Rows{{"1"}, {"2"}, {"3"}, {"8"}, {"9"}, {"10"}, {"11"}}));
  EXPECT_EQ(keys("Select DISTINCT " + L + ", 1 AS pbyZuordExist FROM " + M + " WHERE " +
                 relation("", 2, 1) + " AND tsteuerschluesselrelation.Rel_ID Is Not Null" +
                 kTypeNumberOrder),
            (K{"1", "2", "9"}));
}

TEST_F(TaxKeyStatements, NoRelationModeListsTheOtherKeysOfTheChartOnce) {
  EXPECT_EQ(keys("Select DISTINCT " + L + ", 0 as pbyZuordExist FROM " + unmapped(false) +
                 " WHERE tSteuerschluessel.Kr_Id =  1 AND tSteuerschluessel.StSchl_Id Not In " +
                 mappedKeys(relation("KR1", 1, 1), false) + kTypeNumberOrder),
            (K{"4", "5", "6", "7", "22"}));
}

TEST_F(TaxKeyStatements, ListModeMarksEveryKeyOfTheChartMappedOrNot) {
  const std::string r = relation("KR1", 1, 1);
  const std::string select =
      "DISTINCT " + L + ", 1 AS pbyZuordExist " +
      " FROM tSteuerschluessel INNER JOIN (tSteuerschluesselForeign INNER JOIN "
      "tSteuerschluesselRelation " +
      " ON tSteuerschluesselForeign.StSchF_ID = tsteuerschluesselrelation.Rel_ForeignID) " +
      " ON tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID" + " WHERE " + r +
      " AND tsteuerschluesselrelation.Rel_ID Is Not Null" + " UNION SELECT DISTINCT " + L +
      ", 0 as pbyZuordExist";
  const std::string where =
      "tSteuerschluessel.Kr_Id= 1 AND tSteuerschluessel.StSchl_Id Not In " + mappedKeys(r, true);
  const std::string sql = "Select " + select + " FROM " + unmapped(true) + " WHERE " + where;
  Rows list;
  for (auto& row : rows(sql + " ORDER BY pbySteuerart, plNr", 8))
    list.push_back({row[0], row[3], row[7]});
  EXPECT_EQ(list, (Rows{{"1", "2", "1"},
                        {"2", "3", "1"},
                        {"3", "10", "1"},
                        {"4", "11", "0"},
                        {"5", "46", "0"},
                        {"6", "60", "0"},
                        {"7", "61", "0"},
                        {"8", "8", "1"},
                        {"9", "9", "1"},
                        {"10", "19", "1"},
                        {"11", "94", "1"},
                        {"22", "99", "0"}}));
  // a caller's filter applies to the unmapped half; an order by output name sorts the whole
  EXPECT_EQ(keys(sql + " AND (tSteuerschluessel.StSchl_Bezeichnung LIKE '%EU%') ORDER BY plNr"),
            (K{"1", "2", "8", "9", "3", "4", "10", "5", "7", "11", "22"}));
}

const std::string kRateColumns =
    "Steuersatz.Stsatz_Prozent as pcProzent, Steuersatz.Stsatz_Kto_faellig as plKto_faellig, "
    "Steuersatz.Stsatz_Kto_nicht_faellig as plKto_nicht_faellig, Steuersatz.Stsatz_Skonto_Kto as "
    "plSkonto_Kto, "
    "Steuersatz.Stsatz_Erwerb_Kto as plErwerb_Kto, Steuersatz.Stsatz_Kz_EU as pbyKz_EU, "
    "Steuersatz.Stsatz_Anteil_privat as pcAnteil_privat, Steuersatz.Stsatz_Kto_auf as plKto_auf, "
    "Steuersatz.diVorsteuerBuchungskonto as pbVorsteuerBuchungskonto, Steuersatz.dlKtoVStFolgepabz "
    "as pdFolgeperAbzug_Kto, "
    "Steuersatz.dlKtoUStFolgepfaellig as pdFolgeperFaellig_Kto";
const std::string kRateTable =
    "SELECT Steuersatz.Stsatz_ID as plID, Steuersatz.Stschl_ID as plStSchlID, "
    "Steuersatz.Stsatz_Bezeichnung as psBezeichnung_StSatz, Steuersatz.Stsatz_GueltigVon as "
    "pdtGueltigVon, "
    "Steuersatz.Stsatz_GueltigBis as pdtGueltigBis, " +
    kRateColumns + " FROM Steuersatz";
const std::string kKeyJoin =
    "SELECT Steuersatz.Stsatz_ID as plID, Steuersatz.Stschl_ID as plStSchlID, "
    "tSteuerschluessel.Stschl_ID, "
    "tSteuerschluessel.Kr_ID as plKr_Id, tSteuerschluessel.Stschl_Art as pbyArt, "
    "tSteuerschluessel.Stschl_Nr as plNr, "
    "tSteuerschluessel.Stschl_Bezeichnung as psBezeichnung_Stschl, tSteuerschluessel.Stschl_Datum "
    "as pdtDatum, "
    "tSteuerschluessel.Stschl_Mitarbeiter as plMitarbeiter, Steuersatz.Stsatz_Bezeichnung as "
    "psBezeichnung_StSatz, "
    "Steuersatz.Stsatz_GueltigVon as pdtGueltigVon, Steuersatz.Stsatz_GueltigBis as "
    "pdtGueltigBis," +
    kRateColumns +
    " FROM tSteuerschluessel LEFT JOIN Steuersatz ON tSteuerschluessel.Stschl_ID = "
    "Steuersatz.Stschl_ID ";

TEST_F(TaxKeyStatements, RateTableModeByRateAndByKey) {
  EXPECT_EQ(rows(kRateTable + " WHERE Steuersatz.Stsatz_ID = 5", 6),
            (Rows{{"5", "2", "USt 16 %", "2020-07-01 00:00:00", "2020-12-31 00:00:00", "16"}}));
  auto rates = rows(kRateTable + " WHERE Steuersatz.Stschl_ID = 2", 6);
  std::sort(rates.begin(), rates.end(), [](auto& a, auto& b) { return a[3] < b[3]; });
  const std::string before16 =
      id("SELECT Stsatz_ID FROM Steuersatz WHERE Stschl_ID = 2 AND Stsatz_Prozent = 15");
  EXPECT_EQ(rates,
            (Rows{{before16, "2", "USt 15 %", "1998-01-01 00:00:00", "1998-03-31 00:00:00", "15"},
                  {"1", "2", "USt 16 %", "1998-04-01 00:00:00", "2006-12-31 00:00:00", "16"},
                  {"3", "2", "USt 19 %", "2007-01-01 00:00:00", "2020-06-30 00:00:00", "19"},
                  {"5", "2", "USt 16 %", "2020-07-01 00:00:00", "2020-12-31 00:00:00", "16"},
                  {"7", "2", "USt 19 %", "2021-01-01 00:00:00", "NULL", "19"}}));
}

TEST_F(TaxKeyStatements, KeyJoinModeWithReferenceDayPutsTheRateInForceFirst) {
  auto r = rows(
      kKeyJoin +
          "WHERE tSteuerschluessel.Kr_ID = 1 AND tSteuerschluessel.Stschl_Art=1 AND "
          "tSteuerschluessel.Stschl_Nr = 3 AND Steuersatz.StSatz_GueltigVon <= '20200801 00:00:00' "
          "ORDER BY tSteuerschluessel.Stschl_Art, tSteuerschluessel.Stschl_Nr, "
          "Steuersatz.StSatz_GueltigVon DESC",
      13);
  ASSERT_EQ(r.size(), 4u);  // 16 % from 01.07.2020, 19 % from 2007, 16 % from 01.04.1998, 15 %
  EXPECT_EQ(r[0][0], "5");
  EXPECT_EQ(r[0][10], "2020-07-01 00:00:00");
  EXPECT_EQ(r[0][12], "16");
  EXPECT_EQ(r[1][12], "19");
}

TEST_F(TaxKeyStatements, KeyJoinModeListsAKeyWithoutRatesOnceWithEmptyRateFields) {
  auto r = rows(kKeyJoin +
                    "WHERE tSteuerschluessel.Kr_ID = 1 ORDER BY tSteuerschluessel.Stschl_Art, "
                    "tSteuerschluessel.Stschl_Nr, Steuersatz.StSatz_GueltigVon DESC",
                13);
  EXPECT_EQ(r.size(), 30u);  // 29 rates of chart 1 and the key 99 without rate
  EXPECT_EQ(r.back(), (std::vector<std::string>{"NULL", "NULL", "22", "1", "2", "99",
                                                "Vorsteuer nicht abziehbar", "2019-03-15 00:00:00",
                                                "1", "NULL", "NULL", "NULL", "NULL"}));
  // selected by the key, the same key has no row
  EXPECT_TRUE(
      rows(kKeyJoin + "WHERE Steuersatz.Stschl_ID = 22 ORDER BY Steuersatz.StSatz_GueltigVon DESC")
          .empty());
  // a reference day before every rate of a key drops the key from the list
  EXPECT_TRUE(rows(kKeyJoin +
                   "WHERE tSteuerschluessel.Kr_ID = 1 AND tSteuerschluessel.Stschl_Art=1 AND "
                   "tSteuerschluessel.Stschl_Nr = 60 AND Steuersatz.StSatz_GueltigVon <= '20210630 "
                   "00:00:00'")
                  .empty());
}

TEST_F(TaxKeyStatements, OssRateLookupsById) {
  const std::string at13 =
      id("SELECT r.REt_MossSteuersaetze_Id FROM REt_MossSteuersaetze r INNER JOIN Land l ON "
         "l.La_Id = r.La_Id "
         "WHERE l.dcISO2 = 'AT' AND r.Steuersatz = 13");
  EXPECT_EQ(
      rows(" SELECT Steuersatz FROM dbo.REt_MossSteuersaetze WHERE REt_MossSteuersaetze_ID = " +
           at13),
      Rows{{"13"}});
  EXPECT_EQ(rows("SELECT ms.Steuersatz, ld.dcISO2 FROM dbo.REt_MossSteuersaetze ms INNER JOIN "
                 "dbo.Land ld ON "
                 "ld.La_Id = ms.La_Id  WHERE ms.REt_MossSteuersaetze_Id = " +
                     at13,
                 2),
            (Rows{{"13", "AT"}}));
  EXPECT_TRUE(
      rows(" SELECT Steuersatz FROM dbo.REt_MossSteuersaetze WHERE REt_MossSteuersaetze_ID = 99999")
          .empty());
}

}  // namespace
}  // namespace schema::testing
