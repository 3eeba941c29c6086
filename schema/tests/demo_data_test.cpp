// The demo data is what a user of the suite expects to find.
#include <gtest/gtest.h>

#include "com/error.h"
#include "schema/schema.h"
#include "statement_fixture.h"

namespace schema::testing {
namespace {

using DemoData = StatementTest;

// Northern Ireland (XI), which the update of release 21.2 adds as a country of the union's
// rules for goods, is no member state.
const std::string kMemberStates = "La_KZ IN (1, 2) AND dcISO2 <> 'XI'";

TEST_F(DemoData, HoldsTheMemberStatesOfTheUnionAndAFewOthers) {
  EXPECT_EQ(number("SELECT COUNT(*) FROM Land WHERE " + kMemberStates), 27);
  EXPECT_EQ(rows("SELECT La_Name, La_KZ, La_WaehrungKz FROM Land WHERE dcISO2 = 'XI'", 3),
            (Rows{{"Nordirland", "2", "GBP"}}));
  EXPECT_EQ(rows("SELECT La_Name, La_WaehrungKz, dcISO2 FROM Land WHERE La_Kurz = 'D'", 3),
            (Rows{{"Deutschland", "EUR", "DE"}}));
  EXPECT_EQ(rows("SELECT La_Name, La_WaehrungKz FROM Land WHERE dcISO2 = 'CH'", 2),
            (Rows{{"Schweiz", "CHF"}}));
  EXPECT_EQ(number("SELECT COUNT(*) FROM Land WHERE dcISO2 IS NULL OR La_Name = ''"), 0);
}

TEST_F(DemoData, EveryMemberStateHasItsStandardRateSince2015) {
  EXPECT_EQ(number("SELECT COUNT(*) FROM Land l WHERE l.La_KZ IN (1, 2) AND EXISTS (SELECT 1 FROM "
                   "tLandDetails d "
                   "WHERE d.flLand = l.La_Id AND d.ddGueltigAb = '01.01.2015' AND "
                   "d.dwStandardsteuersatz > 0)"),
            27);
  // the German reduction in the second half of 2020
  EXPECT_EQ(rows("SELECT d.ddGueltigAb, d.dwStandardsteuersatz FROM tLandDetails d INNER JOIN Land "
                 "l ON l.La_Id = d.flLand "
                 "WHERE l.dcISO2 = 'DE' ORDER BY d.ddGueltigAb",
                 2),
            (Rows{{"2015-01-01 00:00:00", "19"},
                  {"2020-07-01 00:00:00", "16"},
                  {"2021-01-01 00:00:00", "19"}}));
}

TEST_F(DemoData, TaxKeysHaveTheirRatesOverTime) {
  // the reduced output tax rate of chart 2: 7 %, 5 % in the second half of 2020, 7 % again
  EXPECT_EQ(rows("SELECT s.Stsatz_GueltigVon, s.Stsatz_GueltigBis, s.Stsatz_Prozent FROM "
                 "Steuersatz s INNER JOIN "
                 "tSteuerschluessel k ON k.StSchl_Id = s.Stschl_ID WHERE k.Kr_Id = 2 AND "
                 "k.StSchl_Art = 1 AND k.StSchl_Nr = 2 "
                 "ORDER BY s.Stsatz_GueltigVon",
                 3),
            (Rows{{"1998-01-01 00:00:00", "2020-06-30 00:00:00", "7"},
                  {"2020-07-01 00:00:00", "2020-12-31 00:00:00", "5"},
                  {"2021-01-01 00:00:00", "NULL", "7"}}));
  EXPECT_EQ(number("SELECT COUNT(*) FROM tSteuerschluessel k WHERE NOT EXISTS (SELECT 1 FROM "
                   "Steuersatz s WHERE s.Stschl_ID = k.StSchl_Id)"),
            1);
}

TEST_F(DemoData, MemberStatesOutsideTheEuroAreaKeepTheirCurrency) {
  // Croatia pays in euro since 2023, Bulgaria since 2026.
  EXPECT_EQ(rows("SELECT dcISO2, La_WaehrungKz FROM Land WHERE " + kMemberStates +
                     " AND La_WaehrungKz <> 'EUR' ORDER BY dcISO2",
                 2),
            (Rows{{"CZ", "CZK"},
                  {"DK", "DKK"},
                  {"HU", "HUF"},
                  {"PL", "PLN"},
                  {"RO", "RON"},
                  {"SE", "SEK"}}));
}

TEST_F(DemoData, StandardRatesOfTheMemberStatesOnTheDaysOfTheirChanges) {
  struct Case {
    const char* iso;
    const char* day;
    const char* rate;
  };
  const Case cases[] = {
      {"DE", "2020-06-30", "19"}, {"DE", "2020-07-01", "16"},   {"DE", "2020-12-31", "16"},
      {"DE", "2021-01-01", "19"}, {"IE", "2020-08-31", "23"},   {"IE", "2020-09-01", "21"},
      {"IE", "2021-02-28", "21"}, {"IE", "2021-03-01", "23"},   {"GR", "2016-05-31", "23"},
      {"GR", "2016-06-01", "24"}, {"RO", "2016-01-01", "20"},   {"RO", "2017-01-01", "19"},
      {"LU", "2023-01-01", "16"}, {"LU", "2024-01-01", "17"},   {"EE", "2024-01-01", "22"},
      {"FI", "2024-08-31", "24"}, {"FI", "2024-09-01", "25.5"}, {"SK", "2025-01-01", "23"},
      {"EE", "2025-06-30", "22"}, {"EE", "2025-07-01", "24"},   {"RO", "2025-07-31", "19"},
      {"RO", "2025-08-01", "21"}, {"HR", "2025-08-01", "25"},   {"HU", "2025-08-01", "27"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        rows(std::string("SELECT TOP 1 d.dwStandardsteuersatz FROM tLandDetails d INNER JOIN Land "
                         "l ON l.La_Id = d.flLand "
                         "WHERE l.dcISO2 = '") +
             c.iso + "' AND d.ddGueltigAb <= '" + c.day + " 00:00:00' ORDER BY d.ddGueltigAb DESC"),
        Rows{{c.rate}})
        << c.iso << " " << c.day;
}

// Croatia is the one exception: the rate list of release 21.2 has 24 % where its standard rate
// is 25 % (and deletes a 25 % of 01.07.2021).
TEST_F(DemoData, TheHighestOneStopShopRateOfAMemberStateIsItsStandardRate) {
  for (const char* day : {"2021-07-01 00:00:00", "2023-06-30 00:00:00", "2024-10-01 00:00:00"}) {
    const std::string d = day;
    const std::string highest =
        "(SELECT MAX(r.Steuersatz) FROM REt_MossSteuersaetze r WHERE r.La_Id = l.La_Id AND "
        "r.GueltigAb = "
        "(SELECT MAX(GueltigAb) FROM REt_MossSteuersaetze WHERE La_Id = l.La_Id AND GueltigAb <= "
        "'" +
        d + "'))";
    const std::string standard =
        "(SELECT TOP 1 t.dwStandardsteuersatz FROM tLandDetails t WHERE t.flLand = l.La_Id AND "
        "t.ddGueltigAb <= '" +
        d + "' ORDER BY t.ddGueltigAb DESC)";
    EXPECT_EQ(rows("SELECT l.dcISO2, " + highest + ", " + standard + " FROM Land l WHERE " +
                       kMemberStates + " AND " + highest + " <> " + standard,
                   3),
              (Rows{{"HR", "24", "25"}}))
        << day;
  }
  // Estonia's rates of 2021 to 2023
  EXPECT_EQ(rows("SELECT r.Steuersatz, CONVERT(VARCHAR(10), r.GueltigBis, 104) FROM "
                 "REt_MossSteuersaetze r "
                 "INNER JOIN Land l ON l.La_Id = r.La_Id WHERE l.dcISO2 = 'EE' AND r.GueltigAb = "
                 "'01.07.2021' ORDER BY r.Steuersatz",
                 2),
            (Rows{{"9", "31.12.2023"}, {"14", "31.12.2023"}, {"20", "31.12.2023"}}));
}

TEST_F(DemoData, TheGermanStandardRateOfTheTaxKeysFollowsTheLaw) {
  const Rows history{{"1998-01-01 00:00:00", "1998-03-31 00:00:00", "15"},
                     {"1998-04-01 00:00:00", "2006-12-31 00:00:00", "16"},
                     {"2007-01-01 00:00:00", "2020-06-30 00:00:00", "19"},
                     {"2020-07-01 00:00:00", "2020-12-31 00:00:00", "16"},
                     {"2021-01-01 00:00:00", "NULL", "19"}};
  for (const char* key : {"k.Kr_Id = 1 AND k.StSchl_Art = 1 AND k.StSchl_Nr = 3",
                          "k.Kr_Id = 1 AND k.StSchl_Art = 2 AND k.StSchl_Nr = 9",
                          "k.Kr_Id = 2 AND k.StSchl_Art = 1 AND k.StSchl_Nr = 3",
                          "k.Kr_Id = 2 AND k.StSchl_Art = 2 AND k.StSchl_Nr = 9"})
    EXPECT_EQ(rows(std::string("SELECT s.Stsatz_GueltigVon, s.Stsatz_GueltigBis, s.Stsatz_Prozent "
                               "FROM Steuersatz s INNER JOIN "
                               "tSteuerschluessel k ON k.StSchl_Id = s.Stschl_ID WHERE ") +
                       key + " ORDER BY s.Stsatz_GueltigVon",
                   3),
              history)
        << key;
}

TEST_F(DemoData, DatesAreStoredInTheOneTextForm) {
  for (const char* q :
       {"SELECT COUNT(*) FROM tLandDetails WHERE ddGueltigAb NOT LIKE '____-__-__ __:__:__'",
        "SELECT COUNT(*) FROM Steuersatz WHERE Stsatz_GueltigVon NOT LIKE '____-__-__ __:__:__'",
        "SELECT COUNT(*) FROM REt_MossSteuersaetze WHERE GueltigAb NOT LIKE '____-__-__ __:__:__'"})
    EXPECT_EQ(number(q), 0) << q;
}

// Schema scripts, then the demo scripts of 21.01, then those after the update, each in path order.
TEST(SchemaScripts, SchemaScriptsComeBeforeDemoScriptsEachInPathOrder) {
  const auto all = scripts();
  ASSERT_FALSE(all.empty());
  auto stage = [](const Script& s) { return s.afterUpdate ? 2 : s.demo ? 1 : 0; };
  for (size_t i = 1; i < all.size(); ++i) {
    EXPECT_LE(stage(all[i - 1]), stage(all[i])) << all[i].path;
    if (stage(all[i - 1]) == stage(all[i])) EXPECT_LT(all[i - 1].path, all[i].path);
  }
  EXPECT_EQ(stage(all.back()), 2);
  for (const Script& s : all) EXPECT_TRUE(!s.afterUpdate || s.demo) << s.path;
}

TEST(SchemaScripts, AFailingScriptLeavesNothingBehindAndIsNamed) {
  auto db = tsql::Database::open(":memory:");
  db->execute("CREATE TABLE Land (La_Id INT)");  // the schema's first table is there already
  try {
    create(*db, false);
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_NE(e.description().find("schema/tables/010_Land.sql"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(db->execute("SELECT name FROM sqlite_master WHERE name = 'tSteuerschluessel'")
                  .front()
                  .rows.empty());
}

TEST(SchemaScripts, AChoiceOfScriptsCreatesOnlyThose) {
  auto db = tsql::Database::open(":memory:");
  create(*db, false, [](std::string_view path) { return path == "tables/040_Bundesland.sql"; });
  EXPECT_EQ(db->execute("SELECT COUNT(*) FROM Bundesland").front().rows.front().front().i, 0);
  EXPECT_TRUE(
      db->execute("SELECT name FROM sqlite_master WHERE name = 'Land'").front().rows.empty());
}

}  // namespace
}  // namespace schema::testing
