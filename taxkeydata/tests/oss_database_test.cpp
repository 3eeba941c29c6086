// The OSS and MOSS lookups of OISteuerSatzClass on a database made as the platform makes it,
// late bound through taxkeydata.so, which finds the country objects of countrydata.so only at
// run time, with the real services (rowsetcore, sqlbridge, basicsvc). Expected values come
// from the demo data and the update of release 21.2 (the OSS rates from 01.07.2021 for the
// member states and Northern Ireland, the later sets of Luxembourg, Estonia and Finland; the
// standard rates of the country details since 2015).
#include <gtest/gtest.h>

#include "com/convert.h"
#include "com/registry.h"
#include "session/testing.h"

namespace taxkeydata::test {
namespace {

using com::Variant;

Variant day(int y, int m, int d) { return Variant::date(com::dateSerial(y, m, d)); }
Variant percent(int64_t hundredths) { return Variant(com::Currency::fromScaled(hundredths * 100)); }

class OssRatesOnTheDemo : public session::testing::SharedDemoDatabase {
 protected:
  static void SetUpTestSuite() { createShared(); }
  void SetUp() override {
    SharedDemoDatabase::SetUp();
    rates = com::createObject("taxkeydata.OISteuerSatzClass");
  }
  Variant call(const char* member, std::vector<Variant> args) {
    return com::call(*rates, member, args);
  }
  int32_t ossId(const Variant& validOn, const std::string& iso2, int64_t hundredths) {
    return com::toLong(call("glGetOSSStSatzId_LandIdStProz",
                            {validOn, Variant(countryId(iso2)), percent(hundredths)}));
  }
  com::Currency moss(const Variant& validOn, const std::string& iso2) {
    return call("gcGetMossKeaLandStSatzProz", {validOn, Variant(countryId(iso2))}).currencyValue();
  }

  com::ObjectPtr rates;
};

TEST_F(OssRatesOnTheDemo, RateIdOfACountryAndPercentage) {
  const Variant first = day(2021, 7, 1);
  EXPECT_EQ(ossId(first, "DE", 700), ossRateId("DE", "01.07.2021", "7"));    // reduced
  EXPECT_EQ(ossId(first, "DE", 1900), ossRateId("DE", "01.07.2021", "19"));  // standard
  EXPECT_EQ(ossId(first, "FR", 550), ossRateId("FR", "01.07.2021", "5.5"));
  EXPECT_EQ(ossId(first, "SI", 950), ossRateId("SI", "01.07.2021", "9.5"));
  EXPECT_EQ(ossId(first, "IE", 1350), ossRateId("IE", "01.07.2021", "13.5"));
  EXPECT_EQ(ossId(first, "XI", 2000), ossRateId("XI", "01.07.2021", "20"));
  EXPECT_EQ(ossId(first, "FR", 750), 0);  // 7.5 is registered nowhere
  // Only the country's latest set on or before the day counts.
  EXPECT_EQ(ossId(day(2023, 6, 1), "LU", 800), 0);
  EXPECT_EQ(ossId(day(2023, 6, 1), "LU", 700), ossRateId("LU", "01.01.2023", "7"));
  EXPECT_EQ(ossId(day(2022, 12, 31), "LU", 800), ossRateId("LU", "01.07.2021", "8"));
  EXPECT_EQ(ossId(day(2024, 6, 1), "EE", 2200), ossRateId("EE", "01.01.2024", "22"));
  EXPECT_EQ(ossId(day(2024, 9, 1), "FI", 2550), ossRateId("FI", "01.09.2024", "25.5"));
  EXPECT_EQ(ossId(day(2024, 8, 31), "FI", 2550), 0);
  // A day before every rate set: the list is empty, there is no id.
  EXPECT_EQ(ossId(day(2014, 12, 31), "DE", 1900), 0);
  EXPECT_EQ(ossId(Variant::date(0), "DE", 1900), 0);
}

TEST_F(OssRatesOnTheDemo, CountryAndPercentageOfARateId) {
  std::vector<Variant> args = {Variant(ossRateId("FR", "01.07.2021", "5.5")), Variant(""),
                               percent(0)};
  EXPECT_TRUE(com::call(*rates, "gbGetOSSLandIsoProz_StSatzId", args).boolValue());
  EXPECT_EQ(args.at(1).stringValue(), "FR");
  EXPECT_EQ(args.at(2).currencyValue(), com::Currency::fromScaled(55000));
  // An id of an older set gives its percentage all the same.
  EXPECT_EQ(
      call("gcGetOSS_StSatzProz", {Variant(ossRateId("LU", "01.07.2021", "17"))}).currencyValue(),
      com::Currency::fromScaled(170000));
  std::vector<Variant> missing = {Variant(int32_t(999999)), Variant("--"), percent(100)};
  EXPECT_FALSE(com::call(*rates, "gbGetOSSLandIsoProz_StSatzId", missing).boolValue());
  EXPECT_EQ(missing.at(1).stringValue(), "--");
  EXPECT_EQ(missing.at(2).currencyValue(), com::Currency::fromScaled(10000));
  EXPECT_EQ(call("gcGetOSS_StSatzProz", {Variant(int32_t(999999))}).currencyValue(),
            com::Currency{});
}

TEST_F(OssRatesOnTheDemo, MossStandardRateOnADay) {
  // Germany: 19 from 2015, 16 from 01.07.2020, 19 from 01.01.2021.
  EXPECT_EQ(moss(day(2020, 9, 1), "DE"), com::Currency::fromScaled(160000));
  EXPECT_EQ(moss(day(2020, 7, 1), "DE"), com::Currency::fromScaled(160000));  // the day itself
  EXPECT_EQ(moss(day(2020, 6, 30), "DE"), com::Currency::fromScaled(190000));
  EXPECT_EQ(moss(day(2024, 9, 1), "FI"), com::Currency::fromScaled(255000));
  // The United Kingdom's valid rate of 0 from 2021 leaves it out of the list.
  EXPECT_EQ(moss(day(2021, 7, 1), "GB"), com::Currency{});
  EXPECT_EQ(moss(day(2016, 1, 1), "GB"), com::Currency::fromScaled(200000));
}

TEST_F(OssRatesOnTheDemo, ThePropertiesFillThePercentageForTheirMarkers) {
  com::letProperty(*rates, "pcProzent", percent(1900));
  com::letProperty(*rates, "pbyKz_EU", Variant(uint8_t(8)));
  com::letProperty(*rates, "wlEuOssStSatzId", Variant(ossRateId("FR", "01.07.2021", "5.5")));
  EXPECT_EQ(com::getProperty(*rates, "pcProzent").currencyValue(),
            com::Currency::fromScaled(55000));
  com::letProperty(*rates, "pbyKz_EU", Variant(uint8_t(6)));
  com::letProperty(*rates, "wlEuOssStSatzId", Variant(ossRateId("DE", "01.07.2021", "19")));
  EXPECT_EQ(com::getProperty(*rates, "pcProzent").currencyValue(),
            com::Currency::fromScaled(55000));  // marker 6 takes no OSS rate
  com::letProperty(*rates, "pdtEuMossKeaGueltigVon", day(2020, 9, 1));
  com::letProperty(*rates, "wlEuMossKeaLandId", Variant(countryId("DE")));
  EXPECT_EQ(com::getProperty(*rates, "pcProzent").currencyValue(),
            com::Currency::fromScaled(160000));
}

}  // namespace
}  // namespace taxkeydata::test
