// The statements of OISteuerSatzClass, character for character, over both column layouts and
// their selectors.
#include "steuersatz_fixture.h"

namespace taxkeydata::test {
namespace {

const std::string kTail = std::string("Steuersatz.Stsatz_Prozent as pcProzent, ") +
                          "Steuersatz.Stsatz_Kto_faellig as plKto_faellig, " +
                          "Steuersatz.Stsatz_Kto_nicht_faellig as plKto_nicht_faellig, " +
                          "Steuersatz.Stsatz_Skonto_Kto as plSkonto_Kto, " +
                          "Steuersatz.Stsatz_Erwerb_Kto as plErwerb_Kto, " +
                          "Steuersatz.Stsatz_Kz_EU as pbyKz_EU, " +
                          "Steuersatz.Stsatz_Anteil_privat as pcAnteil_privat, " +
                          "Steuersatz.Stsatz_Kto_auf as plKto_auf, " +
                          "Steuersatz.diVorsteuerBuchungskonto as pbVorsteuerBuchungskonto, " +
                          "Steuersatz.dlKtoVStFolgepabz as pdFolgeperAbzug_Kto, " +
                          "Steuersatz.dlKtoUStFolgepfaellig as pdFolgeperFaellig_Kto";
const std::string kRates =
    std::string("SELECT Steuersatz.Stsatz_ID as plID, ") + "Steuersatz.Stschl_ID as plStSchlID, " +
    "Steuersatz.Stsatz_Bezeichnung as psBezeichnung_StSatz, " +
    "Steuersatz.Stsatz_GueltigVon as pdtGueltigVon, " +
    "Steuersatz.Stsatz_GueltigBis as pdtGueltigBis, " + kTail + " FROM Steuersatz";
// The fragment of pdtGueltigBis ends in a comma without a blank; the source ends in a blank.
const std::string kJoin =
    std::string("SELECT Steuersatz.Stsatz_ID as plID, ") + "Steuersatz.Stschl_ID as plStSchlID, " +
    "tSteuerschluessel.Stschl_ID, " + "tSteuerschluessel.Kr_ID as plKr_Id, " +
    "tSteuerschluessel.Stschl_Art as pbyArt, " + "tSteuerschluessel.Stschl_Nr as plNr, " +
    "tSteuerschluessel.Stschl_Bezeichnung as psBezeichnung_Stschl, " +
    "tSteuerschluessel.Stschl_Datum as pdtDatum, " +
    "tSteuerschluessel.Stschl_Mitarbeiter as plMitarbeiter, " +
    "Steuersatz.Stsatz_Bezeichnung as psBezeichnung_StSatz, " +
    "Steuersatz.Stsatz_GueltigVon as pdtGueltigVon, " +
    "Steuersatz.Stsatz_GueltigBis as pdtGueltigBis," + kTail +
    " FROM tSteuerschluessel LEFT JOIN Steuersatz ON tSteuerschluessel.Stschl_ID = "
    "Steuersatz.Stschl_ID ";
const std::string kNewestFirst = " ORDER BY Steuersatz.StSatz_GueltigVon DESC";
const std::string kByKey =
    " ORDER BY tSteuerschluessel.Stschl_Art, tSteuerschluessel.Stschl_Nr, "
    "Steuersatz.StSatz_GueltigVon DESC";
const std::string kOnDay = "Steuersatz.StSatz_GueltigVon <= '20210701 00:00:00'";

struct Case {
  std::string name;
  int32_t modus = 0, id = 0, key = 0, chart = 0, nr = 0;
  uint8_t art = 0;
  bool onDay = false;
  std::string filter, order;
  bool filterAdd = true;
  std::string expected;
};

std::vector<Case> cases() {
  const int32_t R = kRateTableMode;
  return {
      {"RatesAll", R, 0, 0, 0, 0, 0, false, "", "", true, kRates},
      {"RatesById", R, 5, 0, 0, 0, 0, false, "", "", true,
       kRates + " WHERE Steuersatz.Stsatz_ID = 5"},
      {"RatesByNegativeId", R, -1, 0, 0, 0, 0, false, "", "", true,
       kRates + " WHERE Steuersatz.Stsatz_ID = -1"},
      {"RatesByIdBeforeKey", R, 5, 2, 0, 0, 0, false, "", "", true,
       kRates + " WHERE Steuersatz.Stsatz_ID = 5"},
      {"RatesByKey", R, 0, 2, 0, 0, 0, false, "", "", true,
       kRates + " WHERE Steuersatz.Stschl_ID = 2"},
      {"RatesIgnoreChartNumberKindAndDay", R, 0, 0, 1, 3, 1, true, "", "", true, kRates},
      {"RatesWithCallerFilterAndOrder", R, 0, 2, 0, 0, 0, false, "#Prozent# > 7",
       "#GueltigVon# DESC", true,
       kRates + " WHERE Steuersatz.Stschl_ID = 2 AND (Steuersatz.Stsatz_Prozent > 7) ORDER BY "
                "Steuersatz.Stsatz_GueltigVon DESC"},
      {"JoinAll", 0, 0, 0, 0, 0, 0, false, "", "", true, kJoin},
      {"JoinIgnoresId", 0, 5, 0, 0, 0, 0, false, "", "", true, kJoin},
      {"JoinByKey", 0, 5, 22, 0, 0, 0, false, "", "", true,
       kJoin + " WHERE Steuersatz.Stschl_ID = 22" + kNewestFirst},
      {"JoinByKeyBeforeChart", 0, 0, 2, 1, 3, 1, false, "", "", true,
       kJoin + " WHERE Steuersatz.Stschl_ID = 2" + kNewestFirst},
      {"JoinByChart", 0, 0, 0, 1, 0, 0, false, "", "", true,
       kJoin + " WHERE tSteuerschluessel.Kr_ID = 1" + kByKey},
      {"JoinByChartNumberAndKind", 0, 0, 0, 1, 3, 1, false, "", "", true,
       kJoin +
           " WHERE tSteuerschluessel.Kr_ID = 1 AND tSteuerschluessel.Stschl_Art=1 AND "
           "tSteuerschluessel.Stschl_Nr = 3" +
           kByKey},
      {"JoinNumberAddsKindNeverSet", 0, 0, 0, 1, 3, 0, false, "", "", true,
       kJoin +
           " WHERE tSteuerschluessel.Kr_ID = 1 AND tSteuerschluessel.Stschl_Art=0 AND "
           "tSteuerschluessel.Stschl_Nr = 3" +
           kByKey},
      {"JoinNumberWithoutChartIgnored", 0, 0, 0, 0, 3, 1, false, "", "", true, kJoin},
      {"JoinByChartOnDay", 0, 0, 0, 1, 0, 0, true, "", "", true,
       kJoin + " WHERE tSteuerschluessel.Kr_ID = 1 AND " + kOnDay + kByKey},
      {"JoinByKeyOnDay", 0, 0, 2, 0, 0, 0, true, "", "", true,
       kJoin + " WHERE Steuersatz.Stschl_ID = 2 AND " + kOnDay + kNewestFirst},
      {"JoinOnDayAlone", 0, 0, 0, 0, 0, 0, true, "", "", true, kJoin + " WHERE " + kOnDay},
      {"AnyOtherModeIsTheJoin", 7, 0, 0, 1, 0, 0, false, "", "", true,
       kJoin + " WHERE tSteuerschluessel.Kr_ID = 1" + kByKey},
      {"JoinFilterAndOrderByKeyNames", 0, 0, 0, 1, 0, 0, false, "#Nr# = 3 AND #Steuerart# = 1",
       "#Bezeichnung#, #plStSchlID#, #ID#", true,
       kJoin + " WHERE tSteuerschluessel.Kr_ID = 1 AND (tSteuerschluessel.Stschl_Nr = 3 AND "
               "tSteuerschluessel.Stschl_Art = 1)"
               " ORDER BY tSteuerschluessel.Stschl_Bezeichnung, Steuersatz.Stschl_ID, "
               "Steuersatz.Stsatz_ID"},
      {"JoinFilterReplacesTheCondition", 0, 0, 0, 1, 0, 0, true, "#plNr# = 3", "", false,
       kJoin + " WHERE tSteuerschluessel.Stschl_Nr = 3" + kByKey},
  };
}

class RateStatements : public SteuerSatzTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RateStatements, AreComposedExactly) {
  const Case& c = GetParam();
  auto o = make();
  o->weModus = c.modus;
  o->wlID = c.id;
  o->wlSS_ID = c.key;
  o->wlKr_ID = c.chart;
  o->wlNr = c.nr;
  o->wbyArt = c.art;
  if (c.onDay) o->wdtStichtag = com::DateValue{com::dateSerial(2021, 7, 1)};
  if (!c.filter.empty() || !c.filterAdd) o->setFilter(c.filter, c.filterAdd);
  if (!c.order.empty()) o->setOrder(c.order);
  o->openSet();
  EXPECT_EQ(rs().log.last("glOpen").args[0].stringValue(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RateStatements, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

TEST_F(SteuerSatzTest, OpeningTheRateTableClearsTheMossCountryAndTheJoinKeepsIt) {
  auto o = make();
  o->wlEuMossKeaLandId = 12;
  o->openSet();
  EXPECT_EQ(o->wlEuMossKeaLandId, 12);
  o->weModus = kRateTableMode;
  o->openSet();
  EXPECT_EQ(o->wlEuMossKeaLandId, 0);
}

TEST_F(SteuerSatzTest, AMarkedNameOutsideTheRemappingTableRaises50099AndKeepsTheFilter) {
  auto o = make();
  o->wlKr_ID = 1;
  o->setFilter("#Prozent# = 19", true);
  std::string filter = "#plKto_faellig# = 1776";
  bool add = true;
  com::Error e = errorOf([&] { o->gSetFilter(filter, add); });
  EXPECT_EQ(e.number(), 50099);
  EXPECT_EQ(e.description(), "unbekannte Property [plKto_faellig]");
  EXPECT_EQ(e.source(), kStamp + "taxkeydata" + kLine + "msRemapProperty" + kLine +
                            "msRemapProperties" + kLine + "gSetFilter");
  o->openSet();
  EXPECT_EQ(
      o->statement(),
      kJoin + " WHERE tSteuerschluessel.Kr_ID = 1 AND (Steuersatz.Stsatz_Prozent = 19)" + kByKey);
}

}  // namespace
}  // namespace taxkeydata::test
