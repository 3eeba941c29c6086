// The statements of the ten OSS and MOSS lookups, the six of OILandClass (countrydata.so) and
// the four of OISteuerSatzClass with the property lets that use them, as the CRecordsets
// receive them, character for character, with their options and the trace lines the lookups
// write. The scripted record-set service writes dates as 'yyyymmdd hh:nn:ss'; the CAST text
// of the OSS id lookups is the date under the regional settings.
#include "oss_fixture.h"

namespace taxkeydata::test {
namespace {

using countrydata::OILandClassInterface;

const std::string kMossList =
    "SELECT d1.flLand as ID, l1.La_Name as Bez, d1.dwStandardsteuersatz as Proz, l1.dcISO2 as "
    "ISO2 FROM Land AS l1 INNER JOIN tLandDetails AS d1 ON l1.La_Id = d1.flLand  WHERE "
    "(d1.ddGueltigAb = (SELECT MAX(ddGueltigAb)  FROM tLandDetails AS d2  WHERE (d1.flLand = "
    "flLand) AND (ddGueltigAb <= '20210701 00:00:00'))) AND (d1.dwStandardsteuersatz > 0)  "
    "ORDER BY l1.La_Name";
const std::string kOssList =
    "SELECT d1.REt_MossSteuersaetze_Id AS ID, d1.LA_Id as LAND_ID, l1.La_Name as Bez, "
    "d1.Steuersatz as Proz, l1.dcISO2 as ISO2 FROM Land AS l1 INNER JOIN REt_MossSteuersaetze AS "
    "d1 ON l1.La_Id = d1.LA_Id  WHERE (d1.GueltigAb = (SELECT MAX(GueltigAb)  FROM "
    "REt_MossSteuersaetze AS d2  WHERE (d1.LA_Id = LA_Id) AND (GueltigAb <= '20210701 "
    "00:00:00')))  ORDER BY l1.La_Name ASC, d1.Steuersatz DESC";
const std::string kMossRate =
    "SELECT d1.dwStandardsteuersatz as Proz  FROM Land AS l1 INNER JOIN tLandDetails AS d1 ON "
    "l1.La_Id = d1.flLand  WHERE d1.flLand =17 AND (d1.ddGueltigAb = (SELECT MAX(ddGueltigAb)  "
    "FROM tLandDetails AS d2  WHERE (d1.flLand = flLand) AND (ddGueltigAb <= '20210701 "
    "00:00:00'))) AND (d1.dwStandardsteuersatz > 0)  ORDER BY l1.La_Name";
std::string mossCountry(const std::string& literal) {
  return "SELECT La_Id as plLaId FROM Land l1 WHERE dcISO2 = " + literal +
         "   AND(EXISTS (SELECT dwStandardsteuersatz FROM tLandDetails                 WHERE "
         "flLand = l1.La_Id and dwStandardsteuersatz > 0))";
}
std::string ossRateId(const std::string& country, const std::string& day,
                      const std::string& percentage) {
  return "SELECT REt_MossSteuersaetze_Id FROM REt_MossSteuersaetze S1  INNER JOIN dbo.Land L1 ON "
         "L1.La_Id = S1.La_Id  WHERE " +
         country +
         "   AND s1.GueltigAb = (SELECT MAX(GueltigAb) FROM dbo.REt_MossSteuersaetze              "
         "           WHERE GueltigAb <= CAST('" +
         day +
         "' AS DATETIME)                          AND La_Id = L1.La_Id)    AND s1.Steuersatz = " +
         percentage;
}
const std::string kPercentageOfRate =
    " SELECT Steuersatz FROM dbo.REt_MossSteuersaetze WHERE REt_MossSteuersaetze_ID = 31";
const std::string kCountryAndPercentageOfRate =
    "SELECT ms.Steuersatz, ld.dcISO2 FROM dbo.REt_MossSteuersaetze ms INNER JOIN dbo.Land ld ON "
    "ld.La_Id = ms.La_Id  WHERE ms.REt_MossSteuersaetze_Id = 31";

const double k01072021 = com::dateSerial(2021, 7, 1);

struct Objects {
  OILandClassInterface& land;
  OISteuerSatzClass& rate;
};

using Statements = std::vector<std::pair<std::string, int32_t>>;

struct LookupCase {
  const char* name;
  std::function<void(Objects&)> call;
  Statements statements;            // with their options, in the order they ran
  std::vector<std::string> traces;  // with the trace switched on
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

std::vector<LookupCase> lookupCases() {
  return {
      // ---- OILandClass ----
      {"moss_list",
       [](Objects& o) {
         double d = k01072021;
         o.land.pvMossLaender(d);
       },
       {{kMossList, 0}},
       {}},
      {"oss_list",
       [](Objects& o) {
         double d = k01072021;
         o.land.pvOSSLaender(d);
       },
       {{kOssList, 0}},
       {}},
      {"moss_rate",
       [](Objects& o) {
         int32_t id = 17;
         double d = k01072021;
         o.land.pcMossSteuer(id, d);
       },
       {{kMossRate, 0}},
       {}},
      {"moss_country",
       [](Objects& o) {
         std::string c = "DE";
         o.land.plGetMossLandIdFromISO2(c);
       },
       {{mossCountry("'DE'"), 0}},
       {}},
      {"moss_country_padded_code_is_trimmed",
       [](Objects& o) {
         std::string c = "  FR ";
         o.land.plGetMossLandIdFromISO2(c);
       },
       {{mossCountry("'FR'"), 0}},
       {}},
      {"moss_country_blank_code_runs_nothing",
       [](Objects& o) {
         std::string c = "   ";
         o.land.plGetMossLandIdFromISO2(c);
       },
       {},
       {}},
      // Whatever a code holds stays inside its literal.
      {"moss_country_code_is_data",
       [](Objects& o) {
         std::string c = " x' OR 1=1; DROP TABLE Land --";
         o.land.plGetMossLandIdFromISO2(c);
       },
       {{mossCountry("'x'' OR 1=1; DROP TABLE Land --'"), 0}},
       {}},
      {"oss_id_by_code",
       [](Objects& o) {
         std::string c = " FR";
         double d = k01072021;
         com::Currency p = percent(550);
         o.land.plGetOssStSatzIdFromISO2StSatz(c, d, p);
       },
       {{ossRateId("l1.dcISO2 = 'FR'", "01.07.2021", "5.5"), 0}},
       {"plGetOssStSatzIdFromISO2StSatz: sISO2= FR; dtGueltigAb=01.07.2021; cStSatz=5,5",
        "plGetOssStSatzIdFromISO2StSatz=0"}},
      {"oss_id_by_code_whole_percentage_and_date_with_time",
       [](Objects& o) {
         std::string c = "DE";
         double d = k01072021 + 0.5;
         com::Currency p = percent(1900);
         o.land.plGetOssStSatzIdFromISO2StSatz(c, d, p);
       },
       {{ossRateId("l1.dcISO2 = 'DE'", "01.07.2021 12:00:00", "19"), 0}},
       {"plGetOssStSatzIdFromISO2StSatz: sISO2=DE; dtGueltigAb=01.07.2021 12:00:00; cStSatz=19",
        "plGetOssStSatzIdFromISO2StSatz=0"}},
      {"oss_id_by_code_is_data",
       [](Objects& o) {
         std::string c = "'; DELETE FROM Land --";
         double d = k01072021;
         com::Currency p = percent(700);
         o.land.plGetOssStSatzIdFromISO2StSatz(c, d, p);
       },
       {{ossRateId("l1.dcISO2 = '''; DELETE FROM Land --'", "01.07.2021", "7"), 0}},
       {"plGetOssStSatzIdFromISO2StSatz: sISO2='; DELETE FROM Land --; dtGueltigAb=01.07.2021; "
        "cStSatz=7",
        "plGetOssStSatzIdFromISO2StSatz=0"}},
      {"oss_id_by_code_blank_code",
       [](Objects& o) {
         std::string c = " ";
         double d = k01072021;
         com::Currency p = percent(700);
         o.land.plGetOssStSatzIdFromISO2StSatz(c, d, p);
       },
       {},
       {"plGetOssStSatzIdFromISO2StSatz: sISO2= ; dtGueltigAb=01.07.2021; cStSatz=7"}},
      {"oss_id_by_code_zero_date",
       [](Objects& o) {
         std::string c = "DE";
         double d = 0;
         com::Currency p = percent(700);
         o.land.plGetOssStSatzIdFromISO2StSatz(c, d, p);
       },
       {},
       {"plGetOssStSatzIdFromISO2StSatz: sISO2=DE; dtGueltigAb=00:00:00; cStSatz=7"}},
      {"oss_id_by_country",
       [](Objects& o) {
         int32_t id = 4;
         double d = k01072021;
         com::Currency p = percent(750);
         o.land.plGetOssStSatzIdFromLandIdStSatz(id, d, p);
       },
       {{ossRateId("l1.La_Id = 4", "01.07.2021", "7.5"), 0}},
       {"plGetOssStSatzIdFromLandIdStSatz: lLandId=4; dtGueltigAb=01.07.2021; cStSatz=7,5",
        "plGetOssStSatzIdFromLandIdStSatz =0"}},
      {"oss_id_by_country_zero_country",
       [](Objects& o) {
         int32_t id = 0;
         double d = k01072021;
         com::Currency p = percent(750);
         o.land.plGetOssStSatzIdFromLandIdStSatz(id, d, p);
       },
       {},
       {"plGetOssStSatzIdFromLandIdStSatz: lLandId=0; dtGueltigAb=01.07.2021; cStSatz=7,5"}},
      {"oss_id_by_country_zero_date",
       [](Objects& o) {
         int32_t id = 4;
         double d = 0;
         com::Currency p = percent(750);
         o.land.plGetOssStSatzIdFromLandIdStSatz(id, d, p);
       },
       {},
       {"plGetOssStSatzIdFromLandIdStSatz: lLandId=4; dtGueltigAb=00:00:00; cStSatz=7,5"}},
      // ---- OISteuerSatzClass: the MOSS and OSS lists through a country object ----
      {"rate_moss",
       [](Objects& o) {
         com::DateValue d{k01072021};
         int32_t country = 17;
         o.rate.gcGetMossKeaLandStSatzProz(d, country);
       },
       {{kMossList, 0}},
       {}},
      {"rate_moss_zero_date_or_country_runs_nothing",
       [](Objects& o) {
         com::DateValue d{k01072021}, zero{};
         int32_t country = 17, none = 0;
         o.rate.gcGetMossKeaLandStSatzProz(zero, country);
         o.rate.gcGetMossKeaLandStSatzProz(d, none);
       },
       {},
       {}},
      {"rate_moss_by_its_property",
       [](Objects& o) {
         o.rate.pbyKz_EU = 6;
         o.rate.pdtEuMossKeaGueltigVon = com::DateValue{k01072021};
         o.rate.letEuMossKeaLandId(17);
       },
       {{kMossList, 0}},
       {}},
      {"rate_oss_id",
       [](Objects& o) {
         com::DateValue d{k01072021};
         int32_t country = 7;
         com::Currency p = percent(550);
         o.rate.glGetOSSStSatzId_LandIdStProz(d, country, p);
       },
       {{kOssList, 0}},
       {}},
      {"rate_oss_id_zero_date_or_country_runs_nothing",
       [](Objects& o) {
         com::DateValue d{k01072021}, zero{};
         int32_t country = 7, none = 0;
         com::Currency p = percent(550);
         o.rate.glGetOSSStSatzId_LandIdStProz(zero, country, p);
         o.rate.glGetOSSStSatzId_LandIdStProz(d, none, p);
       },
       {},
       {}},
      // ---- OISteuerSatzClass: by OSS rate id ----
      {"rate_percentage_of_rate",
       [](Objects& o) {
         int32_t id = 31;
         o.rate.gcGetOSS_StSatzProz(id);
       },
       {{kPercentageOfRate, 1}},
       {}},
      {"rate_country_and_percentage_of_rate",
       [](Objects& o) {
         int32_t id = 31;
         std::string iso2;
         com::Currency p;
         o.rate.gbGetOSSLandIsoProz_StSatzId(id, iso2, p);
       },
       {{kCountryAndPercentageOfRate, 0}},
       {}},
      {"rate_oss_by_its_property",
       [](Objects& o) {
         o.rate.pbyKz_EU = 8;
         o.rate.letEuOssStSatzId(31);
       },
       {{kCountryAndPercentageOfRate, 0}},
       {}},
      {"rate_id_0_runs_nothing",
       [](Objects& o) {
         int32_t none = 0;
         std::string iso2;
         com::Currency p;
         o.rate.gcGetOSS_StSatzProz(none);
         o.rate.gbGetOSSLandIsoProz_StSatzId(none, iso2, p);
         o.rate.pbyKz_EU = 8;
         o.rate.letEuOssStSatzId(0);
         o.rate.pbyKz_EU = 6;
         o.rate.letEuMossKeaLandId(0);
       },
       {},
       {}},
  };
}

class LookupStatement : public OssLookups, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupStatement, ComposedAndTracedExactly) {
  const LookupCase& c = GetParam();
  mossRows = {mossRow(17, "Österreich", 2000, "AT")};
  ossRows = {ossRow(31, 7, "Frankreich", 550, "FR")};
  rateRows = {Row{{"Steuersatz", Variant(percent(550))}, {"dcISO2", Variant("FR")}}};
  services.traces.setup([](service_doubles::ScriptedTrace& t) { t.flags = 0x40; });
  auto land = com::createAs<OILandClassInterface>(countrydata::kLandProgId);
  Objects objects{*land, *rate};
  c.call(objects);
  EXPECT_EQ(statements(), c.statements);
  std::vector<std::string> traced;
  for (const auto& trace : services.traces.created())
    for (const auto& line : trace->lines)
      if (line.source == "OILandClass") {  // the lookups' own lines, not the template's
        EXPECT_EQ(line.level, 64);
        traced.push_back(line.text);
      }
  EXPECT_EQ(traced, c.traces);
}

INSTANTIATE_TEST_SUITE_P(OssAndMoss, LookupStatement, ::testing::ValuesIn(lookupCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OssLookups, WithTheTraceOffNoLookupWritesALine) {
  auto land = com::createAs<OILandClassInterface>(countrydata::kLandProgId);
  std::string code = "DE";
  double day = k01072021;
  com::Currency p = percent(700);
  int32_t country = 4;
  land->plGetOssStSatzIdFromISO2StSatz(code, day, p);
  land->plGetOssStSatzIdFromLandIdStSatz(country, day, p);
  EXPECT_EQ(statements().size(), 2u);
  for (const auto& trace : services.traces.created()) EXPECT_TRUE(trace->lines.empty());
}

}  // namespace
}  // namespace taxkeydata::test
