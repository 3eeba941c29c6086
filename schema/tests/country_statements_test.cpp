// The statements of the country data objects and their MOSS and OSS lookups, on the demo data.
#include <gtest/gtest.h>

#include "statement_fixture.h"

namespace schema::testing {
namespace {

const std::string kCountry =
    "SELECT DISTINCT Land.La_Id AS plID, Land.La_Kurz AS psKurzzugriff, Land.La_Name AS "
    "psBezeichnung, Land.La_KZ as pbyKZ, "
    "Land.La_WaehrungBez as psWaehrungsBez, Land.La_WaehrungKz as psWaehrungsKuerzel, "
    "Land.La_EUR_Kurs as pfEuroKurs, "
    "Land.dcLandtyp as pcLandtyp, Land.dcKFZ as psKurzbezeichnung, Land.dcISO2 as pcISO2, "
    "Land.dlLaendernummer as plLaendernummer, Land.dcKurzbez as pcKurzbez";

std::vector<std::string> column(const Rows& rows, size_t c) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r[c]);
  return out;
}

// Every country of the demo data, by name as a German user sorts them; all are address countries.
const K kEveryCountry = {"Belgien",
                         "Bulgarien",
                         "Dänemark",
                         "Deutschland",
                         "Estland",
                         "Finnland",
                         "Frankreich",
                         "Griechenland",
                         "Irland",
                         "Italien",
                         "Kroatien",
                         "Lettland",
                         "Litauen",
                         "Luxemburg",
                         "Malta",
                         "Niederlande",
                         "Nordirland",
                         "Norwegen",
                         "Österreich",
                         "Polen",
                         "Portugal",
                         "Rumänien",
                         "Schweden",
                         "Schweiz",
                         "Slowakei",
                         "Slowenien",
                         "Spanien",
                         "Tschechien",
                         "Ungarn",
                         "Vatikanstadt",
                         "Vereinigte Staaten",
                         "Vereinigtes Königreich",
                         "Zypern"};

using CountryStatements = StatementTest;

TEST_F(CountryStatements, DefaultModeListsAddressCountriesByNameAsAGermanUserSortsThem) {
  EXPECT_EQ(
      column(rows(kCountry + " FROM Land WHERE Land.dcLandtyp Like '%P%' ORDER BY Land.La_Name", 3),
             2),
      kEveryCountry);
}

TEST_F(CountryStatements, TaxModeAndCountryGroupMode) {
  K taxCountries = kEveryCountry;  // all but the Vatican City, an address country only
  std::erase(taxCountries, "Vatikanstadt");
  EXPECT_EQ(
      column(rows(kCountry + " FROM Land WHERE Land.dcLandtyp Like '%S%' ORDER BY Land.La_Name", 3),
             2),
      taxCountries);
  auto grouped = column(
      rows(kCountry +
               " FROM Land INNER JOIN tLandDetails ON Land.La_Id = tLandDetails.flLand WHERE "
               "Land.dcLandtyp Like '%S%' AND tLandDetails.dlLaendergruppe > 0 AND "
               "ddGueltigAb <= '20210701 00:00:00' ORDER BY Land.La_Name",
           3),
      2);
  EXPECT_EQ(grouped.size(), 30u);  // every tax country but the home country, each once
  EXPECT_EQ(std::count(grouped.begin(), grouped.end(), "Deutschland"), 0);
  EXPECT_EQ(std::count(grouped.begin(), grouped.end(), "Irland"), 1);
  EXPECT_TRUE(rows(kCountry +
                   " FROM Land INNER JOIN tLandDetails ON Land.La_Id = tLandDetails.flLand WHERE "
                   "Land.dcLandtyp Like '%S%' AND tLandDetails.dlLaendergruppe > 0 AND "
                   "ddGueltigAb <= '20141231 00:00:00' ORDER BY Land.La_Name")
                  .empty());
}

TEST_F(CountryStatements, ShortAccessCodeAndIdSelectOneCountry) {
  const Rows france = rows(
      kCountry +
          " FROM Land WHERE Land.La_Kurz = 'F' AND Land.dcLandtyp Like '%P%' ORDER BY Land.La_Name",
      12);
  EXPECT_EQ(
      france,
      (Rows{{"7", "F", "Frankreich", "2", "Euro", "EUR", "1", "PS", "F", "FR", "250", "FRANKR"}}));
  EXPECT_EQ(rows(kCountry + " FROM Land WHERE Land.La_Id = 7 ORDER BY Land.La_Name", 3),
            (Rows{{"7", "F", "Frankreich"}}));
  EXPECT_EQ(keys(kCountry + " FROM Land WHERE Land.La_Kurz = 'USA' ORDER BY Land.La_Name"),
            K{countryId("US")});
  EXPECT_TRUE(rows(kCountry + " FROM Land WHERE Land.La_Kurz = 'F''' AND Land.dcLandtyp Like '%P%' "
                              "ORDER BY Land.La_Name")
                  .empty());
  // every country, without a type condition
  EXPECT_EQ(column(rows(kCountry + " FROM Land ORDER BY Land.La_Name", 3), 2), kEveryCountry);
}

TEST_F(CountryStatements, MossCountriesOnAKeyDay) {
  auto moss = [&](const std::string& day) {
    return rows(
        "SELECT d1.flLand as ID, l1.La_Name as Bez, d1.dwStandardsteuersatz as Proz, l1.dcISO2 as "
        "ISO2"
        " FROM Land AS l1 INNER JOIN tLandDetails AS d1 ON l1.La_Id = d1.flLand "
        " WHERE (d1.ddGueltigAb = (SELECT MAX(ddGueltigAb)  FROM tLandDetails AS d2 "
        " WHERE (d1.flLand = flLand) AND (ddGueltigAb <= '" +
            day +
            "'))) AND (d1.dwStandardsteuersatz > 0) "
            " ORDER BY l1.La_Name",
        4);
  };
  auto rateOf = [](const Rows& list, const std::string& iso) {
    for (const auto& r : list)
      if (r[3] == iso) return r[2];
    return std::string("-");
  };
  const Rows summer2020 = moss("2020-08-01 00:00:00");
  EXPECT_EQ(summer2020.size(), 28u);  // the 27 member states and the United Kingdom
  EXPECT_EQ(summer2020.front(), (std::vector<std::string>{"1", "Belgien", "21", "BE"}));
  EXPECT_EQ(rateOf(summer2020, "DE"), "16");
  EXPECT_EQ(rateOf(summer2020, "IE"), "23");
  EXPECT_EQ(rateOf(summer2020, "RO"), "19");
  EXPECT_EQ(rateOf(moss("2020-09-01 00:00:00"), "IE"),
            "21");  // the new rate on the day of the change
  const Rows spring2021 = moss("2021-03-01 00:00:00");
  EXPECT_EQ(spring2021.size(), 27u);
  EXPECT_EQ(rateOf(spring2021, "GB"), "-");
  EXPECT_EQ(rateOf(spring2021, "DE"), "19");
  EXPECT_EQ(rateOf(spring2021, "IE"), "23");
  EXPECT_EQ(rateOf(moss("2016-05-31 00:00:00"), "GR"), "23");
  EXPECT_EQ(rateOf(moss("2023-06-30 00:00:00"), "LU"), "16");
  EXPECT_EQ(rateOf(moss("2024-09-01 00:00:00"), "FI"), "25.5");
  EXPECT_TRUE(moss("2014-12-31 00:00:00").empty());
}

TEST_F(CountryStatements, OssCountriesOnAKeyDayWithTheHighestRateFirst) {
  auto oss = [&](const std::string& day) {
    return rows(
        "SELECT d1.REt_MossSteuersaetze_Id AS ID, d1.LA_Id as LAND_ID, l1.La_Name as Bez, "
        "d1.Steuersatz as Proz, "
        "l1.dcISO2 as ISO2 FROM Land AS l1 INNER JOIN REt_MossSteuersaetze AS d1 ON l1.La_Id = "
        "d1.LA_Id "
        " WHERE (d1.GueltigAb = (SELECT MAX(GueltigAb)  FROM REt_MossSteuersaetze AS d2 "
        " WHERE (d1.LA_Id = LA_Id) AND (GueltigAb <= '" +
            day + "')))  ORDER BY l1.La_Name ASC, d1.Steuersatz DESC",
        5);
  };
  const Rows start = oss("2021-07-01 00:00:00");
  EXPECT_EQ(start.size(), 92u);
  EXPECT_EQ(column(Rows(start.begin(), start.begin() + 6), 3),
            (K{"21", "12", "6", "0", "20", "9"}));
  EXPECT_EQ(start.front()[2], "Belgien");
  Rows luxembourg;
  for (const auto& r : oss("2024-10-01 00:00:00"))
    if (r[4] == "LU" || r[4] == "FI") luxembourg.push_back({r[4], r[3]});
  EXPECT_EQ(luxembourg, (Rows{{"FI", "25.5"},
                              {"FI", "14"},
                              {"FI", "10"},
                              {"LU", "17"},
                              {"LU", "14"},
                              {"LU", "8"},
                              {"LU", "3"}}));
  // before the one-stop shop: the standard rates that the update copied from the country details
  Rows germany;
  for (const auto& r : oss("2020-12-31 00:00:00"))
    if (r[4] == "DE") germany.push_back({r[3]});
  EXPECT_EQ(germany, Rows{{"16"}});
  EXPECT_TRUE(oss("2014-12-31 00:00:00").empty());
}

TEST_F(CountryStatements, MossRateOfOneCountry) {
  auto rate = [&](const std::string& iso, const std::string& day) {
    return rows(
        "SELECT d1.dwStandardsteuersatz as Proz  FROM Land AS l1 INNER JOIN tLandDetails AS d1 ON "
        "l1.La_Id = d1.flLand "
        " WHERE d1.flLand =" +
        countryId(iso) +
        " AND (d1.ddGueltigAb = (SELECT MAX(ddGueltigAb)  FROM tLandDetails AS d2 "
        " WHERE (d1.flLand = flLand) AND (ddGueltigAb <= '" +
        day +
        "'))) AND (d1.dwStandardsteuersatz > 0) "
        " ORDER BY l1.La_Name");
  };
  EXPECT_EQ(rate("DE", "2020-12-31 00:00:00"), Rows{{"16"}});
  EXPECT_EQ(rate("DE", "2021-01-01 00:00:00"), Rows{{"19"}});
  EXPECT_TRUE(rate("GB", "2021-01-01 00:00:00").empty());
  EXPECT_TRUE(rate("CH", "2021-01-01 00:00:00").empty());
}

TEST_F(CountryStatements, MossCountryOfAnIsoCode) {
  auto country = [&](const std::string& iso) {
    return keys("SELECT La_Id as plLaId FROM Land l1 WHERE dcISO2 = '" + iso + "'" +
                "   AND(EXISTS (SELECT dwStandardsteuersatz FROM tLandDetails " +
                "                WHERE flLand = l1.La_Id and dwStandardsteuersatz > 0))");
  };
  EXPECT_EQ(country("DE"), K{countryId("DE")});
  EXPECT_EQ(country("GB"), K{countryId("GB")});  // once had a rate
  EXPECT_TRUE(country("CH").empty());
}

TEST_F(CountryStatements, OssRateIdOfACountryAndPercentageOnADay) {
  auto byIso = [&](const std::string& iso, const std::string& day, const std::string& percent) {
    return keys(
        "SELECT REt_MossSteuersaetze_Id FROM REt_MossSteuersaetze S1  INNER JOIN dbo.Land L1 ON "
        "L1.La_Id = S1.La_Id "
        " WHERE l1.dcISO2 = '" +
        iso + "'" + "   AND s1.GueltigAb = (SELECT MAX(GueltigAb) FROM dbo.REt_MossSteuersaetze " +
        "                        WHERE GueltigAb <= CAST('" + day + "' AS DATETIME)" +
        "                          AND La_Id = L1.La_Id) " + "   AND s1.Steuersatz = " + percent);
  };
  auto expected = [&](const std::string& iso, const std::string& from, const std::string& percent) {
    return K{
        id("SELECT r.REt_MossSteuersaetze_Id FROM REt_MossSteuersaetze r INNER JOIN Land l ON "
           "l.La_Id = r.La_Id "
           "WHERE l.dcISO2 = '" +
           iso + "' AND r.GueltigAb = '" + from + "' AND r.Steuersatz = " + percent)};
  };
  EXPECT_EQ(byIso("AT", "01.08.2021", "13"), expected("AT", "20210701", "13"));
  EXPECT_EQ(byIso("FR", "01.07.2021 13:45:00", "5.5"), expected("FR", "20210701", "5.5"));
  EXPECT_EQ(byIso("LU", "01.06.2023", "16"), expected("LU", "20230101", "16"));
  EXPECT_TRUE(byIso("LU", "01.06.2023", "17").empty());  // only in older and later sets
  EXPECT_TRUE(byIso("AT", "30.06.2021", "13").empty());
  EXPECT_EQ(keys("SELECT REt_MossSteuersaetze_Id FROM REt_MossSteuersaetze S1  INNER JOIN dbo.Land "
                 "L1 ON L1.La_Id = S1.La_Id "
                 " WHERE l1.La_Id = " +
                 countryId("FR") +
                 "   AND s1.GueltigAb = (SELECT MAX(GueltigAb) FROM dbo.REt_MossSteuersaetze "
                 "                        WHERE GueltigAb <= CAST('15.08.2022' AS DATETIME)"
                 "                          AND La_Id = L1.La_Id)    AND s1.Steuersatz = 2.1"),
            expected("FR", "20210701", "2.1"));
}

TEST_F(CountryStatements, DetailsValidOnAKeyDay) {
  const std::string ie = countryId("IE");
  auto details = [&](const std::string& dayCondition) {
    return rows(
        "Select TOP 1 flLand AS plID, ddGueltigAb AS pdtGueltigab, dlLaendergruppe as "
        "plLaendergruppe, "
        "dwStandardsteuersatz as MossProzentsatz FROM tLandDetails WHERE tLandDetails.flLand=" +
            ie + dayCondition + " ORDER BY ddGueltigAb DESC",
        4);
  };
  EXPECT_EQ(details(" AND ddGueltigAb <= '20210228 00:00:00'"),
            (Rows{{ie, "2020-09-01 00:00:00", "1", "21"}}));
  EXPECT_EQ(details(" AND ddGueltigAb <= '20210301 00:00:00'"),
            (Rows{{ie, "2021-03-01 00:00:00", "1", "23"}}));
  EXPECT_EQ(details(""), (Rows{{ie, "2021-03-01 00:00:00", "1", "23"}}));
  EXPECT_TRUE(details(" AND ddGueltigAb <= '20141231 00:00:00'").empty());
}

TEST_F(CountryStatements, DoubleTaxationRowOfTheYear) {
  auto dba = [&](const std::string& country, int year) {
    return rows(
        "Select TOP 1 idLandDBA AS plID, flLand AS plLandID, La_Kurz AS psLandkurz, dlSTADAT as "
        "plSTADAT, "
        "dlSTABSJ as plSTABSJ, dlSTABSS as plSTABSS, dlSTAFPR as plSTAFPR, dbSTAFRE as pbSTAFRE, "
        "dbSTAANR as pbSTAANR, "
        "dbSTADIV as pbSTADIV, dbSTAZIN as pbSTAZIN, dbSTALIZ as pbSTALIZ, dbSTAVRA as pbSTAVRA, "
        "dbSTAASR as pbSTAASR, "
        "dbSTAEKK as pbSTAEKK, dbSTAEKG as pbSTAEKG, dbSTOKA as pbSTOKA, dbSTAUBV as pbSTAUBV, "
        "dbSTAPUG as pbSTAPUG, "
        "dbSTAFIK as pbSTAFIK, dbSTAFAS as pbSTAFAS, dbSTAEKU as pbSTAEKU, dbSTAAUG as pbSTAAUG, "
        "dbSTAEVG as pbSTAEVG, "
        "dbSTASDV as pbSTASDV, dbSTAUSA as pbSTAUSA, dbSTAVOK as pbSTAVOK, dbSTAPRO as pbSTAPRO"
        " FROM Land LEFT JOIN tLandDBA ON Land.La_Id = tLandDBA.flLand WHERE Land.dcLandtyp Like "
        "'%S%' AND Land.La_Id=" +
            countryId(country) + " AND dlSTADAT <= " + std::to_string(year) +
            " ORDER BY dlSTADAT DESC;",
        15);
  };
  const std::string fr = countryId("FR");
  EXPECT_EQ(dba("FR", 2015),
            (Rows{{"1", fr, "F", "2008", "15", "0", "0", "1", "0", "1", "1", "0", "0", "0", "0"}}));
  EXPECT_EQ(dba("FR", 2016).front()[3], "2016");
  EXPECT_EQ(dba("FR", 2016).front()[14], "1");  // STAEKK from 2016 on
  EXPECT_TRUE(dba("FR", 2007).empty());
  EXPECT_TRUE(dba("VA", 2020).empty());  // no tax country
}

TEST_F(CountryStatements, FederalStatesByNameOrById) {
  const std::string states =
      "Select Bul_Id as plID, Bul_Name as psName, dcKey as psKey FROM Bundesland";
  EXPECT_EQ(
      column(rows(states + " ORDER BY Bul_Name", 2), 1),
      (K{"Baden-Württemberg", "Bayern", "Berlin", "Brandenburg", "Bremen", "Hamburg", "Hessen",
         "Mecklenburg-Vorpommern", "Niedersachsen", "Nordrhein-Westfalen", "Rheinland-Pfalz",
         "Saarland", "Sachsen", "Sachsen-Anhalt", "Schleswig-Holstein", "Thüringen"}));
  EXPECT_EQ(rows(states + " WHERE Bul_Id = 2 ORDER BY Bul_Name", 3), (Rows{{"2", "Bayern", "BY"}}));
  EXPECT_EQ(keys(states + " WHERE (Bul_Name LIKE '%SACHSEN%') ORDER BY Bul_Name"),
            (K{"9", "13", "14"}));
  EXPECT_EQ(keys(states + " WHERE Bul_Name = 'thüringen'"), K{"16"});
  EXPECT_TRUE(rows(states + " WHERE Bul_Id = 99 ORDER BY Bul_Name").empty());
}

}  // namespace
}  // namespace schema::testing
