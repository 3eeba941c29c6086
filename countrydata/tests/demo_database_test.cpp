// The four classes on the demo database, through the real record-set service. Expected rows
// come from the demo data (schema/demo) and fixtures.sql.
#include "demo_database.h"

#include <algorithm>

#include "com/convert.h"
#include "countrydata/oilandclass.h"
#include "identity.h"
#include "late_bound.h"

namespace countrydata::testing {
namespace {

using com::Variant;

Variant day(int y, int m, int d) { return Variant::date(com::dateSerial(y, m, d)); }

// Estonia: group 3 from 01.01.2015, group 2 from 01.01.2024; a later row from 01.07.2025 (24 %).
class EstonianGroupChange : public DemoDatabase {
 protected:
  com::ObjectPtr detailsOn(const Variant& keyDate) {
    com::ObjectPtr details = create(kDetailsProgId);
    let(details, "wlLandId", countryId("EE"));
    if (!keyDate.isEmpty()) let(details, "wdtGueltig", keyDate);
    open(details);
    return details;
  }
};

TEST_F(EstonianGroupChange, DayBeforeTheChange) {
  com::ObjectPtr d = detailsOn(day(2023, 12, 31));
  EXPECT_EQ(get(d, "plLaendergruppe").longValue(), 3);
  EXPECT_EQ(get(d, "pdtGueltigAb").longValue(), com::dateSerial(2015, 1, 1));
  Variant rate = get(d, "pcMossSteuersatz");
  EXPECT_EQ(rate.type(), com::VarType::Currency);
  EXPECT_EQ(rate.currencyValue().scaled, 200000);
  EXPECT_EQ(get(d, "plID").longValue(), countryId("EE"));
}

TEST_F(EstonianGroupChange, DayOfTheChangeIsValidFromThatDay) {
  com::ObjectPtr d = detailsOn(day(2024, 1, 1));
  EXPECT_EQ(get(d, "plLaendergruppe").longValue(), 2);
  EXPECT_EQ(get(d, "pdtGueltigAb").longValue(), com::dateSerial(2024, 1, 1));
  EXPECT_EQ(get(d, "pcMossSteuersatz").currencyValue().scaled, 220000);
}

TEST_F(EstonianGroupChange, AfterTheChangeAndWithoutKeyDate) {
  EXPECT_EQ(get(detailsOn(day(2024, 6, 1)), "plLaendergruppe").longValue(), 2);
  EXPECT_EQ(get(detailsOn(Variant()), "pdtGueltigAb").longValue(),
            com::dateSerial(2025, 7, 1));  // the latest row
}

TEST_F(EstonianGroupChange, BeforeTheFirstRowTheSetIsEmpty) {
  com::ObjectPtr d = detailsOn(day(2014, 12, 31));
  EXPECT_TRUE(oi(d).pbNoRecord());
  EXPECT_EQ(get(d, "plLaendergruppe").longValue(), 0);
  EXPECT_EQ(get(d, "pdtGueltigAb").longValue(), 0);
  EXPECT_EQ(get(d, "pcMossSteuersatz").type(), com::VarType::Integer);
}

TEST_F(EstonianGroupChange, CountryObjectReadsThroughDetails) {
  auto land = com::createAs<OILandClassInterface>(kLandProgId);
  land->wlId(countryId("EE"));
  bool read = true;
  land->gOpenSet(read);
  ASSERT_EQ(land->psBezeichnung(), "Estland");
  Variant before = day(2023, 12, 31), on = day(2024, 1, 1), earlier = day(2014, 12, 31);
  EXPECT_EQ(land->plLaendergruppeZ(&before), 3);
  EXPECT_EQ(land->plLaendergruppeZ(&on), 2);
  EXPECT_EQ(land->plLaendergruppeZ(&earlier), 0);
  EXPECT_EQ(land->plLaendergruppe(), 2);
  double keyDate = com::dateSerial(2023, 12, 31);
  EXPECT_EQ(land->pdtGueltigAbZ(keyDate), com::dateSerial(2015, 1, 1));
  keyDate = com::dateSerial(2014, 12, 31);
  EXPECT_EQ(land->pdtGueltigAbZ(keyDate), 0.0);
  std::string byName = "Laendergruppe";
  EXPECT_EQ(land->pvProperty(byName).longValue(), 2);
}

TEST_F(DemoDatabase, CountryWithoutDetailsRows) {
  auto land = com::createAs<OILandClassInterface>(kLandProgId);
  land->wsKurzzugriff("V");
  bool read = true;
  land->gOpenSet(read);
  ASSERT_EQ(land->psBezeichnung(), "Vatikanstadt");
  EXPECT_EQ(land->pcLandtyp(), "P");
  EXPECT_EQ(land->plLaendernummer(), 336);
  EXPECT_EQ(land->plLaendergruppe(), 0);
  double keyDate = com::dateSerial(2021, 1, 1);
  EXPECT_EQ(land->pdtGueltigAbZ(keyDate), 0.0);
}

// Malta: group 2 from 01.01.2015, group 4 from 01.01.2099 (fixtures.sql).
TEST_F(DemoDatabase, GroupWithoutKeyDateIsThatOfTheLatestRowAlsoInTheFuture) {
  auto land = com::createAs<OILandClassInterface>(kLandProgId);
  land->wsKurzzugriff("M");
  bool read = true;
  land->gOpenSet(read);
  ASSERT_EQ(land->psBezeichnung(), "Malta");
  EXPECT_EQ(land->plLaendergruppe(), 4);
  Variant keyDate = day(2030, 7, 1);
  EXPECT_EQ(land->plLaendergruppeZ(&keyDate), 2);
  double validOn = com::dateSerial(2030, 7, 1);
  EXPECT_EQ(land->pdtGueltigAbZ(validOn), com::dateSerial(2015, 1, 1));
}

TEST_F(DemoDatabase, CountryRowWithItsConversions) {
  auto land = com::createAs<OILandClassInterface>(kLandProgId);
  land->weLandModus(eAlle);
  land->wsKurzzugriff("DK");
  bool read = true;
  land->gOpenSet(read);
  EXPECT_EQ(land->plID(), countryId("DK"));
  EXPECT_EQ(land->psBezeichnung(), "Dänemark");
  EXPECT_EQ(land->pbyKZ(), 2);
  EXPECT_EQ(land->psWaehrungsBez(), "Dänische Krone");
  EXPECT_EQ(land->psWaehrungsKuerzel(), "DKK");
  EXPECT_FLOAT_EQ(land->pfEuroKurs(), 7.4604f);
  EXPECT_EQ(land->pcLandtyp(), "PS");
  EXPECT_EQ(land->psKurzbezeichnung(), "DK");
  EXPECT_EQ(land->psISO2(), "DK");
  EXPECT_EQ(land->plLaendernummer(), 208);
  EXPECT_EQ(land->psKurzbez(), "DAENEM");
}

TEST_F(DemoDatabase, ModesSelectByTypeLetters) {
  com::ObjectPtr land = create(kLandProgId);
  const size_t addresses = walk(land, "psBezeichnung").size();  // default mode: "P"
  let(land, "weLandModus", int32_t{eSteuer});
  std::vector<std::string> tax = walk(land, "psBezeichnung");
  let(land, "weLandModus", int32_t{eAlle});
  const size_t all = walk(land, "psBezeichnung").size();
  EXPECT_EQ(addresses, 33u);  // Northern Ireland among them since release 21.2
  EXPECT_EQ(all, 33u);
  EXPECT_EQ(tax.size(), 32u);  // every country but Vatican City
  EXPECT_EQ(std::count(tax.begin(), tax.end(), "Vatikanstadt"), 0);
  // In the name order of the database.
  std::vector<std::string> byName;
  const auto result =
      db->execute("SELECT La_Name FROM dbo.Land WHERE dcLandtyp LIKE N'%S%' ORDER BY La_Name");
  for (const auto& row : result.at(0).rows) byName.push_back(row.at(0).text);
  EXPECT_EQ(tax, byName);
  EXPECT_EQ(tax.front(), "Belgien");
}

TEST_F(DemoDatabase, ShortAccessCode) {
  com::ObjectPtr land = create(kLandProgId);
  let(land, "wsKurzzugriff", "D");
  EXPECT_EQ(walk(land, "psBezeichnung"), std::vector<std::string>{"Deutschland"});
  let(land, "wsKurzzugriff", "O'D");
  EXPECT_TRUE(walk(land, "psBezeichnung").empty());
  // The code goes to the database as given, which compares as SQL Server does: without regard
  // to case and to trailing blanks.
  let(land, "wsKurzzugriff", "d ");
  EXPECT_EQ(walk(land, "psBezeichnung"), std::vector<std::string>{"Deutschland"});
  let(land, "wsKurzzugriff", " D");
  EXPECT_TRUE(walk(land, "psBezeichnung").empty());
}

TEST_F(DemoDatabase, CallerFilterAndOrderByPropertyNames) {
  com::ObjectPtr land = create(kLandProgId);
  let(land, "weLandModus", int32_t{eAlle});
  setFilter(land, "#Währungkürzel# = 'EUR' AND #Länderkennzeichen# = 3");
  setOrder(land, "#Ländernummer# DESC");
  open(land);
  EXPECT_EQ(com::toString(get(land, "psBezeichnung")), "Vatikanstadt");
  EXPECT_EQ(oi(land).plCount(), 1);
}

// Norway had group 1 from 2015 and has group 0 from 2022 (fixtures.sql).
TEST_F(DemoDatabase, GroupModeCountsAnOlderRowWithGroupAboveZero) {
  com::ObjectPtr land = create(kLandProgId);
  let(land, "weLandModus", int32_t{eLaendergruppeGroesserNull});
  let(land, "wdtGueltig", day(2023, 7, 1));
  std::vector<std::string> names = walk(land, "psBezeichnung");
  EXPECT_EQ(names.size(), 30u);  // the tax countries but Germany (group 0 throughout)
  EXPECT_EQ(std::count(names.begin(), names.end(), "Norwegen"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Deutschland"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Vatikanstadt"), 0);
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());  // one row per country
  // Norway's row valid on that day has group 0 all the same.
  auto norway = com::createAs<OILandClassInterface>(kLandProgId);
  norway->wsKurzzugriff("N");
  bool read = true;
  norway->gOpenSet(read);
  Variant keyDate = day(2023, 7, 1);
  EXPECT_EQ(norway->plLaendergruppeZ(&keyDate), 0);
}

TEST_F(DemoDatabase, GroupModeBeforeEveryDetailsRowIsEmpty) {
  com::ObjectPtr land = create(kLandProgId);
  let(land, "weLandModus", int32_t{eLaendergruppeGroesserNull});
  let(land, "wdtGueltig", day(2014, 12, 31));
  open(land);
  EXPECT_TRUE(oi(land).pbNoRecord());
}

// France: rows for 2008 and 2016.
TEST_F(DemoDatabase, DoubleTaxationRowForTheYearsAroundTwoRows) {
  com::ObjectPtr dba = create(kDbaProgId);
  let(dba, "wlLandId", countryId("FR"));
  const std::pair<int32_t, int32_t> years[] = {
      {2008, 2008}, {2015, 2008}, {2016, 2016}, {2024, 2016}};
  for (auto [asked, found] : years) {
    let(dba, "wlJahr", asked);
    open(dba);
    EXPECT_FALSE(oi(dba).pbNoRecord()) << asked;
    EXPECT_EQ(get(dba, "plSTADAT").longValue(), found) << asked;
    EXPECT_EQ(get(dba, "plLand_Id").longValue(), countryId("FR"));
    EXPECT_EQ(get(dba, "plSTABSS").longValue(), found == 2016 ? 12 : 0) << asked;
    EXPECT_EQ(get(dba, "pbSTALIZ").boolValue(), found == 2016) << asked;
    EXPECT_TRUE(get(dba, "pbSTAFRE").boolValue());
    EXPECT_TRUE(get(dba, "pbSTAAFI").boolValue());  // France's short access code is "F"
  }
  let(dba, "wlJahr", int32_t{2007});
  open(dba);
  EXPECT_TRUE(oi(dba).pbNoRecord());
  EXPECT_FALSE(get(dba, "pbSTAAFI").boolValue());
}

TEST_F(DemoDatabase, DoubleTaxationOnlyForTaxCountries) {
  com::ObjectPtr dba = create(kDbaProgId);
  let(dba, "wlJahr", int32_t{2015});
  let(dba, "wlLandId", countryId("VA"));  // has a row for 2010, but type "P" only
  open(dba);
  EXPECT_TRUE(oi(dba).pbNoRecord());
  let(dba, "wlLandId", countryId("AT"));
  open(dba);
  EXPECT_EQ(get(dba, "plSTADAT").longValue(), 2012);
  EXPECT_EQ(get(dba, "plSTAFPR").longValue(), 183);
  EXPECT_FALSE(get(dba, "pbSTAAFI").boolValue());  // Austria's code is "A"
  let(dba, "wlLandId", int32_t{0});
  open(dba);
  EXPECT_TRUE(oi(dba).pbNoRecord());
}

TEST_F(DemoDatabase, StatesInNameOrder) {
  com::ObjectPtr states = create(kBundeslandProgId);
  const std::vector<std::string> expected = {"Ausland",
                                             "Baden-Württemberg",
                                             "Bayern",
                                             "Berlin",
                                             "Brandenburg",
                                             "Bremen",
                                             "Hamburg",
                                             "Hessen",
                                             "Mecklenburg-Vorpommern",
                                             "Niedersachsen",
                                             "Nordrhein-Westfalen",
                                             "Rheinland-Pfalz",
                                             "Saarland",
                                             "Sachsen",
                                             "Sachsen-Anhalt",
                                             "Schleswig-Holstein",
                                             "Thüringen"};
  EXPECT_EQ(walk(states, "psName"), expected);
}

TEST_F(DemoDatabase, OneStateByIdAndNoneForAnUnknownId) {
  com::ObjectPtr states = create(kBundeslandProgId);
  auto id =
      db->execute("SELECT Bul_Id FROM dbo.Bundesland WHERE dcKey = N'HE'").at(0).rows.at(0).at(0).i;
  let(states, "wlId", static_cast<int32_t>(id));
  EXPECT_EQ(walk(states, "psKey"), std::vector<std::string>{"HE"});
  let(states, "wlId", int32_t{999});
  EXPECT_TRUE(walk(states, "psName").empty());
}

TEST_F(DemoDatabase, EditingAStateStoresTheRowAsRead) {
  com::ObjectPtr states = create(kBundeslandProgId);
  setFilter(states, "#PSKEY# = 'HE'");
  open(states);
  let(states, "psName", "Anders");
  oi(states).gEdit();
  auto stored = db->execute("SELECT Bul_Name FROM dbo.Bundesland WHERE dcKey = N'HE'");
  EXPECT_EQ(stored.at(0).rows.at(0).at(0).text, "Hessen");
}

}  // namespace
}  // namespace countrydata::testing
