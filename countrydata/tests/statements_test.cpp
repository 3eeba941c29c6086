// The statements the four classes compose, over their selectors and modes, as the record set
// receives them (the scripted service's settings: "%" as wildcard, dates as
// 'yyyymmdd hh:nn:ss').
#include <functional>

#include "com/convert.h"
#include "countrydata/oilandclass.h"
#include "identity.h"
#include "scripted.h"

namespace countrydata::testing {
namespace {

const std::string kLandSelect =
    "DISTINCT Land.La_Id AS plID, Land.La_Kurz AS psKurzzugriff, Land.La_Name AS psBezeichnung, "
    "Land.La_KZ as pbyKZ, Land.La_WaehrungBez as psWaehrungsBez, Land.La_WaehrungKz as "
    "psWaehrungsKuerzel, "
    "Land.La_EUR_Kurs as pfEuroKurs, Land.dcLandtyp as pcLandtyp, Land.dcKFZ as psKurzbezeichnung, "
    "Land.dcISO2 as pcISO2, Land.dlLaendernummer as plLaendernummer, Land.dcKurzbez as pcKurzbez";
const std::string kLand = "SELECT " + kLandSelect + " FROM Land";
const std::string kByName = " ORDER BY Land.La_Name";

const std::string kDetails =
    "Select TOP 1 flLand AS plID, ddGueltigAb AS pdtGueltigab, dlLaendergruppe as plLaendergruppe, "
    "dwStandardsteuersatz as MossProzentsatz FROM tLandDetails";

const std::string kDba =
    "Select TOP 1 idLandDBA AS plID, flLand AS plLandID, La_Kurz AS psLandkurz, dlSTADAT as "
    "plSTADAT, "
    "dlSTABSJ as plSTABSJ, dlSTABSS as plSTABSS, dlSTAFPR as plSTAFPR, dbSTAFRE as pbSTAFRE, "
    "dbSTAANR as pbSTAANR, dbSTADIV as pbSTADIV, dbSTAZIN as pbSTAZIN, dbSTALIZ as pbSTALIZ, "
    "dbSTAVRA as pbSTAVRA, dbSTAASR as pbSTAASR, dbSTAEKK as pbSTAEKK, dbSTAEKG as pbSTAEKG, "
    "dbSTOKA as pbSTOKA, dbSTAUBV as pbSTAUBV, dbSTAPUG as pbSTAPUG, dbSTAFIK as pbSTAFIK, "
    "dbSTAFAS as pbSTAFAS, dbSTAEKU as pbSTAEKU, dbSTAAUG as pbSTAAUG, dbSTAEVG as pbSTAEVG, "
    "dbSTASDV as pbSTASDV, dbSTAUSA as pbSTAUSA, dbSTAVOK as pbSTAVOK, dbSTAPRO as pbSTAPRO "
    "FROM Land LEFT JOIN tLandDBA ON Land.La_Id = tLandDBA.flLand";

const std::string kStates =
    "Select Bul_Id as plID, Bul_Name as psName, dcKey as psKey FROM Bundesland";

const com::Variant k01072021 = com::Variant::date(com::dateSerial(2021, 7, 1));

struct StatementCase {
  const char* name;
  const char* progId;
  std::function<void(const com::ObjectPtr&)> select;
  std::string expected;
};

void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.name; }

std::vector<StatementCase> cases() {
  return {
      // OILandClass
      {"land_default_mode", kLandProgId, [](auto&) {},
       kLand + " WHERE Land.dcLandtyp Like '%P%'" + kByName},
      {"land_all", kLandProgId, [](auto& o) { let(o, "weLandModus", int32_t{eAlle}); },
       kLand + kByName},
      {"land_short_code_mode_without_code", kLandProgId,
       [](auto& o) { let(o, "weLandModus", int32_t{eKurzzugriff}); }, kLand + kByName},
      {"land_unknown_mode_selects_all", kLandProgId,
       [](auto& o) { let(o, "weLandModus", int32_t{9}); }, kLand + kByName},
      {"land_tax_countries", kLandProgId, [](auto& o) { let(o, "weLandModus", int32_t{eSteuer}); },
       kLand + " WHERE Land.dcLandtyp Like '%S%'" + kByName},
      {"land_group_above_zero", kLandProgId,
       [](auto& o) {
         let(o, "weLandModus", int32_t{eLaendergruppeGroesserNull});
         let(o, "wdtGueltig", k01072021);
       },
       "SELECT " + kLandSelect +
           " FROM Land INNER JOIN tLandDetails ON Land.La_Id = tLandDetails.flLand"
           " WHERE Land.dcLandtyp Like '%S%' AND tLandDetails.dlLaendergruppe > 0"
           " AND ddGueltigAb <= '20210701 00:00:00'" +
           kByName},
      {"land_group_above_zero_without_date_is_tax_mode", kLandProgId,
       [](auto& o) { let(o, "weLandModus", int32_t{eLaendergruppeGroesserNull}); },
       kLand + " WHERE Land.dcLandtyp Like '%S%'" + kByName},
      {"land_id_wins_over_mode_and_code", kLandProgId,
       [](auto& o) {
         let(o, "wlId", int32_t{7});
         let(o, "wsKurzzugriff", "D");
       },
       kLand + " WHERE Land.La_Id = 7" + kByName},
      {"land_short_code_before_type", kLandProgId, [](auto& o) { let(o, "wsKurzzugriff", "D"); },
       kLand + " WHERE Land.La_Kurz = 'D' AND Land.dcLandtyp Like '%P%'" + kByName},
      {"land_short_code_alone_with_quote", kLandProgId,
       [](auto& o) {
         let(o, "weLandModus", int32_t{eKurzzugriff});
         let(o, "wsKurzzugriff", "O'R ");
       },
       kLand + " WHERE Land.La_Kurz = 'O''R '" + kByName},
      {"land_short_code_with_group_mode", kLandProgId,
       [](auto& o) {
         let(o, "weLandModus", int32_t{eLaendergruppeGroesserNull});
         let(o, "wdtGueltig", k01072021);
         let(o, "wsKurzzugriff", "I");
       },
       "SELECT " + kLandSelect +
           " FROM Land INNER JOIN tLandDetails ON Land.La_Id = tLandDetails.flLand"
           " WHERE Land.La_Kurz = 'I' AND Land.dcLandtyp Like '%S%' AND "
           "tLandDetails.dlLaendergruppe > 0"
           " AND ddGueltigAb <= '20210701 00:00:00'" +
           kByName},
      {"land_caller_filter_and_order", kLandProgId,
       [](auto& o) {
         let(o, "weLandModus", int32_t{eSteuer});
         setFilter(o, "#ISO2#='AT' OR #psKurzzugriff#='A'");
         setOrder(o, "#Ländernummer# DESC, #Bezeichnung#");
       },
       kLand + " WHERE Land.dcLandtyp Like '%S%' AND (Land.dcISO2='AT' OR Land.La_Kurz='A')" +
           " ORDER BY Land.dlLaendernummer DESC, Land.La_Name"},
      {"land_filter_replaces_own_condition", kLandProgId,
       [](auto& o) { setFilter(o, "#plLaendergruppe# = 1", false); },
       kLand + " WHERE Land.dlLaendergruppe = 1" + kByName},
      {"land_empty_filter_without_add_drops_condition", kLandProgId,
       [](auto& o) { setFilter(o, "", false); }, kLand + kByName},
      {"land_group_filter_never_reaches_statement", kLandProgId,
       [](auto& o) {
         std::string filter = "#ID# > 3";
         bool add = true;
         com::query<OILandClassInterface>(o)->gSetFilterForGroupBy(filter, add);
       },
       kLand + " WHERE Land.dcLandtyp Like '%P%'" + kByName},

      // OILandDetails
      {"details_latest_row", kDetailsProgId, [](auto& o) { let(o, "wlLandId", int32_t{5}); },
       kDetails + " WHERE tLandDetails.flLand=5 ORDER BY ddGueltigAb DESC"},
      {"details_on_key_date", kDetailsProgId,
       [](auto& o) {
         let(o, "wlLandId", int32_t{5});
         let(o, "wdtGueltig", com::Variant::date(com::dateSerial(2021, 6, 30)));
       },
       kDetails + " WHERE tLandDetails.flLand=5 AND ddGueltigAb <= '20210630 00:00:00' ORDER BY "
                  "ddGueltigAb DESC"},
      {"details_caller_order_and_plain_filter", kDetailsProgId,
       [](auto& o) {
         setFilter(o, "dlLaendergruppe > 0");
         setOrder(o, "ddGueltigAb");
       },
       kDetails + " WHERE tLandDetails.flLand=0 AND (dlLaendergruppe > 0) ORDER BY ddGueltigAb"},

      // OILandDBAClass
      {"dba_country_and_year", kDbaProgId,
       [](auto& o) {
         let(o, "wlLandId", int32_t{3});
         let(o, "wlJahr", int32_t{2015});
       },
       kDba + " WHERE Land.dcLandtyp Like '%S%' AND Land.La_Id=3 AND dlSTADAT <= 2015 ORDER BY "
              "dlSTADAT DESC;"},
      {"dba_unset_selectors", kDbaProgId, [](auto&) {},
       kDba + " WHERE Land.dcLandtyp Like '%S%' AND Land.La_Id=0 AND dlSTADAT <= 0 ORDER BY "
              "dlSTADAT DESC;"},
      {"dba_caller_order", kDbaProgId, [](auto& o) { setOrder(o, "dlSTADAT"); },
       kDba + " WHERE Land.dcLandtyp Like '%S%' AND Land.La_Id=0 AND dlSTADAT <= 0 ORDER BY "
              "dlSTADAT;"},

      // OIBundeslandClass
      {"states_all", kBundeslandProgId, [](auto&) {}, kStates + " ORDER BY Bul_Name"},
      {"states_one", kBundeslandProgId, [](auto& o) { let(o, "wlId", int32_t{9}); },
       kStates + " WHERE Bul_Id = 9 ORDER BY Bul_Name"},
      {"states_names_in_any_case", kBundeslandProgId,
       [](auto& o) {
         setFilter(o, "#PSNAME# Like 'B%' OR #PsKey# = 'BY'");
         setOrder(o, "#psname# DESC, #PLID#");
       },
       kStates + " WHERE Bul_Name Like 'B%' OR dcKey = 'BY' ORDER BY Bul_Name DESC, Bul_Id"},
  };
}

class Statements : public ScriptedServices, public ::testing::WithParamInterface<StatementCase> {};

TEST_P(Statements, ComposedExactly) {
  const StatementCase& c = GetParam();
  com::ObjectPtr o = create(c.progId);
  c.select(o);
  open(o);
  EXPECT_EQ(lastStatement(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(CountryData, Statements, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptedServices, GroupModeWithoutDateStaysTaxMode) {
  auto land = com::query<OILandClassInterface>(create(kLandProgId));
  land->weLandModus(eLaendergruppeGroesserNull);
  bool read = true;
  land->gOpenSet(read);
  EXPECT_EQ(land->weLandModus(), eSteuer);
}

TEST_F(ScriptedServices, CountryIdLeavesTheGroupModeAlone) {
  // With an id the mode is not consulted, so it is not changed either.
  auto land = com::query<OILandClassInterface>(create(kLandProgId));
  land->weLandModus(eLaendergruppeGroesserNull);
  land->wlId(7);
  bool read = true;
  land->gOpenSet(read);
  EXPECT_EQ(lastStatement(), kLand + " WHERE Land.La_Id = 7" + kByName);
  EXPECT_EQ(land->weLandModus(), eLaendergruppeGroesserNull);
}

TEST_F(ScriptedServices, FilterAndOrderApplyToOneOpenOnly) {
  com::ObjectPtr o = create(kBundeslandProgId);
  setFilter(o, "#psKey# = 'HE'");
  setOrder(o, "#psKey#");
  open(o);
  EXPECT_EQ(lastStatement(), kStates + " WHERE dcKey = 'HE' ORDER BY dcKey");
  open(o);
  EXPECT_EQ(lastStatement(), kStates + " ORDER BY Bul_Name");
}

TEST_F(ScriptedServices, SelectorsSurviveCloseAndReopen) {
  com::ObjectPtr o = create(kLandProgId);
  let(o, "wsKurzzugriff", "F");
  let(o, "weLandModus", int32_t{eSteuer});
  open(o);
  oi(o).gCloseSet();
  open(o);
  EXPECT_EQ(lastStatement(),
            kLand + " WHERE Land.La_Kurz = 'F' AND Land.dcLandtyp Like '%S%'" + kByName);
}

}  // namespace
}  // namespace countrydata::testing
