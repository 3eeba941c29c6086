// Access by name: the member tables in their slot order, the key and property lists, pvProperty
// in both directions and the column tables of filter and order texts.
#include "com/convert.h"
#include "countrydata/oilandclass.h"
#include "identity.h"
#include "scripted.h"

namespace countrydata::testing {
namespace {

using com::Variant;
using Names = std::vector<std::string>;

const Names kTwinProperties = {"OIInterfaceClass_pbBOF",
                               "OIInterfaceClass_pbEOF",
                               "OIInterfaceClass_pbMatch",
                               "OIInterfaceClass_pbNoRecord",
                               "OIInterfaceClass_plAbsolutePosition",
                               "OIInterfaceClass_plCount",
                               "OIInterfaceClass_pvGetKeys",
                               "OIInterfaceClass_pvGetProperties",
                               "OIInterfaceClass_pvProperty"};
const Names kTwinMethods = {"OIInterfaceClass_gClearProperties",
                            "OIInterfaceClass_gCloseSet",
                            "OIInterfaceClass_gDelete",
                            "OIInterfaceClass_gEdit",
                            "OIInterfaceClass_gFind",
                            "OIInterfaceClass_gMove",
                            "OIInterfaceClass_gMoveRelative",
                            "OIInterfaceClass_gNew",
                            "OIInterfaceClass_gOpenSet",
                            "OIInterfaceClass_gRefreshSet",
                            "OIInterfaceClass_gSetFilter",
                            "OIInterfaceClass_gSetOrder",
                            "OIInterfaceClass_gTransaction"};

Names concat(std::initializer_list<Names> parts) {
  Names out;
  for (const Names& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Names asNames(const Variant& list) {
  Names out;
  for (const Variant& v : list.array().elements()) out.push_back(v.stringValue());
  return out;
}

// Slot orders of the default interfaces; other servers call _OILandClass through these slots.
TEST_F(ScriptedServices, MemberTableOfOILandClassIsInItsFixedSlotOrder) {
  const Names expected = concat({
      {"psBezeichnung",
       "psKurzbezeichnung",
       "pbBOF",
       "pbEOF",
       "pbMatch",
       "pbNoRecord",
       "pvGetKeys",
       "pvGetProperties",
       "pvProperty",
       "plAbsolutePosition",
       "plCount",
       "plID",
       "gClearProperties",
       "gCloseSet",
       "gDelete",
       "gEdit",
       "gFind",
       "gMove",
       "gMoveRelative",
       "gNew",
       "gOpenSet",
       "gSetFilter",
       "gSetOrder",
       "gTransaction"},
      kTwinProperties,
      {"gInitRecord", "gRefreshSet"},
      kTwinMethods,
      {"pbyKZ",
       "pfEuroKurs",
       "psWaehrungsBez",
       "psWaehrungsKuerzel",
       "pdtMaxDate",
       "pdtMinDate",
       "gsLikeOperator",
       "gvntConvertDate",
       "pcLandtyp",
       "plLaendergruppe",
       "weLandModus",
       "gsConvertForLike",
       "plLaendernummer",
       "psISO2",
       "psKurzbez",
       "wsKurzzugriff",
       "wlId",
       "pdtGueltigAbZ",
       "plLaendergruppeZ",
       "wdtGueltig",
       "gSetFilterForGroupBy",
       "pvMossLaender",
       "pcMossSteuer",
       "plGetMossLandIdFromISO2",
       "pbOssStichtagAktiv",
       "pvOSSLaender",
       "plGetOssStSatzIdFromISO2StSatz",
       "plGetOssStSatzIdFromLandIdStSatz"},
  });
  const com::MemberTable& table = create(kLandProgId)->members();
  EXPECT_EQ(table.interfaceName(), "_OILandClass");
  EXPECT_EQ(table.names(), expected);
}

const Names kTemplateSlots = {"pdtMaxDate",
                              "pdtMinDate",
                              "plAbsolutePosition",
                              "plCount",
                              "plID",
                              "pvGetKeys",
                              "pvGetProperties",
                              "pvProperty",
                              "gClearProperties",
                              "gCloseSet",
                              "gDelete",
                              "gEdit",
                              "gFind",
                              "gInitRecord",
                              "gMove",
                              "gMoveRelative",
                              "gNew",
                              "gOpenSet",
                              "gRefreshSet",
                              "gsConvertForLike",
                              "gSetFilter",
                              "gSetOrder",
                              "gsLikeOperator",
                              "gTransaction",
                              "gvntConvertDate"};

TEST_F(ScriptedServices, MemberTableOfOILandDetails) {
  const Names expected = concat({{"pdtGueltigAb", "plLaendergruppe", "wdtGueltig", "wlLandId",
                                  "pbBOF", "pbEOF", "pbMatch", "pbNoRecord"},
                                 kTwinProperties,
                                 kTemplateSlots,
                                 kTwinMethods,
                                 {"pcMossSteuersatz"}});
  const com::MemberTable& table = create(kDetailsProgId)->members();
  EXPECT_EQ(table.interfaceName(), "_OILandDetails");
  EXPECT_EQ(table.names(), expected);
}

TEST_F(ScriptedServices, MemberTableOfOILandDBAClass) {
  const Names expected = concat(
      {{"pbSTAANR",  "pbSTAASR", "pbSTAAUG",   "pbSTADIV", "pbSTAEKG", "pbSTAEKK", "pbSTAEKU",
        "pbSTAEVG",  "pbSTAFAS", "pbSTAFIK",   "pbSTAFRE", "pbSTALIZ", "pbSTAPRO", "pbSTAPUG",
        "pbSTASDV",  "pbSTAUBV", "pbSTAUSA",   "pbSTAVOK", "pbSTAVRA", "pbSTAZIN", "pbSTOKA",
        "plLand_Id", "plSTABSJ", "plSTABSS",   "plSTADAT", "plSTAFPR", "wlLandId", "pbBOF",
        "pbEOF",     "pbMatch",  "pbNoRecord", "pbSTAAFI", "wlJahr"},
       kTwinProperties,
       kTemplateSlots,
       kTwinMethods});
  const com::MemberTable& table = create(kDbaProgId)->members();
  EXPECT_EQ(table.interfaceName(), "_OILandDBAClass");
  EXPECT_EQ(table.names(), expected);
}

TEST_F(ScriptedServices, MemberTableOfOIBundeslandClass) {
  Names templateSlots = kTemplateSlots;
  std::erase(templateSlots, "pvGetProperties");
  std::erase(templateSlots, "pvProperty");
  const Names expected = concat({{"pbBOF", "pbEOF", "pbMatch", "pbNoRecord", "psName",
                                  "pvGetProperties", "pvProperty", "wlId"},
                                 kTwinProperties,
                                 templateSlots,
                                 kTwinMethods,
                                 {"psKey"}});
  const com::MemberTable& table = create(kBundeslandProgId)->members();
  EXPECT_EQ(table.interfaceName(), "_OIBundeslandClass");
  EXPECT_EQ(table.names(), expected);
}

TEST_F(ScriptedServices, ReadOnlyAndWriteOnlySlots) {
  com::ObjectPtr land = create(kLandProgId);
  EXPECT_EQ(errorOf([&] { get(land, "wsKurzzugriff"); }).number(), com::err::NotSupported);
  com::ObjectPtr dba = create(kDbaProgId);
  EXPECT_EQ(errorOf([&] { get(dba, "wlJahr"); }).number(), com::err::NotSupported);
  EXPECT_EQ(errorOf([&] { let(dba, "pbSTAAFI", true); }).number(), com::err::NotSupported);
}

// Which properties of a default interface lack a getter or a setter, and which take an object.
struct Accessors {
  Names readOnly, writeOnly, objectSetter;
};

Accessors accessorsOf(const com::MemberTable& table) {
  Accessors a;
  for (const com::Member& m : table.members()) {
    if (m.kind != com::Member::Kind::Property) continue;
    if (!m.let && !m.set) a.readOnly.push_back(m.name);
    if (!m.get) a.writeOnly.push_back(m.name);
    if (m.set) a.objectSetter.push_back(m.name);
  }
  return a;
}

// The read-only properties every class has from the template, in the order of its slots.
const Names kTemplateReadOnly = {"OIInterfaceClass_plAbsolutePosition",
                                 "OIInterfaceClass_plCount",
                                 "OIInterfaceClass_pvGetKeys",
                                 "OIInterfaceClass_pvGetProperties",
                                 "pdtMaxDate",
                                 "pdtMinDate",
                                 "plAbsolutePosition",
                                 "plCount",
                                 "pvGetKeys",
                                 "pvGetProperties"};

TEST_F(ScriptedServices, GettersAndSettersOfEveryProperty) {
  Accessors land = accessorsOf(create(kLandProgId)->members());
  EXPECT_EQ(land.readOnly,
            (Names{"pvGetKeys", "pvGetProperties", "plAbsolutePosition", "plCount",
                   "OIInterfaceClass_plAbsolutePosition", "OIInterfaceClass_plCount",
                   "OIInterfaceClass_pvGetKeys", "OIInterfaceClass_pvGetProperties", "pdtMaxDate",
                   "pdtMinDate", "pdtGueltigAbZ", "plLaendergruppeZ", "pvMossLaender",
                   "pcMossSteuer", "plGetMossLandIdFromISO2", "pvOSSLaender",
                   "plGetOssStSatzIdFromISO2StSatz", "plGetOssStSatzIdFromLandIdStSatz"}));
  EXPECT_EQ(land.writeOnly, Names{"wsKurzzugriff"});
  EXPECT_TRUE(land.objectSetter.empty());

  Accessors details = accessorsOf(create(kDetailsProgId)->members());
  EXPECT_EQ(details.readOnly, kTemplateReadOnly);
  EXPECT_TRUE(details.writeOnly.empty());
  EXPECT_EQ(details.objectSetter, Names{"pcMossSteuersatz"});

  Accessors dba = accessorsOf(create(kDbaProgId)->members());
  EXPECT_EQ(dba.readOnly, concat({{"pbSTAAFI"}, kTemplateReadOnly}));
  EXPECT_EQ(dba.writeOnly, Names{"wlJahr"});
  EXPECT_TRUE(dba.objectSetter.empty());

  Accessors states = accessorsOf(create(kBundeslandProgId)->members());
  Names statesReadOnly = kTemplateReadOnly;
  std::erase(statesReadOnly, "pvGetProperties");  // at its own slot, before the twins
  EXPECT_EQ(states.readOnly, concat({{"pvGetProperties"}, statesReadOnly}));
  EXPECT_TRUE(states.writeOnly.empty());
  EXPECT_TRUE(states.objectSetter.empty());
}

struct ListCase {
  const char* name;
  const char* progId;
  Names keys;
  Names properties;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class Lists : public ScriptedServices, public ::testing::WithParamInterface<ListCase> {};

TEST_P(Lists, KeysAndProperties) {
  com::ObjectPtr o = create(GetParam().progId);
  EXPECT_EQ(asNames(oi(o).pvGetKeys()), GetParam().keys);
  EXPECT_EQ(asNames(oi(o).pvGetProperties()), GetParam().properties);
  // Every read builds the list anew.
  Variant first = oi(o).pvGetKeys();
  first.array().at({0}) = Variant("geändert");
  EXPECT_EQ(asNames(oi(o).pvGetKeys()), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    CountryData, Lists,
    ::testing::Values(
        ListCase{"land",
                 kLandProgId,
                 {"Kurzbezeichnung", "Bezeichnung", "Länderkennzeichen", "Währungsbezeichnung",
                  "Währungkürzel", "Umrechnungskurs zum Euro", "Laendergruppe", "Landtyp"},
                 {"plID", "psKurzbezeichnung", "psBezeichnung", "pbyKZ", "psWaehrungsBez",
                  "psWaehrungsKuerzel", "pfEuroKurs", "plLaendergruppe", "pcLandtyp", "pcISO2",
                  "plLaendernummer", "pcKurzbez"}},
        ListCase{"details", kDetailsProgId, {"ID"}, {"plID"}},
        ListCase{"dba", kDbaProgId, {"ID"}, {"plID"}},
        ListCase{"states", kBundeslandProgId, {"ID"}, {"plID", "psName", "psKey"}}),
    [](const auto& info) { return std::string(info.param.name); });

class LandByName : public ScriptedServices {
 protected:
  std::shared_ptr<OILandClassInterface> land;
  void SetUp() override {
    results = [](const std::string& sql) {
      if (sql.find("FROM tLandDetails") != std::string::npos)
        return Result{
            3, {{Variant(int32_t{14}), Variant::date(43831), Variant(int32_t{3}), Variant()}}};
      return Result{11, {landRow(14, Variant(uint8_t{1}), Variant(1.5), Variant(int32_t{38}))}};
    };
    land = com::createAs<OILandClassInterface>(kLandProgId);
    bool read = true;
    land->gOpenSet(read);
  }
  Variant read(std::string name) { return land->pvProperty(name); }
  void write(std::string name, const Variant& v) { land->pvProperty(name, v); }
};

TEST_F(LandByName, BothNamesReadTheSamePropertyInItsType) {
  struct Expect {
    const char* property;
    const char* key;
    Variant value;
  };
  const Expect expected[] = {
      {"psKurzbezeichnung", "Kurzbezeichnung", Variant("A")},
      {"psBezeichnung", "Bezeichnung", Variant("Österreich")},
      {"pbyKZ", "Länderkennzeichen", Variant(uint8_t{1})},
      {"psWaehrungsBez", "Währungsbezeichnung", Variant("Euro")},
      {"psWaehrungsKuerzel", "Währungkürzel", Variant("EUR")},
      {"pfEuroKurs", "Umrechnungskurs zum Euro", Variant(1.5f)},
      {"plLaendergruppe", "Laendergruppe", Variant(int32_t{3})},
      {"pcLandtyp", "Landtyp", Variant("PS")},
      {"pcISO2", "ISO2", Variant("AT")},
      {"plLaendernummer", "Ländernummer", Variant(int32_t{38})},
      {"pcKurzbez", "Kurzbez", Variant("AUT")},
      {"plID", "ID", Variant(int32_t{14})},
  };
  for (const Expect& e : expected) {
    for (const char* name : {e.property, e.key}) {
      Variant v = read(name);
      EXPECT_EQ(v.type(), e.value.type()) << name;
      EXPECT_TRUE(com::equals(v, e.value)) << name;
    }
  }
}

TEST_F(LandByName, WritesConvertToThePropertyType) {
  write("Bezeichnung", Variant("Ungarn"));
  write("pbyKZ", Variant("7"));
  write("Umrechnungskurs zum Euro", Variant(int32_t{300}));
  write("Ländernummer", Variant(2.5));
  write("ISO2", Variant("HU"));
  write("ID", Variant("42"));
  EXPECT_EQ(land->psBezeichnung(), "Ungarn");
  EXPECT_EQ(land->pbyKZ(), 7);
  EXPECT_EQ(land->pfEuroKurs(), 300.0f);
  EXPECT_EQ(land->plLaendernummer(), 2);  // half to even
  EXPECT_EQ(land->psISO2(), "HU");
  EXPECT_EQ(land->plID(), 42);
  // A failed conversion of the class's own table carries its label alone, not the template's.
  com::Error e = errorOf([&] { write("pbyKZ", Variant(int32_t{256})); });
  EXPECT_EQ(e.number(), com::err::Overflow);
  EXPECT_TRUE(e.source().ends_with("\r\ncountrydata.OILandClass.pvProperty - Let")) << e.source();
  EXPECT_EQ(e.source().find("RecordSetClass700"), std::string::npos) << e.source();
  EXPECT_EQ(land->pbyKZ(), 7);  // unchanged
}

TEST_F(LandByName, EveryNameWritesItsOwnProperty) {
  // Each name gets a value of its own; the typed getters then show which property it reached.
  const std::pair<const char*, const char*> names[] = {{"psKurzbezeichnung", "Kurzbezeichnung"},
                                                       {"psBezeichnung", "Bezeichnung"},
                                                       {"psWaehrungsBez", "Währungsbezeichnung"},
                                                       {"psWaehrungsKuerzel", "Währungkürzel"},
                                                       {"pcLandtyp", "Landtyp"},
                                                       {"pcISO2", "ISO2"},
                                                       {"pcKurzbez", "Kurzbez"}};
  for (size_t i = 0; i < std::size(names); ++i)
    for (const char* name : {names[i].first, names[i].second}) {
      write(name, Variant(name));
      const std::string texts[] = {land->psKurzbezeichnung(), land->psBezeichnung(),
                                   land->psWaehrungsBez(),    land->psWaehrungsKuerzel(),
                                   land->pcLandtyp(),         land->psISO2(),
                                   land->psKurzbez()};
      EXPECT_EQ(texts[i], name);
    }
  int position = 0;
  for (const char* name : {"pbyKZ", "Länderkennzeichen"}) {
    write(name, Variant(int32_t{++position}));
    EXPECT_EQ(land->pbyKZ(), position) << name;
  }
  for (const char* name : {"pfEuroKurs", "Umrechnungskurs zum Euro"}) {
    write(name, Variant(int32_t{++position}));
    EXPECT_EQ(land->pfEuroKurs(), static_cast<float>(position)) << name;
  }
  for (const char* name : {"plLaendernummer", "Ländernummer"}) {
    write(name, Variant(int32_t{++position}));
    EXPECT_EQ(land->plLaendernummer(), position) << name;
  }
}

TEST_F(LandByName, GroupWritesChangeNothing) {
  const size_t before = recordSets.created().size();
  write("plLaendergruppe", Variant(int32_t{9}));
  write("Laendergruppe", Variant(int32_t{9}));
  land->plLaendergruppe(9);
  EXPECT_EQ(recordSets.created().size(), before);  // no details read either
  EXPECT_EQ(land->plLaendergruppe(), 3);
  EXPECT_EQ(errorOf([&] { write("Laendergruppe", Variant("abc")); }).number(),
            com::err::TypeMismatch);
}

TEST_F(LandByName, KeyDateIsWrittenButNotRead) {
  write("wdtGueltig", Variant("01.07.2021"));
  EXPECT_EQ(land->wdtGueltig(), com::dateSerial(2021, 7, 1));
  com::Error e = errorOf([&] { read("wdtGueltig"); });
  EXPECT_EQ(e.number(), 50099);
  EXPECT_EQ(e.description(), "unbekanntes Property [wdtGueltig]");
  EXPECT_EQ(errorOf([&] { read("psbezeichnung"); }).number(), 50099);  // names compare exactly
}

TEST_F(ScriptedServices, StatesByName) {
  results = [](const std::string&) {
    return Result{2, {{Variant(int32_t{6}), Variant("Hessen"), Variant("HE")}}};
  };
  com::ObjectPtr state = create(kBundeslandProgId);
  open(state);
  std::string name = "psName";
  EXPECT_EQ(oi(state).pvProperty(name).stringValue(), "Hessen");
  std::string key = "psKey";
  oi(state).pvProperty(key, Variant("HS"));
  EXPECT_EQ(get(state, "psKey").stringValue(), "HS");
  std::string lower = "psname";
  com::Error e = errorOf([&] { oi(state).pvProperty(lower); });
  EXPECT_EQ(e.number(), 50099);
  EXPECT_EQ(e.description(), "unbekanntes Property [psname]");
}

TEST_F(ScriptedServices, ClassesWithoutNameTablesKnowOnlyTheKey) {
  results = [](const std::string& sql) {
    if (sql.find("tLandDBA") != std::string::npos) {
      std::vector<Variant> row(28, Variant(false));
      row[0] = Variant(int32_t{77});
      return Result{27, {row}};
    }
    return Result{3, {{Variant(int32_t{77}), Variant::date(1), Variant(int32_t{1}), Variant()}}};
  };
  for (const char* progId : {kDetailsProgId, kDbaProgId}) {
    com::ObjectPtr o = create(progId);
    open(o);
    std::string id = "ID";
    EXPECT_EQ(oi(o).pvProperty(id).longValue(), 77);
    oi(o).pvProperty(id, Variant(int32_t{78}));
    std::string plID = "plID";
    EXPECT_EQ(oi(o).pvProperty(plID).longValue(), 78);
    std::string group = "plLaendergruppe";
    com::Error e = errorOf([&] { oi(o).pvProperty(group); });
    EXPECT_EQ(e.number(), 50099);
    EXPECT_EQ(e.description(), "unbekanntes Property [plLaendergruppe]");
  }
}

// Filter texts of OILandClass: every name of the column table, both marker kinds.
TEST_F(ScriptedServices, LandColumnTable) {
  const std::pair<const char*, const char*> columns[] = {
      {"plID", "Land.La_Id"},
      {"ID", "Land.La_Id"},
      {"psKurzzugriff", "Land.La_Kurz"},
      {"psKurzbezeichnung", "Land.dcKFZ"},
      {"Kurzbezeichnung", "Land.dcKFZ"},
      {"psBezeichnung", "Land.La_Name"},
      {"Bezeichnung", "Land.La_Name"},
      {"pbyKZ", "Land.La_KZ"},
      {"Länderkennzeichen", "Land.La_KZ"},
      {"psWaehrungsBez", "Land.La_WaehrungBez"},
      {"Währungsbezeichnung", "Land.La_WaehrungBez"},
      {"psWaehrungsKuerzel", "Land.La_WaehrungKz"},
      {"Währungkürzel", "Land.La_WaehrungKz"},
      {"pfEuroKurs", "Land.La_EUR_Kurs"},
      {"Umrechnungskurs zum Euro", "Land.La_EUR_Kurs"},
      {"plLaendergruppe", "Land.dlLaendergruppe"},
      {"Laendergruppe", "Land.dlLaendergruppe"},
      {"pcLandtyp", "Land.dcLandtyp"},
      {"Landtyp", "Land.dcLandtyp"},
      {"pcISO2", "Land.dcISO2"},
      {"ISO2", "Land.dcISO2"},
      {"plLaendernummer", "Land.dlLaendernummer"},
      {"Ländernummer", "Land.dlLaendernummer"},
      {"pcKurzbez", "Land.dcKurzbez"},
      {"Kurzbez", "Land.dcKurzbez"},
  };
  com::ObjectPtr land = create(kLandProgId);
  for (const auto& [name, column] : columns) {
    std::string filter = std::string("#") + name + "# = 1";
    bool add = true;
    oi(land).gSetFilter(filter, add);
    EXPECT_EQ(filter, std::string(column) + " = 1") << name;
  }
  std::string mixed = "\v#ISO2\v# = '#AT#'";
  bool add = true;
  oi(land).gSetFilter(mixed, add);
  EXPECT_EQ(mixed, "Land.dcISO2 = '#AT#'");
}

}  // namespace
}  // namespace countrydata::testing
