// The OSS and MOSS lookups of OILandClass on a database made as the platform makes it, through
// the real record-set services (sqlbridge, basicsvc). Expected values come from the demo data
// (schema/) and the update of release 21.2: the OSS rates from 01.07.2021 for the member states
// and Northern Ireland, the standard rates of the country details copied as rate sets of their
// days, the later sets of Luxembourg, Estonia and Finland; the standard rates of the country
// details since 2015. The MOSS cases that the demo data does not hold get rows of their own
// (MossCases).
#include <gtest/gtest.h>

#include "com/convert.h"
#include "com/registry.h"
#include "countrydata/oilandclass.h"
#include "session/testing.h"

namespace countrydata::testing {
namespace {

using com::Variant;

double day(int y, int m, int d) { return com::dateSerial(y, m, d); }
com::Currency percent(int64_t hundredths) { return com::Currency::fromScaled(hundredths * 100); }

std::vector<std::string> elements(const Variant& list) {
  std::vector<std::string> out;
  if (!list.array().dimensioned()) return out;
  for (const Variant& e : list.array().elements()) out.push_back(e.stringValue());
  return out;
}

// The elements of one country (by its name field).
std::vector<std::string> ofCountry(const std::vector<std::string>& list, const std::string& name,
                                   int nameField) {
  std::vector<std::string> out;
  for (const std::string& e : list) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t bar; (bar = e.find('|', start)) != std::string::npos; start = bar + 1)
      fields.push_back(e.substr(start, bar - start));
    fields.push_back(e.substr(start));
    if (fields.at(nameField) == name) out.push_back(e);
  }
  return out;
}

// The elements without their leading id fields (rate id and country id).
std::vector<std::string> withoutIds(const std::vector<std::string>& list) {
  std::vector<std::string> out;
  for (const std::string& e : list) out.push_back(e.substr(e.find('|', e.find('|') + 1) + 1));
  return out;
}

class LookupDatabase : public session::testing::SharedDemoDatabase {
 protected:
  std::shared_ptr<OILandClassInterface> land = com::createAs<OILandClassInterface>(kLandProgId);
};

class OssOnDemoData : public LookupDatabase {
 protected:
  static void SetUpTestSuite() { createShared(); }

  int32_t idByCode(std::string iso2, double validOn, com::Currency percentage) {
    return land->plGetOssStSatzIdFromISO2StSatz(iso2, validOn, percentage);
  }
  int32_t idByCountry(const std::string& iso2, double validOn, com::Currency percentage) {
    int32_t country = countryId(iso2);
    const int32_t id = land->plGetOssStSatzIdFromLandIdStSatz(country, validOn, percentage);
    EXPECT_EQ(idByCode(iso2, validOn, percentage), id)
        << "the code and the country name the same rate";
    return id;
  }
};

TEST_F(OssOnDemoData, ListOfTheFirstDayHasEveryRateOfEveryCountryByNameThenRateDescending) {
  double first = day(2021, 7, 1);
  const std::vector<std::string> list = elements(land->pvOSSLaender(first));
  ASSERT_FALSE(list.empty());
  const std::string de = std::to_string(countryId("DE")), xi = std::to_string(countryId("XI"));
  EXPECT_EQ(
      ofCountry(list, "Deutschland", 2),
      (std::vector<std::string>{
          std::to_string(ossRateId("DE", "01.07.2021", "19")) + "|" + de + "|Deutschland|19|DE",
          std::to_string(ossRateId("DE", "01.07.2021", "7")) + "|" + de + "|Deutschland|7|DE"}));
  // Northern Ireland is a country of its own for the OSS.
  EXPECT_EQ(
      ofCountry(list, "Nordirland", 2),
      (std::vector<std::string>{
          std::to_string(ossRateId("XI", "01.07.2021", "20")) + "|" + xi + "|Nordirland|20|XI",
          std::to_string(ossRateId("XI", "01.07.2021", "5")) + "|" + xi + "|Nordirland|5|XI"}));
  // A rate of 0 is listed too; fractional rates as the regional settings write them.
  EXPECT_EQ(withoutIds(ofCountry(list, "Frankreich", 2)),
            (std::vector<std::string>{"Frankreich|20|FR", "Frankreich|10|FR", "Frankreich|5,5|FR",
                                      "Frankreich|2,1|FR", "Frankreich|0|FR"}));
  // The set of the first day only: Luxembourg's of 2021, not those of 2023 and 2024.
  EXPECT_EQ(withoutIds(ofCountry(list, "Luxemburg", 2)),
            (std::vector<std::string>{"Luxemburg|17|LU", "Luxemburg|14|LU", "Luxemburg|8|LU",
                                      "Luxemburg|3|LU"}));
  EXPECT_EQ(withoutIds({list.front()}), std::vector<std::string>{"Belgien|21|BE"});
  // Every rate entered for 01.07.2021, and the standard rate of the United Kingdom copied from
  // its details of 2015: that set ends (GueltigBis) on 31.12.2020, which no lookup reads.
  EXPECT_EQ(
      ofCountry(list, "Vereinigtes Königreich", 2),
      std::vector<std::string>{std::to_string(ossRateId("GB", "01.01.2015", "20")) + "|" +
                               std::to_string(countryId("GB")) + "|Vereinigtes Königreich|20|GB"});
  EXPECT_EQ(list.size(), static_cast<size_t>(number("SELECT COUNT(*) FROM dbo.REt_MossSteuersaetze "
                                                    "WHERE GueltigAb = '01.07.2021'")) +
                             1);
}

TEST_F(OssOnDemoData, ListOfALaterDayTakesEachCountrysLatestSet) {
  double later = day(2023, 6, 1);
  EXPECT_EQ(withoutIds(ofCountry(elements(land->pvOSSLaender(later)), "Luxemburg", 2)),
            (std::vector<std::string>{"Luxemburg|16|LU", "Luxemburg|13|LU", "Luxemburg|7|LU",
                                      "Luxemburg|3|LU"}));
  // The set of 2021 ends (GueltigBis) on 31.12.2023; the set of 2024 replaces it.
  double after = day(2024, 6, 1);
  EXPECT_EQ(withoutIds(ofCountry(elements(land->pvOSSLaender(after)), "Estland", 2)),
            (std::vector<std::string>{"Estland|22|EE", "Estland|9|EE", "Estland|5|EE"}));
}

TEST_F(OssOnDemoData, ListBeforeEveryRateSetIsUndimensioned) {
  double before = day(2014, 12, 31);
  Variant list = land->pvOSSLaender(before);
  ASSERT_TRUE(list.isArray());
  EXPECT_FALSE(list.array().dimensioned());
}

TEST_F(OssOnDemoData, RateIdsOfTheFirstDay) {
  const double first = day(2021, 7, 1);
  EXPECT_EQ(idByCountry("DE", first, percent(700)), ossRateId("DE", "01.07.2021", "7"));  // reduced
  EXPECT_EQ(idByCountry("DE", first, percent(1900)),
            ossRateId("DE", "01.07.2021", "19"));  // standard
  EXPECT_EQ(idByCountry("FR", first, percent(550)), ossRateId("FR", "01.07.2021", "5.5"));
  EXPECT_EQ(idByCountry("SI", first, percent(950)), ossRateId("SI", "01.07.2021", "9.5"));
  EXPECT_EQ(idByCountry("IE", first, percent(1350)), ossRateId("IE", "01.07.2021", "13.5"));
  EXPECT_EQ(idByCountry("FR", first, percent(0)), ossRateId("FR", "01.07.2021", "0"));
  EXPECT_EQ(idByCountry("XI", first, percent(2000)), ossRateId("XI", "01.07.2021", "20"));
  EXPECT_EQ(idByCountry("XI", first, percent(1900)), 0);
  EXPECT_EQ(idByCountry("FR", first, percent(750)), 0);  // 7.5 is registered nowhere
  EXPECT_EQ(idByCountry("DE", first, percent(1600)), 0);
  EXPECT_EQ(idByCode(" fr ", first, percent(550)),
            ossRateId("FR", "01.07.2021", "5.5"));  // as the database compares
  const double later = day(2021, 12, 24);
  EXPECT_EQ(idByCountry("DE", later, percent(700)), ossRateId("DE", "01.07.2021", "7"));
}

TEST_F(OssOnDemoData, RateIdsOfTheLaterSets) {
  EXPECT_EQ(idByCountry("LU", day(2023, 1, 1), percent(1600)),
            ossRateId("LU", "01.01.2023", "16"));  // the day itself
  EXPECT_EQ(idByCountry("LU", day(2022, 12, 31), percent(1600)), 0);
  EXPECT_EQ(idByCountry("LU", day(2022, 12, 31), percent(1700)),
            ossRateId("LU", "01.07.2021", "17"));
  // A percentage of an older set of the country only: not found.
  EXPECT_EQ(idByCountry("LU", day(2023, 6, 1), percent(800)), 0);
  EXPECT_EQ(idByCountry("LU", day(2024, 3, 1), percent(800)), ossRateId("LU", "01.01.2024", "8"));
  EXPECT_EQ(idByCountry("EE", day(2024, 6, 1), percent(2200)), ossRateId("EE", "01.01.2024", "22"));
  EXPECT_EQ(idByCountry("EE", day(2024, 6, 1), percent(2000)), 0);
  EXPECT_EQ(idByCountry("FI", day(2024, 9, 1), percent(2550)),
            ossRateId("FI", "01.09.2024", "25.5"));
  EXPECT_EQ(idByCountry("FI", day(2024, 8, 31), percent(2400)),
            ossRateId("FI", "01.07.2021", "24"));
  EXPECT_EQ(idByCountry("FI", day(2024, 9, 1), percent(2400)), 0);
}

TEST_F(OssOnDemoData, RateIdsOfNoRateSet) {
  EXPECT_EQ(idByCountry("DE", day(2014, 12, 31), percent(1900)), 0);  // before every set
  EXPECT_EQ(idByCountry("CH", day(2021, 7, 1), percent(0)), 0);       // no OSS country
  EXPECT_EQ(idByCode("XX", day(2021, 7, 1), percent(1900)), 0);
}

TEST_F(OssOnDemoData, CodesAreDataEvenWhenTheyLookLikeStatements) {
  const double first = day(2021, 7, 1);
  const int32_t countries = number("SELECT COUNT(*) FROM dbo.Land");
  for (std::string code :
       {"DE' OR '1'='1", "DE'; DELETE FROM dbo.Land; --", "DE' --", "'", "DE;"}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(idByCode(code, first, percent(1900)), 0);
    EXPECT_EQ(land->plGetMossLandIdFromISO2(code), 0);
  }
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.Land"), countries);
}

// ---- MOSS: the standard rates of the country details ----

class MossCases : public LookupDatabase {
 protected:
  // Zweitland (moss_fixtures.sql): two details rows on its latest day, and the code of Belgium.
  static void SetUpTestSuite() { createShared(COUNTRYDATA_MOSS_FIXTURES); }

  com::Currency rateOf(const std::string& iso2, double validOn) {
    int32_t country = countryId(iso2);
    return land->pcMossSteuer(country, validOn);
  }
  std::vector<std::string> listed(const std::string& name, double validOn) {
    return ofCountry(elements(land->pvMossLaender(validOn)), name, 1);
  }
  int32_t zweitland() { return number("SELECT La_Id FROM dbo.Land WHERE La_Kurz = N'ZW'"); }
};

TEST_F(MossCases, TheRowValidOnTheDayGivesTheRate) {
  const std::string de = std::to_string(countryId("DE"));
  // Germany: 19 from 2015, 16 from 01.07.2020, 19 from 01.01.2021.
  EXPECT_EQ(listed("Deutschland", day(2020, 9, 1)),
            std::vector<std::string>{de + "|Deutschland|16|DE"});
  EXPECT_EQ(listed("Deutschland", day(2020, 7, 1)),
            std::vector<std::string>{de + "|Deutschland|16|DE"});
  EXPECT_EQ(listed("Deutschland", day(2020, 6, 30)),
            std::vector<std::string>{de + "|Deutschland|19|DE"});
  EXPECT_EQ(rateOf("DE", day(2020, 9, 1)), percent(1600));
  EXPECT_EQ(rateOf("DE", day(2020, 7, 1)), percent(1600));  // the day of the change
  EXPECT_EQ(rateOf("DE", day(2020, 6, 30)), percent(1900));
  // Finland's fractional rate from 01.09.2024.
  EXPECT_EQ(listed("Finnland", day(2024, 9, 1)),
            std::vector<std::string>{std::to_string(countryId("FI")) + "|Finnland|25,5|FI"});
  EXPECT_EQ(rateOf("FI", day(2024, 9, 1)), percent(2550));
}

TEST_F(MossCases, AValidRateOfZeroLeavesTheCountryOut) {
  // The United Kingdom: 20 from 2015, 0 from 2021.
  EXPECT_EQ(listed("Vereinigtes Königreich", day(2016, 1, 1)).size(), 1u);
  EXPECT_TRUE(listed("Vereinigtes Königreich", day(2021, 7, 1)).empty());
  EXPECT_EQ(rateOf("GB", day(2016, 1, 1)), percent(2000));
  EXPECT_EQ(rateOf("GB", day(2021, 7, 1)), com::Currency{});
  EXPECT_EQ(rateOf("CH", day(2021, 7, 1)), com::Currency{});  // never above 0
  EXPECT_EQ(rateOf("VA", day(2021, 7, 1)), com::Currency{});  // no details at all
}

TEST_F(MossCases, TwoRowsOnTheLatestDay) {
  const std::string id = std::to_string(zweitland());
  EXPECT_EQ(listed("Zweitland", day(2021, 7, 1)),
            (std::vector<std::string>{id + "|Zweitland|18|BE", id + "|Zweitland|19,5|BE"}));
  int32_t country = zweitland();
  double validOn = day(2021, 7, 1);
  EXPECT_EQ(land->pcMossSteuer(country, validOn), com::Currency{});  // no single rate
  validOn = day(2019, 7, 1);
  EXPECT_EQ(land->pcMossSteuer(country, validOn), percent(1700));
}

TEST_F(MossCases, ListOrderAndADayBeforeEveryRow) {
  double validOn = day(2021, 7, 1);
  const std::vector<std::string> list = elements(land->pvMossLaender(validOn));
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front(), std::to_string(countryId("BE")) + "|Belgien|21|BE");
  double before = day(2014, 12, 31);
  Variant none = land->pvMossLaender(before);
  ASSERT_TRUE(none.isArray());
  EXPECT_FALSE(none.array().dimensioned());
}

TEST_F(MossCases, CountryOfACode) {
  std::string padded = "  AT ", austria = "AT", sharedCode = "BE", never = "CH", blank = "  ",
              unknown = "QQ";
  EXPECT_EQ(land->plGetMossLandIdFromISO2(padded), countryId("AT"));
  EXPECT_EQ(land->plGetMossLandIdFromISO2(austria), countryId("AT"));
  EXPECT_EQ(land->plGetMossLandIdFromISO2(sharedCode), 0);  // Belgium and Zweitland
  EXPECT_EQ(land->plGetMossLandIdFromISO2(never), 0);       // Switzerland never had a rate above 0
  EXPECT_EQ(land->plGetMossLandIdFromISO2(blank), 0);
  EXPECT_EQ(land->plGetMossLandIdFromISO2(unknown), 0);
  // Any details row above 0 counts, whatever its day: the United Kingdom's of 2015.
  std::string gb = "GB";
  EXPECT_EQ(land->plGetMossLandIdFromISO2(gb), countryId("GB"));
}

}  // namespace
}  // namespace countrydata::testing
