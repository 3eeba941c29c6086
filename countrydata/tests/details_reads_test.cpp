// The date-dependent reads of OILandClass: each one opens a short-lived OILandDetails for the
// current country and the key date of the request.
#include "com/convert.h"
#include "countrydata/oilandclass.h"
#include "identity.h"
#include "scripted.h"

namespace countrydata::testing {
namespace {

using com::Variant;

const std::string kDetailsSelect =
    "Select TOP 1 flLand AS plID, ddGueltigAb AS pdtGueltigab, dlLaendergruppe as plLaendergruppe, "
    "dwStandardsteuersatz as MossProzentsatz FROM tLandDetails WHERE tLandDetails.flLand=";

class DetailsReads : public ScriptedServices {
 protected:
  const double validFrom = com::dateSerial(2010, 1, 1);
  std::shared_ptr<OILandClassInterface> land;

  void SetUp() override {
    traceFlags = rowsetcore::kTraceDataObjects;
    results = [this](const std::string& sql) {
      if (sql.find("FROM tLandDetails") != std::string::npos)
        return Result{
            3, {{Variant(int32_t{14}), Variant::date(validFrom), Variant(int32_t{1}), Variant()}}};
      return Result{11, {landRow(14, Variant(uint8_t{1}), Variant(1.0), Variant(int32_t{38}))}};
    };
    land = com::createAs<OILandClassInterface>(kLandProgId);
    bool read = true;
    land->gOpenSet(read);
  }

  // The trace lines of OILandDetails objects, as (step) texts.
  std::vector<std::string> detailsTrace() {
    std::vector<std::string> out;
    for (const auto& t : traces.created())
      for (const auto& line : t->lines)
        if (line.source == "countrydata.OILandDetails") out.push_back(line.text);
    return out;
  }
};

TEST_F(DetailsReads, GroupOnAKeyDate) {
  Variant keyDate = Variant::date(com::dateSerial(2021, 6, 30));
  EXPECT_EQ(land->plLaendergruppeZ(&keyDate), 1);
  EXPECT_EQ(lastStatement(),
            kDetailsSelect + "14 AND ddGueltigAb <= '20210630 00:00:00' ORDER BY ddGueltigAb DESC");
}

TEST_F(DetailsReads, KeyDateGivenAsText) {
  EXPECT_EQ(get(com::query<com::Object>(std::dynamic_pointer_cast<com::Object>(land)),
                "plLaendergruppeZ", {Variant("30.06.2021")})
                .longValue(),
            1);
  EXPECT_EQ(lastStatement(),
            kDetailsSelect + "14 AND ddGueltigAb <= '20210630 00:00:00' ORDER BY ddGueltigAb DESC");
}

TEST_F(DetailsReads, GroupWithoutKeyDateTakesTheLatestRow) {
  EXPECT_EQ(land->plLaendergruppe(), 1);
  EXPECT_EQ(lastStatement(), kDetailsSelect + "14 ORDER BY ddGueltigAb DESC");
  Variant missing = Variant::missing();
  EXPECT_EQ(land->plLaendergruppeZ(&missing), 1);
  EXPECT_EQ(lastStatement(), kDetailsSelect + "14 ORDER BY ddGueltigAb DESC");
}

TEST_F(DetailsReads, ValidFromOnAKeyDate) {
  double keyDate = com::dateSerial(2021, 6, 30);
  EXPECT_EQ(land->pdtGueltigAbZ(keyDate), validFrom);
  EXPECT_EQ(lastStatement(),
            kDetailsSelect + "14 AND ddGueltigAb <= '20210630 00:00:00' ORDER BY ddGueltigAb DESC");
}

TEST_F(DetailsReads, EachReadOpensAndReleasesItsOwnDetailsObject) {
  land->plLaendergruppe();
  double keyDate = com::dateSerial(2021, 6, 30);
  land->pdtGueltigAbZ(keyDate);
  const std::vector<std::string> one = {
      "Class_Initialize", "gOpenSet\r\n" + kDetailsSelect + "14 ORDER BY ddGueltigAb DESC\r\n",
      "gCloseSet", "Class_Terminate"};
  std::vector<std::string> expected = one;
  expected.insert(expected.end(),
                  {"Class_Initialize",
                   "gOpenSet\r\n" + kDetailsSelect +
                       "14 AND ddGueltigAb <= '20210630 00:00:00' ORDER BY ddGueltigAb DESC\r\n",
                   "gCloseSet", "Class_Terminate"});
  EXPECT_EQ(detailsTrace(), expected);
}

TEST_F(DetailsReads, CountryWithoutRowAsksForCountryZero) {
  results = emptyResultFor;
  auto empty = com::createAs<OILandClassInterface>(kLandProgId);
  EXPECT_EQ(empty->plLaendergruppe(), 0);  // before any open there is no row either
  EXPECT_EQ(lastStatement(), kDetailsSelect + "0 ORDER BY ddGueltigAb DESC");
  bool read = true;
  empty->gOpenSet(read);
  EXPECT_EQ(empty->plLaendergruppe(), 0);
  EXPECT_EQ(lastStatement(), kDetailsSelect + "0 ORDER BY ddGueltigAb DESC");
  double keyDate = com::dateSerial(2021, 6, 30);
  EXPECT_EQ(empty->pdtGueltigAbZ(keyDate), 0.0);
}

TEST_F(DetailsReads, FailingDetailsReadCarriesBothLines) {
  openFailure = com::Error(-2147217900, "rowsetcore", "Falsche Syntax");
  com::Error e = errorOf([&] { land->plLaendergruppe(); });
  EXPECT_EQ(e.number(), -2147217900);
  EXPECT_EQ(e.source(), std::string(kStamp) +
                            "rowsetcore\r\ncountrydata.OILandDetails.gOpenSet\r\ncountrydata."
                            "OILandClass.mReadDetails - "
                            "Get\r\ncountrydata.OILandClass.plLaendergruppeZ - Get");
  EXPECT_EQ(e.description(),
            "Falsche Syntax\r\n\r\n" + kDetailsSelect + "14 ORDER BY ddGueltigAb DESC");
  double keyDate = 1;
  e = errorOf([&] { land->pdtGueltigAbZ(keyDate); });
  EXPECT_TRUE(
      e.source().ends_with("\r\ncountrydata.OILandClass.mReadDetails - "
                           "Get\r\ncountrydata.OILandClass.pdtGueltigAbZ - Get"));
  std::string name = "Laendergruppe";
  e = errorOf([&] { land->pvProperty(name); });
  EXPECT_TRUE(
      e.source().ends_with("\r\ncountrydata.OILandClass.plLaendergruppeZ - "
                           "Get\r\ncountrydata.OILandClass.pvProperty - Get"));
  // The failed details objects were released all the same.
  const std::vector<std::string> trace = detailsTrace();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "Class_Terminate"), 3);
}

TEST_F(DetailsReads, NullValidFromFailsTheDetailsRowRead) {
  results = [](const std::string&) {
    return Result{3, {{Variant(int32_t{14}), Variant::null(), Variant(), Variant()}}};
  };
  com::Error e = errorOf([&] { land->plLaendergruppe(); });
  EXPECT_EQ(e.number(), com::err::InvalidUseOfNull);
  EXPECT_TRUE(e.source().ends_with(
      "\r\ncountrydata.OILandDetails.mUpdateProperties\r\ncountrydata.OILandDetails.gOpenSet"
      "\r\ncountrydata.OILandClass.mReadDetails - Get\r\ncountrydata.OILandClass.plLaendergruppeZ "
      "- Get"))
      << e.source();
}

TEST_F(DetailsReads, KeyDateThatIsNoDate) {
  Variant noDate("kein Datum");
  com::Error e = errorOf([&] { land->plLaendergruppeZ(&noDate); });
  EXPECT_EQ(e.number(), com::err::TypeMismatch);
  EXPECT_TRUE(e.source().ends_with("\r\ncountrydata.OILandClass.plLaendergruppeZ - Get"))
      << e.source();
  EXPECT_EQ(e.source().find("mReadDetails"), std::string::npos);
}

TEST_F(ScriptedServices, OnlyTheOlderGenerationGoesWithoutTrace) {
  for (const char* progId : {kLandProgId, kDetailsProgId, kBundeslandProgId}) {
    const size_t before = traces.created().size();
    create(progId);
    EXPECT_EQ(traces.created().size(), before + 1) << progId;
  }
  const size_t before = traces.created().size();
  create(kDbaProgId);
  EXPECT_EQ(traces.created().size(), before);
}

}  // namespace
}  // namespace countrydata::testing
