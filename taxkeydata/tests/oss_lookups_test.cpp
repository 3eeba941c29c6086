// The OSS and MOSS lookups of OISteuerSatzClass over the scripted services, with the real
// country objects of countrydata.so: what they answer from the lists, which country objects
// they make and keep, the markers that let the property lets fill pcProzent, and their error
// chains with the clean-up on the way.
#include "oss_fixture.h"

namespace taxkeydata::test {
namespace {

const com::Error kExecuteError(-2147217900, "sqlbridge.CRecordset", "Falsche Syntax");

class MossLookup : public OssLookups {
 protected:
  MossLookup() {
    mossRows = {mossRow(7, "Frankreich", 2000, "FR"), mossRow(9, "Irland", 2300, "IE"),
                mossRow(9, "Irland", 2100, "IE"), mossRow(12, "Finnland", 2550, "FI")};
  }
  com::Currency moss(int32_t country, com::DateValue day = on(2021, 7, 1)) {
    return rate->gcGetMossKeaLandStSatzProz(day, country);
  }
};

TEST_F(MossLookup, TheCountrysEntryGivesItsRate) {
  EXPECT_EQ(moss(7), percent(2000));
  EXPECT_EQ(moss(12), percent(2550));   // the list's text "25,5", read under the regional setting
  EXPECT_EQ(moss(9), percent(2300));    // of two entries of a country, the first
  EXPECT_EQ(moss(4), com::Currency{});  // a country the list leaves out
}

TEST_F(MossLookup, OneCountryObjectIsKeptAndAsksForItsListEveryTime) {
  moss(7);
  moss(9, on(2020, 9, 1));
  ASSERT_EQ(countries.created.size(), 1u);
  EXPECT_FALSE(countries.at(0).pbOssStichtagAktiv());
  ASSERT_EQ(statements().size(), 2u);
  EXPECT_NE(statements().at(1).first.find("(ddGueltigAb <= '20200901 00:00:00')"),
            std::string::npos);
}

TEST_F(MossLookup, TheZeroDateOrCountry0AsksNobody) {
  EXPECT_EQ(moss(7, com::DateValue{}), com::Currency{});
  EXPECT_EQ(moss(0), com::Currency{});
  EXPECT_TRUE(countries.created.empty());
  EXPECT_TRUE(statements().empty());
}

TEST_F(MossLookup, ThePropertyFillsThePercentageForMarker6Only) {
  rate->pdtEuMossKeaGueltigVon = on(2021, 7, 1);
  rate->pcProzent = percent(1900);
  for (uint8_t marker : {0, 1, 5, 7, 8, 9}) {
    rate->pbyKz_EU = marker;
    rate->letEuMossKeaLandId(7);
    EXPECT_EQ(rate->pcProzent, percent(1900)) << int(marker);
    EXPECT_EQ(rate->wlEuMossKeaLandId, 7);
  }
  EXPECT_TRUE(statements().empty());
  rate->pbyKz_EU = 6;
  rate->letEuMossKeaLandId(0);
  EXPECT_EQ(rate->pcProzent, percent(1900));
  rate->letEuMossKeaLandId(12);
  EXPECT_EQ(rate->pcProzent, percent(2550));
  EXPECT_EQ(rate->wlEuMossKeaLandId, 12);
  // By name the country is only stored.
  std::string name = "wlEuMossKeaLandId";
  rate->pvProperty(name, Variant(int32_t(7)));
  EXPECT_EQ(rate->pcProzent, percent(2550));
  EXPECT_EQ(rate->wlEuMossKeaLandId, 7);
  // Late bound the property looks the rate up.
  com::letProperty(*rate, "wlEuMossKeaLandId", Variant(int32_t(9)));
  EXPECT_EQ(rate->pcProzent, percent(2300));
}

// The failures of the property keep pcProzent and leave the country stored.
struct MossFailure {
  const char* name;
  std::function<void(OISteuerSatzClass& rate, std::vector<Row>& mossRows)> arrange;
  int32_t number;
  std::string source;
};

void PrintTo(const MossFailure& c, std::ostream* os) { *os << c.name; }

class MossPropertyFailure : public MossLookup, public ::testing::WithParamInterface<MossFailure> {};

TEST_P(MossPropertyFailure, ReachesTheCallerWithTheWholeChain) {
  const MossFailure& c = GetParam();
  rate->pbyKz_EU = 6;
  rate->pdtEuMossKeaGueltigVon = on(2021, 7, 1);
  rate->pcProzent = percent(1900);
  c.arrange(*rate, mossRows);
  com::Error e = errorOf([&] { rate->letEuMossKeaLandId(7); });
  EXPECT_EQ(e.number(), c.number);
  EXPECT_EQ(e.source().substr(e.source().find("\r\n")), c.source);
  EXPECT_EQ(rate->pcProzent, percent(1900));
  EXPECT_EQ(rate->wlEuMossKeaLandId, 7);
}

INSTANTIATE_TEST_SUITE_P(
    OISteuerSatzClass, MossPropertyFailure,
    ::testing::Values(
        // The zero date fails the list itself: the country object's line comes first.
        MossFailure{
            "never_set_day",
            [](OISteuerSatzClass& r, auto&) { r.pdtEuMossKeaGueltigVon = com::DateValue{}; },
            com::err::InvalidUseOfNull,
            lines({"countrydata.OILandClass.pvMossLaender",
                   "taxkeydata.OISteuerSatzClass.mInitLaender",
                   "taxkeydata.OISteuerSatzClass.mcGetMossKeaLandStSatzProz",
                   "taxkeydata.OISteuerSatzClass.wlEuMossKeaLandId"})},
        // No country qualifies: the list has no upper bound to walk to.
        MossFailure{"list_without_elements", [](auto&, std::vector<Row>& rows) { rows.clear(); },
                    com::err::SubscriptOutOfRange,
                    lines({"taxkeydata.OISteuerSatzClass.mcGetMossKeaLandStSatzProz",
                           "taxkeydata.OISteuerSatzClass.wlEuMossKeaLandId"})},
        MossFailure{"entry_that_does_not_convert",
                    [](auto&, std::vector<Row>& rows) {
                      rows = {Row{{"ID", Variant("x")}, {"Proz", Variant(percent(2000))}}};
                    },
                    com::err::TypeMismatch,
                    lines({"taxkeydata.OISteuerSatzClass.mcGetMossKeaLandStSatzProz",
                           "taxkeydata.OISteuerSatzClass.wlEuMossKeaLandId"})},
        MossFailure{"rate_that_does_not_convert",
                    [](auto&, std::vector<Row>& rows) {
                      rows = {Row{{"ID", Variant(int32_t(7))}, {"Proz", Variant("n/a")}}};
                    },
                    com::err::TypeMismatch,
                    lines({"taxkeydata.OISteuerSatzClass.mcGetMossKeaLandStSatzProz",
                           "taxkeydata.OISteuerSatzClass.wlEuMossKeaLandId"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MossLookup, TheLookupItselfFailsWithItsOwnName) {
  mossRows.clear();
  com::DateValue day = on(2021, 7, 1);
  int32_t country = 7;
  com::Error e = errorOf([&] { rate->gcGetMossKeaLandStSatzProz(day, country); });
  EXPECT_EQ(e.number(), com::err::SubscriptOutOfRange);
  EXPECT_EQ(e.source(), kStamp + "Runtime" +
                            lines({"taxkeydata.OISteuerSatzClass.mcGetMossKeaLandStSatzProz",
                                   "taxkeydata.OISteuerSatzClass.gcGetMossKeaLandStSatzProz"}));
}

// ---- the OSS rate id of a country and percentage ----

class OssIdLookup : public OssLookups {
 protected:
  OssIdLookup() {
    ossRows = {ossRow(31, 7, "Frankreich", 2000, "FR"), ossRow(32, 7, "Frankreich", 550, "FR"),
               ossRow(40, 9, "Irland", 550, "IE"), ossRow(41, 9, "Irland", 1350, "IE")};
  }
  int32_t id(int32_t country, com::Currency p, com::DateValue day = on(2021, 7, 1)) {
    return rate->glGetOSSStSatzId_LandIdStProz(day, country, p);
  }
};

TEST_F(OssIdLookup, TheEntryOfCountryAndPercentageGivesItsId) {
  EXPECT_EQ(id(7, percent(550)), 32);
  EXPECT_EQ(id(9, percent(550)), 40);
  EXPECT_EQ(id(9, percent(1350)), 41);
  EXPECT_EQ(id(7, percent(1350)), 0);  // a percentage of another country
  EXPECT_EQ(id(12, percent(2000)), 0);
}

TEST_F(OssIdLookup, EachCallHasACountryObjectOfItsOwnAndClosesIt) {
  services.traces.setup([](service_doubles::ScriptedTrace& t) { t.flags = 0x40; });
  id(7, percent(550));
  id(9, percent(550));
  ASSERT_EQ(countries.created.size(), 2u);
  size_t closed = 0;
  for (const auto& trace : services.traces.created())
    for (const auto& line : trace->lines)
      if (line.source == "countrydata.OILandClass" && line.text == "gCloseSet") ++closed;
  EXPECT_EQ(closed, 2u);
  EXPECT_TRUE(countries.at(0).pbOssStichtagAktiv());  // left as created
}

TEST_F(OssIdLookup, ADayWithoutRatesHasNoId) {
  ossRows.clear();
  EXPECT_EQ(id(7, percent(550)), 0);
}

TEST_F(OssIdLookup, AFailureClosesTheCountryObjectAndCarriesBothLines) {
  services.traces.setup([](service_doubles::ScriptedTrace& t) { t.flags = 0x40; });
  services.crecordsets.setup(
      [](service_doubles::ScriptedCRecordset& rs) { rs.log.failOn("glExecute", kExecuteError); });
  com::Error e = errorOf([&] { id(7, percent(550)); });
  EXPECT_EQ(e.number(), kExecuteError.number());
  EXPECT_EQ(e.source(), kCountryStamp + "sqlbridge.CRecordset" +
                            lines({"countrydata.OILandClass.pvOSSLaender",
                                   "taxkeydata.OISteuerSatzClass.mlGetOSSStSatzId_LandIdStProz",
                                   "taxkeydata.OISteuerSatzClass.glGetOSSStSatzId_LandIdStProz"}));
  ASSERT_EQ(countries.created.size(), 1u);
  EXPECT_EQ(services.traces.created().back()->lines.back().text, "gCloseSet");
}

TEST_F(OssIdLookup, AnEntryThatDoesNotConvertFails) {
  ossRows = {Row{
      {"ID", Variant(int32_t(31))}, {"LAND_ID", Variant(int32_t(7))}, {"Proz", Variant("n/a")}}};
  com::Error e = errorOf([&] { id(7, percent(550)); });
  EXPECT_EQ(e.number(), com::err::TypeMismatch);
}

// ---- by OSS rate id ----

class RateIdLookup : public OssLookups {
 protected:
  RateIdLookup() {
    rateRows = {Row{{"Steuersatz", Variant(percent(550))}, {"dcISO2", Variant("FR")}}};
  }
};

TEST_F(RateIdLookup, PercentageOfARate) {
  int32_t id = 32;
  EXPECT_EQ(rate->gcGetOSS_StSatzProz(id), percent(550));
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"gBegin", "glExecute", "gcGetField", "gEnd", "gClose"}));
  EXPECT_EQ(services.crecordsets.last().log.last("gcGetField").args.at(0).stringValue(),
            "Steuersatz");
  rateRows.clear();
  EXPECT_EQ(rate->gcGetOSS_StSatzProz(id), com::Currency{});
  EXPECT_EQ(calls(), (std::vector<std::string>{"gBegin", "glExecute", "gEnd", "gClose"}));
  // No command context is asked for.
  EXPECT_TRUE(services.globals.created().empty());
}

TEST_F(RateIdLookup, CountryAndPercentageOfARate) {
  int32_t id = 32;
  std::string iso2 = "--";
  com::Currency p = percent(100);
  EXPECT_TRUE(rate->gbGetOSSLandIsoProz_StSatzId(id, iso2, p));
  EXPECT_EQ(iso2, "FR");
  EXPECT_EQ(p, percent(550));
  EXPECT_EQ(calls(), (std::vector<std::string>{"gBegin", "glExecute", "gsGetField", "gcGetField",
                                               "gEnd", "gClose"}));
  rateRows.clear();
  iso2 = "--";
  p = percent(100);
  EXPECT_FALSE(rate->gbGetOSSLandIsoProz_StSatzId(id, iso2, p));
  EXPECT_EQ(iso2, "--");
  EXPECT_EQ(p, percent(100));
  id = 0;
  EXPECT_FALSE(rate->gbGetOSSLandIsoProz_StSatzId(id, iso2, p));
  // Late bound the out arguments come back.
  std::vector<Variant> args = {Variant(int32_t(32)), Variant(""), Variant(percent(0))};
  rateRows = {Row{{"Steuersatz", Variant(percent(2000))}, {"dcISO2", Variant("AT")}}};
  EXPECT_TRUE(com::call(*rate, "gbGetOSSLandIsoProz_StSatzId", args).boolValue());
  EXPECT_EQ(args.at(1).stringValue(), "AT");
  EXPECT_EQ(args.at(2).currencyValue(), percent(2000));
}

TEST_F(RateIdLookup, ThePropertyFillsThePercentageForMarkers7To9Only) {
  rate->pcProzent = percent(1900);
  for (uint8_t marker : {0, 1, 5, 6}) {
    rate->pbyKz_EU = marker;
    rate->letEuOssStSatzId(32);
    EXPECT_EQ(rate->pcProzent, percent(1900)) << int(marker);
  }
  EXPECT_TRUE(statements().empty());
  for (uint8_t marker : {7, 8, 9}) {
    rate->pcProzent = percent(1900);
    rate->pbyKz_EU = marker;
    rate->letEuOssStSatzId(32);
    EXPECT_EQ(rate->pcProzent, percent(550)) << int(marker);
  }
  rate->pcProzent = percent(1900);
  rate->letEuOssStSatzId(0);
  EXPECT_EQ(rate->pcProzent, percent(1900));
  rateRows.clear();  // no such rate
  rate->letEuOssStSatzId(33);
  EXPECT_EQ(rate->pcProzent, percent(1900));
  EXPECT_EQ(rate->wlEuOssStSatzId, 33);
  rateRows = {Row{{"Steuersatz", Variant(percent(2000))}, {"dcISO2", Variant("AT")}}};
  com::letProperty(*rate, "wlEuOssStSatzId", Variant(int32_t(34)));
  EXPECT_EQ(rate->pcProzent, percent(2000));
}

TEST_F(RateIdLookup, FailuresCarryWorkerAndOperationWithTheCleanUpEachDoes) {
  services.crecordsets.setup(
      [](service_doubles::ScriptedCRecordset& rs) { rs.log.failOn("glExecute", kExecuteError); });
  const std::string first = kStamp + "sqlbridge.CRecordset";
  int32_t id = 32;
  com::Error e = errorOf([&] { rate->gcGetOSS_StSatzProz(id); });
  EXPECT_EQ(e.number(), kExecuteError.number());
  EXPECT_EQ(e.source(), first + lines({"taxkeydata.OISteuerSatzClass.mcGetOSS_StSatzProz",
                                       "taxkeydata.OISteuerSatzClass.gcGetOSS_StSatzProz"}));
  EXPECT_EQ(calls(), (std::vector<std::string>{"gBegin", "glExecute"}));  // released as it is

  std::string iso2 = "--";
  com::Currency p = percent(100);
  e = errorOf([&] { rate->gbGetOSSLandIsoProz_StSatzId(id, iso2, p); });
  EXPECT_EQ(e.source(),
            first + lines({"taxkeydata.OISteuerSatzClass.mbGetOSSLandIsoProz_StSatzId",
                           "taxkeydata.OISteuerSatzClass.gbGetOSSLandIsoProz_StSatzId"}));
  EXPECT_EQ(calls(), (std::vector<std::string>{"gBegin", "glExecute", "gEnd", "gClose"}));

  rate->pbyKz_EU = 8;
  rate->pcProzent = percent(1900);
  e = errorOf([&] { rate->letEuOssStSatzId(35); });
  EXPECT_EQ(e.source(), first + lines({"taxkeydata.OISteuerSatzClass.mbGetOSSLandIsoProz_StSatzId",
                                       "taxkeydata.OISteuerSatzClass.wlEuOssStSatzId"}));
  EXPECT_EQ(rate->pcProzent, percent(1900));
  EXPECT_EQ(rate->wlEuOssStSatzId, 35);
}

}  // namespace
}  // namespace taxkeydata::test
