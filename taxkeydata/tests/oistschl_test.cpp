// OIStSchlClass: rows, the tax-type table and its check, names, editing by mode, the two key
// comparisons and its error chains.
#include "fixture.h"

namespace taxkeydata::test {
namespace {

TEST_F(StSchlTest, CreationPreparesOneEmptyRowOfNineColumnsAndTheDefaultMode) {
  auto o = make();
  EXPECT_EQ(o->weModus, eStSchlModus_DEFAULT);
  EXPECT_EQ(o->plID(), 0);
  EXPECT_TRUE(services.traces.created().empty());
  Variant table = o->pvSteuerarten();
  ASSERT_EQ(table.array().ubound(), 1);
  EXPECT_EQ(table.array().at({0}).array().at({0}).byteValue(), 1);
  EXPECT_EQ(table.array().at({0}).array().at({1}).stringValue(), "Umsatzsteuer");
  EXPECT_EQ(table.array().at({1}).array().at({1}).stringValue(), "Vorsteuer");
  EXPECT_EQ(o->typeName(), "OIStSchlClass");
}

TEST_F(StSchlTest, ReadsTheRowIntoTheTypedProperties) {
  auto o = opened(3, 8);
  EXPECT_EQ(o->plID(), 11);
  EXPECT_EQ(o->plKr_ID, 3);
  EXPECT_EQ(o->pbySteuerart(), 2);
  EXPECT_EQ(o->plNr, 1);
  EXPECT_EQ(o->psBezeichnung, "Schluessel 1");
  EXPECT_EQ(o->pdtDatum.days, com::dateSerial(2020, 3, 1));
  EXPECT_EQ(o->plMitarbeiter, 7);
  EXPECT_EQ(o->pvSteuerart().stringValue(), "Vorsteuer");
}

TEST_F(StSchlTest, NullAndEmptyColumnsReadAsEmptyValues) {
  service_doubles::Result r = keys(1);
  r.rows[0] = {Variant(int32_t(5)), Variant::null(), Variant(uint8_t(1)), Variant(""),
               Variant::null(),     Variant::null(), Variant::null()};
  services.recordSets.setup([r](service_doubles::ScriptedRecordSet& s) { s.setResult(r); });
  auto o = make();
  o->openSet();
  EXPECT_EQ(o->plKr_ID, 0);
  EXPECT_EQ(o->plNr, 0);
  EXPECT_EQ(o->psBezeichnung, "");
  EXPECT_EQ(o->pdtDatum.days, 0);
}

TEST_F(StSchlTest, MappingFlagIsReadOnlyInTheRelationModes) {
  service_doubles::Result r;
  r.colBound = 7;
  auto row = keyRow(1, 3, 1, 4, "x");
  row.push_back(Variant("1"));
  r.rows.push_back(row);
  services.recordSets.setup([r](service_doubles::ScriptedRecordSet& s) { s.setResult(r); });
  auto o = make();
  o->pbyZuordExist = 9;
  o->openSet();  // default mode: column 7 is not read
  EXPECT_EQ(o->pbyZuordExist, 9);
  for (int32_t mode : {eStSchlModus_RELATION, eStSchlModus_NORELATION, eStSchlModus_LISTE}) {
    o->pbyZuordExist = 9;
    o->weModus = mode;
    o->openSet();
    EXPECT_EQ(o->pbyZuordExist, 1) << mode;
  }
}

TEST_F(StSchlTest, TaxTypeWriteChecksTheTable) {
  auto o = make();
  o->pbySteuerart(Vorsteuer);
  EXPECT_EQ(o->pbySteuerart(), 2);
  com::Error e = errorOf([&] { o->pbySteuerart(3); });
  EXPECT_EQ(e.number(), static_cast<int32_t>(0x80040241));
  EXPECT_EQ(e.description(), "Ungültiger Wert für Property [pbySteuerart]");
  EXPECT_EQ(e.source(), "taxkeydata");  // raised directly, no context line
  EXPECT_EQ(o->pbySteuerart(), 2);
  std::string name = "pbySteuerart";
  o->pvProperty(name, Variant(int16_t(3)));  // by name without the check
  EXPECT_EQ(o->pbySteuerart(), 3);
  EXPECT_EQ(o->pvSteuerart().stringValue(), "Ungültig");
  Variant flag(int16_t(0));
  EXPECT_EQ(o->pvSteuerart(&flag).array().ubound(), 1);
}

TEST_F(StSchlTest, TaxTypeWriteThroughTheMemberTableChecksToo) {
  auto o = make();
  com::Error e = errorOf([&] { com::letProperty(*o, "pbySteuerart", Variant(int32_t(0))); });
  EXPECT_EQ(e.number(), static_cast<int32_t>(0x80040241));
  com::letProperty(*o, "pbySteuerart", Variant(int32_t(1)));
  EXPECT_EQ(com::getProperty(*o, "pvSteuerart").stringValue(), "Umsatzsteuer");
  EXPECT_EQ(com::getProperty(*o, "pvSteuerart", {Variant(true)}).array().ubound(), 1);
}

TEST_F(StSchlTest, TaxTypeTableIsACopy) {
  auto o = make();
  Variant t = o->pvSteuerarten();
  t.array().at({0}) = Variant("x");
  EXPECT_EQ(o->pvSteuerarten().array().at({0}).array().at({1}).stringValue(), "Umsatzsteuer");
}

struct ReadName {
  std::string name;
  Variant expected;
};

TEST_F(StSchlTest, ReadByNameInTableOrder) {
  auto o = opened(3, 8);
  o->pbyZuordExist = 1;
  std::vector<ReadName> names = {{"plKr_Id", Variant(int32_t(3))},
                                 {"KR_ID", Variant(int32_t(3))},
                                 {"pbySteuerart", Variant(uint8_t(2))},
                                 {"Steuerart", Variant("Vorsteuer")},
                                 {"plNr", Variant(int32_t(1))},
                                 {"Nr", Variant(int32_t(1))},
                                 {"psBezeichnung", Variant("Schluessel 1")},
                                 {"Bezeichnung", Variant("Schluessel 1")},
                                 {"pdtDatum", Variant::date(com::dateSerial(2020, 3, 1))},
                                 {"plMitarbeiter", Variant(int32_t(7))},
                                 {"pbyZuordExist", Variant(uint8_t(1))},
                                 {"plID", Variant(int32_t(11))},
                                 {"ID", Variant(int32_t(11))}};
  for (auto& n : names) {
    std::string name = n.name;
    Variant v = o->pvProperty(name);
    EXPECT_EQ(v.type(), n.expected.type()) << n.name;
    EXPECT_TRUE(com::equals(v, n.expected)) << n.name;
  }
  std::string all = "psSteuerart";
  EXPECT_EQ(o->pvProperty(all).array().ubound(), 1);
}

TEST_F(StSchlTest, NamesOutsideTheTablesRaise50099) {
  auto o = opened(3, 8);
  for (std::string name : {"plKr_ID", "id", "wlKr_ID", "psSteuerarten"}) {
    com::Error e = errorOf([&] { o->pvProperty(name); });
    EXPECT_EQ(e.number(), 50099) << name;
    EXPECT_EQ(e.description(), "unbekanntes Property [" + name + "]");
    EXPECT_EQ(e.source(), kStamp +
                              "taxkeydata\r\nOIStSchlClass.pvProperty - Get "
                              "(RecordSetClass700)\r\nOIStSchlClass.pvProperty");
  }
  for (std::string name : {"Nr", "KR_ID", "pbyZuordExist", "weModus"}) {
    com::Error e = errorOf([&] { o->pvProperty(name, Variant(int32_t(1))); });
    EXPECT_EQ(e.number(), 50099) << name;
    EXPECT_EQ(e.description(), "unbekanntes Property [" + name + "]");
    EXPECT_EQ(e.source(), kStamp +
                              "taxkeydata\r\nOIStSchlClass.pvProperty - Let "
                              "(RecordSetClass700)\r\nOIStSchlClass.pvProperty - Let");
  }
}

TEST_F(StSchlTest, WriteByNameSetsSelectorsAndProperties) {
  auto o = opened(3, 8);
  auto let = [&](std::string name, Variant v) { o->pvProperty(name, v); };
  let("wlKr_ID", Variant("9"));
  let("plKr_Id", Variant(int32_t(4)));
  let("wbySteuerart", Variant(int32_t(2)));
  let("plNr", Variant("12"));
  let("psBezeichnung", Variant("Neu"));
  let("pdtDatum", Variant("01.07.2021"));
  let("plMitarbeiter", Variant(int32_t(3)));
  let("ID", Variant("42"));
  EXPECT_EQ(o->wlKr_ID, 9);
  EXPECT_EQ(o->plKr_ID, 4);
  EXPECT_EQ(o->wbySteuerart, 2);
  EXPECT_EQ(o->plNr, 12);
  EXPECT_EQ(o->psBezeichnung, "Neu");
  EXPECT_EQ(o->pdtDatum.days, com::dateSerial(2021, 7, 1));
  EXPECT_EQ(o->plMitarbeiter, 3);
  EXPECT_EQ(o->plID(), 42);
}

TEST_F(StSchlTest, KeyAndPropertyLists) {
  auto o = make();
  EXPECT_EQ(textsOf(o->pvGetKeys()),
            (std::vector<std::string>{"ID", "Nr", "Bezeichnung", "Steuerart", "KR_ID"}));
  const std::vector<std::string> seven = {"plID",          "plKr_Id",  "pbySteuerart", "plNr",
                                          "psBezeichnung", "pdtDatum", "plMitarbeiter"};
  EXPECT_EQ(textsOf(o->pvGetProperties()), seven);
  o->weModus = eStSchlModus_LISTE;
  EXPECT_EQ(textsOf(o->pvGetProperties()), seven);
  for (int32_t mode : {eStSchlModus_RELATION, eStSchlModus_NORELATION}) {
    o->weModus = mode;
    auto eight = seven;
    eight.push_back("pbyZuordExist");
    EXPECT_EQ(textsOf(o->pvGetProperties()), eight);
  }
}

TEST_F(StSchlTest, UnknownNameInAFilterCarriesBothRemapLines) {
  auto o = make();
  std::string filter = "#plKr_ID#=1";
  bool add = true;
  com::Error e = errorOf([&] { o->gSetFilter(filter, add); });
  EXPECT_EQ(e.number(), 50099);
  EXPECT_EQ(e.description(), "unbekannte Property [plKr_ID]");
  EXPECT_EQ(e.source(),
            kStamp +
                "taxkeydata\r\nOIStSchlClass.msRemapProperty\r\nOIStSchlClass.msRemapProperty"
                "\r\nOIStSchlClass.msRemapProperties\r\nOIStSchlClass.gSetFilter");
}

TEST_F(StSchlTest, ServiceErrorInsideMove) {
  auto o = opened(20, 8);
  rs().log.failOn("glMove", com::Error(-2147467259, "rowsetcore", "Verbindung unterbrochen"));
  com::Error e = errorOf([&] { o->move(rowsetcore::action::Last); });
  EXPECT_EQ(e.number(), -2147467259);
  EXPECT_EQ(e.description(), "Verbindung unterbrochen");
  EXPECT_EQ(e.source(), kStamp + "rowsetcore\r\nOIStSchlClass.gMove");
}

TEST_F(StSchlTest, ErrorInsideTheRowReadCalledFromMove) {
  service_doubles::Result r = keys(10);
  r.rows[8][2] = Variant(int32_t(300));  // no Byte
  services.recordSets.setup([r](service_doubles::ScriptedRecordSet& s) {
    s.setResult(r);
    s.setBlockSize(8);
  });
  auto o = make();
  o->openSet();
  for (int i = 0; i < 7; ++i) o->move(rowsetcore::action::Next);
  com::Error e = errorOf([&] { o->move(rowsetcore::action::Next); });
  EXPECT_EQ(e.number(), com::err::Overflow);
  EXPECT_EQ(e.source(), kStamp + std::string(com::kRuntimeSource) +
                            "\r\nOIStSchlClass.mUpdateProperties\r\nOIStSchlClass.gMove");
}

TEST_F(StSchlTest, NewOnRow3OfABlockOf8StoresTheProperties) {
  auto o = opened(20, 8);
  for (int i = 0; i < 3; ++i) o->move(rowsetcore::action::Next);
  o->plNr = 99;
  o->psBezeichnung = "Neu";
  rs().nextKey = 555;
  o->gNew();
  ASSERT_EQ(rs().inserted.size(), 1u);
  const auto& row = rs().inserted[0];
  EXPECT_EQ(row[0].longValue(), 11);  // the key column of row 0 stays; the service sets it
  EXPECT_EQ(row[1].longValue(), 3);
  EXPECT_EQ(row[2].byteValue(), 1);  // row 3 holds key 14: type 4 % 2 + 1
  EXPECT_EQ(row[3].longValue(), 99);
  EXPECT_EQ(row[4].stringValue(), "Neu");
  EXPECT_EQ(row[5].type(), com::VarType::Date);
  EXPECT_EQ(o->plID(), 555);
}

TEST_F(StSchlTest, EditingOutsideTheDefaultModeIsRefused) {
  // Every mode but the default one, also a value outside the enumeration.
  for (int32_t mode : std::vector<int32_t>{eStSchlModus_RELATION, eStSchlModus_NORELATION,
                                           eStSchlModus_LISTE, 9}) {
    auto o = opened(3, 8);
    o->weModus = mode;
    for (auto [op, name] :
         {std::pair{&OIStSchlClass::gNew, "gNew"}, std::pair{&OIStSchlClass::gEdit, "gEdit"}}) {
      com::Error e = errorOf([&] { (o.get()->*op)(); });
      EXPECT_EQ(e.number(), static_cast<int32_t>(0x80040240));
      EXPECT_EQ(e.description(), std::string("In diesem Modus nicht verfügbar [") + name + "]");
      EXPECT_EQ(e.source(), kStamp + "taxkeydata\r\nOIStSchlClass." + name);
    }
    Variant id(int32_t(5));
    com::Error e = errorOf([&] { o->gDelete(&id); });
    EXPECT_EQ(e.description(), "In diesem Modus nicht verfügbar [gDelete]");
    EXPECT_EQ(
        rs().log.count("glInsert") + rs().log.count("glUpdate") + rs().log.count("gDeleteByID"),
        0u);
    EXPECT_EQ(o->plID(), 11);  // the buffer is unchanged
  }
}

TEST_F(StSchlTest, EditAndDeleteInTheDefaultMode) {
  auto o = opened(3, 8);
  o->move(rowsetcore::action::Next);
  o->gEdit();
  EXPECT_EQ(rs().updated.at(0)[4].stringValue(), "Schluessel 2");
  o->gDelete();
  Variant id(int32_t(3));
  o->gDelete(&id);
  EXPECT_EQ(rs().deleted, (std::vector<int32_t>{12, 3}));
}

// A record set that answers "#plID#=" filters with the key of that id and "#plNr#=" filters by
// number and type within a chart.
service_doubles::Result byStatement(const std::string& sql) {
  struct Key {
    int32_t id, kr;
    uint8_t art;
    int32_t nr;
  };
  const std::vector<Key> stored = {{1, 3, 1, 10}, {2, 3, 2, 10}, {3, 4, 1, 10},
                                   {4, 3, 3, 20}, {5, 4, 1, 20}, {6, 3, 1, 0}};
  service_doubles::Result r;
  r.colBound = 6;
  const std::string condition = sql.substr(0, sql.find(" ORDER BY "));
  for (const Key& k : stored) {
    bool hit = condition.ends_with("WHERE tSteuerschluessel.Stschl_ID=" + std::to_string(k.id)) ||
               condition.find("Kr_ID =  " + std::to_string(k.kr) +
                              " AND tSteuerschluessel.Stschl_Art =  " + std::to_string(k.art) +
                              " AND (tSteuerschluessel.Stschl_Nr=" + std::to_string(k.nr) + ")") !=
                   std::string::npos;
    if (hit) r.rows.push_back(keyRow(k.id, k.kr, k.art, k.nr, "k"));
  }
  return r;
}

TEST_F(StSchlTest, SameKeyInAnotherChart) {
  services.recordSets.setup(
      [](service_doubles::ScriptedRecordSet& s) { s.setResolver(byStatement); });
  auto o = make();
  EXPECT_EQ(o->glSSID_Neu(1, 4), 3);
  EXPECT_EQ(o->wlKr_ID, 4);
  EXPECT_EQ(o->wbySteuerart, 1);
  EXPECT_FALSE(rs().isOpen());
  EXPECT_EQ(o->glSSID_Neu(2, 4), 0);  // no input-tax key 10 in chart 4
  EXPECT_EQ(o->glSSID_Neu(4, 4), 5);  // type 3 searches type 1
  EXPECT_EQ(o->glSSID_Neu(6, 4), 0);  // number 0 searches nothing
  EXPECT_EQ(o->glSSID_Neu(99, 4), 0);
  EXPECT_EQ(rs().log.count("gClose"), rs().log.count("glOpen"));
}

TEST_F(StSchlTest, SameNumberAndType) {
  services.recordSets.setup(
      [](service_doubles::ScriptedRecordSet& s) { s.setResolver(byStatement); });
  auto o = make();
  EXPECT_TRUE(o->gbSSGleich(0, 0));
  EXPECT_TRUE(rs().log.calls().size() == 1);  // only the settings were read
  EXPECT_FALSE(o->gbSSGleich(0, 7));
  EXPECT_TRUE(o->gbSSGleich(1, 3));
  EXPECT_FALSE(o->gbSSGleich(1, 2));
  EXPECT_FALSE(o->gbSSGleich(1, 99));
  EXPECT_FALSE(rs().isOpen());
}

TEST_F(StSchlTest, ComparisonErrorsCloseTheSetAndNameTheOperation) {
  services.recordSets.setup(
      [](service_doubles::ScriptedRecordSet& s) { s.setResolver(byStatement); });
  auto o = make();
  rs().log.failOn("plRecordCount", com::Error(5, "rowsetcore", "kaputt"));
  com::Error e = errorOf([&] { o->gbSSGleich(1, 3); });
  EXPECT_EQ(e.source(), kStamp + "rowsetcore\r\nOIStSchlClass.gbSSGleich");
  EXPECT_FALSE(rs().isOpen());
  rs().log.failOn("glOpen", com::Error(5, "rowsetcore", "kaputt"), 1);
  e = errorOf([&] { o->glSSID_Neu(1, 4); });
  EXPECT_EQ(e.source(),
            kStamp + "rowsetcore\r\nOIStSchlClass.gOpenSet\r\nOIStSchlClass.glSSID_Neu");
  EXPECT_EQ(e.description(), "kaputt");  // the older generation adds no statement
}

}  // namespace
}  // namespace taxkeydata::test
