// The OSS and MOSS lookups of OILandClass against the scripted services: the calls of the record
// set in their order, the lists they build, the error paths with their clean-up and context.
// Their statements and trace lines are compared, with those of the tax-rate lookups that use
// them, in taxkeydata/tests/oss_statements_test.cpp.
#include <functional>

#include "com/convert.h"
#include "countrydata/oilandclass.h"
#include "scripted.h"

namespace countrydata::testing {
namespace {

using com::Variant;
using service_doubles::ScriptedCRecordset;
using service_doubles::ScriptedGlobal;
using Row = ScriptedCRecordset::Row;

const double k01072021 = com::dateSerial(2021, 7, 1);
com::Currency percent(int64_t hundredths) { return com::Currency::fromScaled(hundredths * 100); }

// ---- the calls of the record set ----

class LookupFrame : public ScriptedServices {
 protected:
  LookupFrame() {
    services.crecordsets.setup([this](ScriptedCRecordset& rs) { rs.rows = rows; });
  }
  std::vector<std::string> calls() { return services.crecordsets.last().log.names(); }
  const service_doubles::CallLog& global() { return services.globals.last().log; }

  std::vector<Row> rows;  // what the record sets created from now on serve
  std::shared_ptr<OILandClassInterface> land = com::createAs<OILandClassInterface>(kLandProgId);
  double day = k01072021;
};

using Names = std::vector<std::string>;

TEST_F(LookupFrame, MossListJoinsTheFieldsOfEveryRowAndEnds) {
  rows = {Row{{"ID", Variant(int32_t{7})},
              {"Bez", Variant("Frankreich")},
              {"Proz", Variant(percent(2000))},
              {"ISO2", Variant("FR")}},
          Row{{"ID", Variant(int32_t{9})},
              {"Bez", Variant("Irland")},
              {"Proz", Variant(percent(2300))},
              {"ISO2", Variant()}}};
  Variant list = land->pvMossLaender(day);
  ASSERT_TRUE(list.isArray());
  const com::Array& a = list.array();
  EXPECT_EQ(a.lbound(), 0);
  EXPECT_EQ(a.ubound(), 1);
  EXPECT_EQ(a.at({0}).stringValue(), "7|Frankreich|20|FR");
  EXPECT_EQ(a.at({1}).stringValue(), "9|Irland|23|");  // a field without value gives its default
  EXPECT_EQ(calls(), (Names{"gBegin", "glExecute", "gsGetField", "gsGetField", "gsGetField",
                            "gsGetField", "gMoveRecord", "gsGetField", "gsGetField", "gsGetField",
                            "gsGetField", "gMoveRecord", "gEnd"}));
  const auto& read = services.crecordsets.last().log.last("gsGetField");
  EXPECT_EQ(read.args.at(0).stringValue(), "ISO2");
  EXPECT_EQ(read.args.at(1).stringValue(), "");
  EXPECT_EQ(services.crecordsets.last().log.last("gMoveRecord").args.at(0).longValue(), 3);
  // The command context is asked for once, with the library and the creating statement.
  ASSERT_EQ(global().count("gsGetCommandContext"), 1u);
  EXPECT_EQ(global().last("gsGetCommandContext").args.at(0).stringValue(), "sqlbridge.dll");
  EXPECT_EQ(global().last("gsGetCommandContext").args.at(1).stringValue(),
            "Set moTLRecordSet = New sqlbridge.CRecordset");
}

TEST_F(LookupFrame, EmptyListsAreUndimensionedArrays) {
  Variant moss = land->pvMossLaender(day);
  ASSERT_TRUE(moss.isArray());
  EXPECT_FALSE(moss.array().dimensioned());
  EXPECT_EQ(calls(), (Names{"gBegin", "glExecute"}));  // the MOSS list ends only when it read rows
  Variant oss = land->pvOSSLaender(day);
  ASSERT_TRUE(oss.isArray());
  EXPECT_FALSE(oss.array().dimensioned());
  EXPECT_EQ(calls(), (Names{"gBegin", "glExecute", "gEnd", "gClose"}));
}

TEST_F(LookupFrame, OssListEndsAndCloses) {
  rows = {Row{{"ID", Variant(int32_t{31})},
              {"LAND_ID", Variant(int32_t{7})},
              {"Bez", Variant("Frankreich")},
              {"Proz", Variant(percent(550))},
              {"ISO2", Variant("FR")}}};
  Variant list = land->pvOSSLaender(day);
  ASSERT_EQ(list.array().ubound(), 0);
  EXPECT_EQ(list.array().at({0}).stringValue(), "31|7|Frankreich|5,5|FR");
  EXPECT_EQ(calls(), (Names{"gBegin", "glExecute", "gsGetField", "gsGetField", "gsGetField",
                            "gsGetField", "gsGetField", "gMoveRecord", "gEnd", "gClose"}));
}

TEST_F(LookupFrame, MossRateOnlyFromExactlyOneRow) {
  int32_t country = 17;
  rows = {Row{{"Proz", Variant(percent(2550))}}};
  EXPECT_EQ(land->pcMossSteuer(country, day), percent(2550));
  EXPECT_EQ(calls(), (Names{"gBegin", "glExecute", "gsGetField", "gEnd"}));
  rows.push_back(Row{{"Proz", Variant(percent(2000))}});  // two rows on the same latest day
  EXPECT_EQ(land->pcMossSteuer(country, day), com::Currency{});
  EXPECT_EQ(calls(), (Names{"gBegin", "glExecute", "gEnd"}));
  rows.clear();
  EXPECT_EQ(land->pcMossSteuer(country, day), com::Currency{});
}

TEST_F(LookupFrame, MossCountryFromExactlyOneRow) {
  std::string code = "AT";
  rows = {Row{{"plLaId", Variant("17")}}};
  EXPECT_EQ(land->plGetMossLandIdFromISO2(code), 17);
  EXPECT_EQ(calls(), (Names{"gBegin", "glExecute", "gsGetField", "gEnd"}));
  EXPECT_EQ(services.crecordsets.last().log.last("gsGetField").args.at(0).stringValue(), "PlLaId");
  rows.push_back(Row{{"plLaId", Variant("18")}});  // a code shared by two countries
  EXPECT_EQ(land->plGetMossLandIdFromISO2(code), 0);
}

TEST_F(LookupFrame, OssRateIdFromExactlyOneRow) {
  std::string code = "FR";
  int32_t country = 7;
  com::Currency rate = percent(550);
  rows = {Row{{"REt_MossSteuersaetze_Id", Variant(int32_t{31})}}};
  EXPECT_EQ(land->plGetOssStSatzIdFromISO2StSatz(code, day, rate), 31);
  EXPECT_EQ(calls(), (Names{"gBegin", "glExecute", "glGetField", "gEnd", "gClose"}));
  const auto& read = services.crecordsets.last().log.last("glGetField");
  EXPECT_EQ(read.args.at(0).stringValue(), "REt_MossSteuersaetze_Id");
  EXPECT_EQ(read.args.at(1).longValue(), 0);
  EXPECT_EQ(land->plGetOssStSatzIdFromLandIdStSatz(country, day, rate), 31);
  EXPECT_EQ(calls(), (Names{"gBegin", "glExecute", "glGetField", "gEnd", "gClose"}));
  rows.clear();
  EXPECT_EQ(land->plGetOssStSatzIdFromLandIdStSatz(country, day, rate), 0);
  EXPECT_EQ(calls(), (Names{"gBegin", "glExecute", "gEnd", "gClose"}));
}

TEST_F(LookupFrame, WithoutACodeACountryOrADayNoRecordSetIsMade) {
  std::string blank = "  ";
  int32_t none = 0, country = 4;
  double zero = 0;
  com::Currency rate = percent(700);
  EXPECT_EQ(land->plGetMossLandIdFromISO2(blank), 0);
  EXPECT_EQ(land->plGetOssStSatzIdFromISO2StSatz(blank, day, rate), 0);
  EXPECT_EQ(land->plGetOssStSatzIdFromLandIdStSatz(none, day, rate), 0);
  EXPECT_EQ(land->plGetOssStSatzIdFromLandIdStSatz(country, zero, rate), 0);
  EXPECT_TRUE(services.crecordsets.created().empty());
  EXPECT_TRUE(services.globals.created().empty());
}

TEST_F(LookupFrame, TheFlagForCallersIsStoredAndReadByNoLookup) {
  EXPECT_TRUE(land->pbOssStichtagAktiv());
  land->pbOssStichtagAktiv(false);
  EXPECT_FALSE(land->pbOssStichtagAktiv());
  rows = {Row{{"REt_MossSteuersaetze_Id", Variant(int32_t{31})}}};
  std::string code = "FR";
  com::Currency rate = percent(550);
  EXPECT_EQ(land->plGetOssStSatzIdFromISO2StSatz(code, day, rate), 31);
}

// ---- failures ----

const com::Error kExecuteError(-2147217900, "sqlbridge.CRecordset", "Falsche Syntax");

std::string stamped(const std::string& firstSource, const std::string& operation) {
  return std::string(kStamp) + firstSource + "\r\ncountrydata.OILandClass." + operation;
}

struct FailureCase {
  const char* name;
  const char* operation;
  std::function<void(OILandClassInterface&)> call;
  Names cleanUp;  // the calls after the failing glExecute
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

std::vector<FailureCase> failureCases() {
  return {
      {"moss_list",
       "pvMossLaender",
       [](auto& l) {
         double d = k01072021;
         l.pvMossLaender(d);
       },
       {}},
      {"oss_list",
       "pvOSSLaender",
       [](auto& l) {
         double d = k01072021;
         l.pvOSSLaender(d);
       },
       {"gEnd", "gClose"}},
      {"moss_rate",
       "pcMossSteuer",
       [](auto& l) {
         int32_t id = 3;
         double d = k01072021;
         l.pcMossSteuer(id, d);
       },
       {}},
      {"moss_country",
       "plGetMossLandIdFromISO2",
       [](auto& l) {
         std::string c = "DE";
         l.plGetMossLandIdFromISO2(c);
       },
       {"gEnd"}},
      {"oss_id_by_code",
       "plGetOssStSatzIdFromISO2StSatz",
       [](auto& l) {
         std::string c = "DE";
         double d = k01072021;
         com::Currency p = percent(700);
         l.plGetOssStSatzIdFromISO2StSatz(c, d, p);
       },
       {"gEnd", "gClose"}},
      {"oss_id_by_country",
       "plGetOssStSatzIdFromLandIdStSatz",
       [](auto& l) {
         int32_t id = 4;
         double d = k01072021;
         com::Currency p = percent(700);
         l.plGetOssStSatzIdFromLandIdStSatz(id, d, p);
       },
       {"gEnd", "gClose"}},
  };
}

class LookupFailure : public ScriptedServices, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LookupFailure, CleansUpAsTheLookupDoesAndAddsItsContext) {
  const FailureCase& c = GetParam();
  services.crecordsets.setup(
      [](ScriptedCRecordset& rs) { rs.log.failOn("glExecute", kExecuteError); });
  auto land = com::createAs<OILandClassInterface>(kLandProgId);
  com::Error e = errorOf([&] { c.call(*land); });
  EXPECT_EQ(e.number(), kExecuteError.number());
  EXPECT_EQ(e.description(), "Falsche Syntax");  // the creation had succeeded: no context text
  EXPECT_EQ(e.source(), stamped("sqlbridge.CRecordset", c.operation));
  Names expected = {"gBegin", "glExecute"};
  expected.insert(expected.end(), c.cleanUp.begin(), c.cleanUp.end());
  EXPECT_EQ(services.crecordsets.last().log.names(), expected);
}

TEST_P(LookupFailure, FailedCreationCarriesTheCommandContext) {
  const FailureCase& c = GetParam();
  services.globals.setup(
      [](ScriptedGlobal& g) { g.commandContext = "Erzeugen von sqlbridge.CRecordset"; });
  services.crecordsets.failCreation(
      com::Error(429, "com", "Objekterstellung durch ActiveX-Komponente nicht möglich"));
  auto land = com::createAs<OILandClassInterface>(kLandProgId);
  com::Error e = errorOf([&] { c.call(*land); });
  EXPECT_EQ(e.number(), 429);
  EXPECT_EQ(e.description(),
            "Objekterstellung durch ActiveX-Komponente nicht möglich\r\n\r\nErzeugen von "
            "sqlbridge.CRecordset");
  EXPECT_EQ(e.source(), stamped("com", c.operation));
}

INSTANTIATE_TEST_SUITE_P(OILandClass, LookupFailure, ::testing::ValuesIn(failureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptedServices, ZeroDateFailsTheListsAndTheMossRate) {
  auto land = com::createAs<OILandClassInterface>(kLandProgId);
  double zero = 0;
  int32_t country = 4;
  const struct {
    const char* operation;
    std::function<void()> call;
    Names calls;
  } cases[] = {
      {"pvMossLaender", [&] { land->pvMossLaender(zero); }, {"gBegin"}},
      {"pvOSSLaender", [&] { land->pvOSSLaender(zero); }, {"gBegin", "gEnd", "gClose"}},
      {"pcMossSteuer", [&] { land->pcMossSteuer(country, zero); }, {"gBegin"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    com::Error e = errorOf(c.call);
    EXPECT_EQ(e.number(), com::err::InvalidUseOfNull);
    EXPECT_EQ(e.source().substr(e.source().rfind('.') + 1), c.operation);
    EXPECT_EQ(services.crecordsets.last().log.names(), c.calls);  // no statement ran
  }
}

}  // namespace
}  // namespace countrydata::testing
