// OISteuerSatzClass: the row read of both layouts with its numbered steps, the row write of the
// rate-table layout, the EU marker list, the names of pvProperty and the lists.
#include "steuersatz_fixture.h"

namespace taxkeydata::test {
namespace {

TEST_F(SteuerSatzTest, CreationTracesAndStartsInTheKeyJoinLayout) {
  auto o = make();
  EXPECT_EQ(o->typeName(), "OISteuerSatzClass");
  EXPECT_EQ(o->weModus, 0);
  EXPECT_FALSE(o->rateTableMode());
  EXPECT_EQ(services.traces.created().size(), 1u);
  EXPECT_EQ(o->plID(), 0);
  // The buffer of one row has the columns 0..20 before the first open.
  o->weModus = kRateTableMode;
  o->gNew();
  EXPECT_EQ(rs().inserted.back().size(), 21u);
}

TEST_F(SteuerSatzTest, RateTableLayoutReadsColumns1To15AndLeavesTheKeyFieldsAlone) {
  serve(resultOf(15, {rateRow(5, 2)}));
  auto o = make();
  o->weModus = kRateTableMode;
  o->plKr_ID = 9;
  o->pbyArt = 2;
  o->plNr = 94;
  o->psBezeichnung_StSchl = "Schlüssel";
  o->plMitarbeiter = 4;
  o->openSet();
  EXPECT_EQ(o->plID(), 5);
  EXPECT_EQ(o->plStSchlID, 2);
  EXPECT_EQ(o->psBezeichnung_StSatz, "USt 19 %");
  EXPECT_EQ(o->pdtGueltigVon.days, com::dateSerial(2021, 1, 1));
  EXPECT_EQ(o->pdtGueltigBis.days, com::dateSerial(2021, 12, 31));
  expectRateTail(*o);
  EXPECT_EQ(o->plKr_ID, 9);
  EXPECT_EQ(o->pbyArt, 2);
  EXPECT_EQ(o->plNr, 94);
  EXPECT_EQ(o->psBezeichnung_StSchl, "Schlüssel");
  EXPECT_EQ(o->plMitarbeiter, 4);
}

TEST_F(SteuerSatzTest, KeyJoinLayoutReadsKeyAndRate) {
  auto o = opened(0, resultOf(22, {joinRow(5, 2)}));
  EXPECT_EQ(o->plID(), 5);
  expectJoinKey(*o);
  EXPECT_EQ(o->psBezeichnung_StSatz, "USt 19 %");
  EXPECT_EQ(o->pdtGueltigVon.days, com::dateSerial(2021, 1, 1));
  EXPECT_EQ(o->pdtGueltigBis.days, 0);
  expectRateTail(*o);
}

TEST_F(SteuerSatzTest, AKeyWithoutRatesYieldsItsKeyIdAndEmptyRateFields) {
  auto o = opened(0, resultOf(22, {joinRow(5, 2), joinRow(0, 22)}));
  o->move(rowsetcore::action::Next);
  EXPECT_EQ(o->plID(), 0);
  EXPECT_EQ(o->plStSchlID, 22);
  EXPECT_EQ(o->plNr, 3);
  EXPECT_EQ(o->psBezeichnung_StSatz, "");
  EXPECT_EQ(o->pdtGueltigVon.days, 0);
  EXPECT_EQ(o->pcProzent.scaled, 0);
  EXPECT_EQ(o->plKto_faellig, 0);
  EXPECT_FALSE(o->pbVorsteuerBuchungskonto);
}

struct FailingStep {
  int32_t mode;
  int32_t column;
  std::string label;
};

TEST_F(SteuerSatzTest, AFailingReadNamesItsStep) {
  for (const FailingStep& f : {FailingStep{kRateTableMode, 10, "mUpdateProperties Zeile: 100"},
                               FailingStep{0, 4, "mUpdateProperties Zeile: 40"},
                               FailingStep{0, 17, "mUpdateProperties Zeile: 170"}}) {
    auto row = f.mode == kRateTableMode ? rateRow(5, 2) : joinRow(5, 2);
    row[f.column] = Variant("300");  // no Byte
    serve(resultOf(static_cast<int32_t>(row.size()) - 1, {row}));
    auto o = make();
    o->weModus = f.mode;
    com::Error e = errorOf([&] { o->openSet(); });
    EXPECT_EQ(e.number(), 6) << f.label;
    EXPECT_EQ(e.source(), kStamp + "Runtime" + kLine + f.label + kLine + "gOpenSet");  // overflow
    EXPECT_NE(e.description().find("\r\n\r\nSELECT Steuersatz.Stsatz_ID as plID"),
              std::string::npos);  // the statement
  }
}

TEST_F(SteuerSatzTest, RateTableWriteGivesNullForNoDescriptionAndNeverTheEndOfValidity) {
  serve(resultOf(15, {rateRow(5, 2)}));
  auto o = make();
  o->weModus = kRateTableMode;
  o->openSet();
  o->psBezeichnung_StSatz = "";
  o->pdtGueltigBis = com::DateValue{com::dateSerial(2030, 1, 1)};
  o->plStSchlID = 3;
  o->pbyKz_EU = 7;
  o->gEdit();
  const std::vector<Variant>& row = rs().updated.back();
  auto at = [&](int32_t c) { return row.at(c); };
  EXPECT_EQ(at(0).longValue(), 5);
  EXPECT_EQ(at(1).type(), com::VarType::Long);
  EXPECT_EQ(at(1).longValue(), 3);
  EXPECT_TRUE(at(2).isNull());
  EXPECT_EQ(at(3).type(), com::VarType::Date);
  EXPECT_TRUE(at(4).isEmpty());
  EXPECT_EQ(at(5).type(), com::VarType::Currency);
  EXPECT_EQ(at(7).type(), com::VarType::Long);
  EXPECT_EQ(at(7).longValue(), 0);
  EXPECT_EQ(at(10).type(), com::VarType::Byte);
  EXPECT_EQ(at(10).byteValue(), 7);
  EXPECT_EQ(at(11).type(), com::VarType::Currency);
  EXPECT_EQ(at(13).type(), com::VarType::Boolean);
  EXPECT_EQ(at(14).type(), com::VarType::Double);
  o->psBezeichnung_StSatz = "USt 7 %";
  o->gNew();
  EXPECT_EQ(rs().inserted.back()[2].stringValue(), "USt 7 %");
  EXPECT_TRUE(rs().inserted.back()[4].isEmpty());
  EXPECT_EQ(o->plID(), 1000);
}

TEST_F(SteuerSatzTest, EuMarkerTextsAndList) {
  auto o = make();
  struct Marker {
    uint8_t code;
    Variant text;
  };
  for (const Marker& m :
       {Marker{3, Variant("§ 13a/13b UStG")}, Marker{4, Variant("EU Sonstige Leistungen")},
        Marker{0, Variant("Inland/Drittland")},
        Marker{9, Variant("Umsatzsteuer Innerg.elektr.Dienstl.DE>EU")}, Marker{10, Variant()}}) {
    o->pbyKz_EU = m.code;
    Variant text = o->pvKz_EU();
    EXPECT_EQ(text.type(), m.text.type()) << int(m.code);
    EXPECT_TRUE(com::equals(text, m.text) || m.text.isEmpty()) << int(m.code);
  }
  Variant flag(false);
  Variant list = o->pvKz_EU(&flag);
  ASSERT_EQ(list.array().lbound(), 0);
  ASSERT_EQ(list.array().ubound(), 9);
  const int expectedCodes[] = {0, 1, 2, 4, 3, 5, 6, 7, 8, 9};
  for (int32_t i = 0; i <= 9; ++i)
    EXPECT_EQ(com::toLong(list.array().at({i}).array().at({0})), expectedCodes[i]) << i;
  EXPECT_EQ(list.array().at({2}).array().at({1}).stringValue(), "EU Dreiecksgeschäfte");
  EXPECT_EQ(list.array().at({5}).array().at({1}).stringValue(),
            "§ 13b UStG Sonstige Leistung (EU)");
  o->pbyKz_EU = 6;
  EXPECT_EQ(com::getProperty(*o, "pvKz_EU").stringValue(), "Umsatzsteuer EU (KEA/MOSS)");
  EXPECT_EQ(com::getProperty(*o, "pvKz_EU", {Variant(true)}).array().ubound(), 9);
}

struct Named {
  std::string name;
  Variant expected;
};

TEST_F(SteuerSatzTest, ReadByName) {
  auto o = opened(0, resultOf(22, {joinRow(5, 2)}));
  for (const Named& n :
       std::vector<Named>{{"plNr", Variant(int32_t(3))},
                          {"Nr", Variant(int32_t(3))},
                          {"psBezeichnung_StSchl", Variant("Umsatzsteuer Regelsatz")},
                          {"Bezeichnung", Variant("Umsatzsteuer Regelsatz")},
                          {"psBezeichnung_StSatz", Variant("USt 19 %")},
                          {"pdtGueltigBis", Variant::date(0)},
                          {"plKto_faellig", Variant(int32_t(1776))},
                          {"plKto_nicht_faellig", Variant(int32_t(0))},
                          {"plSkonto_Kto", Variant(int32_t(8736))},
                          {"plErwerb_Kto", Variant(int32_t(3804))},
                          {"plKto_auf", Variant(int32_t(4711))},
                          {"pbyKz_EU", Variant(uint8_t(3))},
                          {"pcAnteil_privat", money(250)},
                          {"pbVorsteuerbuchungskonto", Variant(true)},
                          {"pcProzent", Variant("19,00")},
                          {"Prozent", Variant("19,00")},
                          {"pdtGueltigVon", day(2021, 1, 1)},
                          {"GueltigVon", day(2021, 1, 1)},
                          {"Steuerart", Variant("USt")},
                          {"pbyArt", Variant(uint8_t(1))},
                          {"pdFolgeperAbzug_Kto", Variant(1571.0)},
                          {"pdFolgeperFaellig_Kto", Variant(1771.0)},
                          {"plID", Variant(int32_t(5))},
                          {"ID", Variant(int32_t(5))}}) {
    std::string name = n.name;
    Variant v = o->pvProperty(name);
    EXPECT_EQ(v.type(), n.expected.type()) << n.name;
    EXPECT_TRUE(com::equals(v, n.expected)) << n.name;
  }
  std::string kind = "Steuerart";
  o->pbyArt = 2;
  EXPECT_EQ(o->pvProperty(kind).stringValue(), "VSt");
  o->pbyArt = 3;
  EXPECT_TRUE(o->pvProperty(kind).isEmpty());
}

TEST_F(SteuerSatzTest, WriteByName) {
  auto o = make();
  auto let = [&](std::string name, Variant v) { o->pvProperty(name, v); };
  let("wlKr_ID", Variant("2"));
  let("wlSS_ID", Variant(int32_t(22)));
  let("wdtStichtag", Variant("01.07.2021"));
  let("wbyArt", Variant(int16_t(2)));
  let("wlNr", Variant(int32_t(9)));
  let("psBezeichnung_StSatz", Variant("VSt 19 %"));
  let("pdtGueltigBis", day(2021, 12, 31));
  let("pdtGueltigVon", day(2021, 1, 1));
  let("pcProzent", Variant("19,5"));
  let("plKto_faellig", Variant(int32_t(1576)));
  let("plKto_nicht_faellig", Variant(int32_t(1546)));
  let("plSkonto_Kto", Variant(int32_t(3736)));
  let("plErwerb_Kto", Variant(int32_t(3804)));
  let("pbyKz_EU", Variant(int32_t(8)));
  let("pcAnteil_privat", Variant(12.5));
  let("plKto_auf", Variant(int32_t(17)));
  let("pbVorsteuerbuchungskonto", Variant(true));
  let("pbyArt", Variant(int32_t(2)));
  let("plNr", Variant("9"));
  let("wlEuMossKeaLandId", Variant(int32_t(40)));
  let("pdFolgeperAbzug_Kto", Variant(int32_t(1577)));
  let("pdFolgeperFaellig_Kto", Variant("1777"));
  let("ID", Variant("42"));
  EXPECT_EQ(o->wlKr_ID, 2);
  EXPECT_EQ(o->wlSS_ID, 22);
  EXPECT_EQ(o->wdtStichtag.days, com::dateSerial(2021, 7, 1));
  EXPECT_EQ(o->wbyArt, 2);
  EXPECT_EQ(o->wlNr, 9);
  EXPECT_EQ(o->psBezeichnung_StSatz, "VSt 19 %");
  EXPECT_EQ(o->pdtGueltigBis.days, com::dateSerial(2021, 12, 31));
  EXPECT_EQ(o->pdtGueltigVon.days, com::dateSerial(2021, 1, 1));
  EXPECT_EQ(o->pcProzent.scaled, 195000);
  EXPECT_EQ(o->plKto_faellig, 1576);
  EXPECT_EQ(o->plKto_nicht_faellig, 1546);
  EXPECT_EQ(o->plSkonto_Kto, 3736);
  EXPECT_EQ(o->plErwerb_Kto, 3804);
  EXPECT_EQ(o->pbyKz_EU, 8);
  EXPECT_EQ(o->pcAnteil_privat.scaled, 125000);
  EXPECT_EQ(o->plKto_auf, 17);
  EXPECT_TRUE(o->pbVorsteuerBuchungskonto);
  EXPECT_EQ(o->pbyArt, 2);
  EXPECT_EQ(o->plNr, 9);
  EXPECT_EQ(o->wlEuMossKeaLandId, 40);
  EXPECT_EQ(o->pcProzent.scaled, 195000);  // storing the country looks no rate up
  EXPECT_EQ(o->pdFolgeperAbzug_Kto, 1577.0);
  EXPECT_EQ(o->pdFolgeperFaellig_Kto, 1777.0);
  EXPECT_EQ(o->plID(), 42);
}

TEST_F(SteuerSatzTest, NamesOutsideTheTablesRaise50099) {
  auto o = opened(0, resultOf(22, {joinRow(5, 2)}));
  // The typed spelling of the Boolean, and fields the caller reads through their properties.
  for (std::string name :
       {"pbVorsteuerBuchungskonto", "plStSchlID", "plKr_ID", "pdtDatum", "wlSS_ID", "id"}) {
    com::Error e = errorOf([&] { o->pvProperty(name); });
    EXPECT_EQ(e.number(), 50099) << name;
    EXPECT_EQ(e.description(), "unbekanntes Property [" + name + "]");
    EXPECT_EQ(e.source(), kStamp + "taxkeydata" + kLine + "pvProperty - Get (RecordSetClass700)" +
                              kLine + "pvProperty");
  }
  for (std::string name : {"pbVorsteuerBuchungskonto", "plStSchlID", "wlID", "Nr", "Prozent",
                           "psBezeichnung_StSchl"}) {
    const int32_t before = o->plStSchlID;
    com::Error e = errorOf([&] { o->pvProperty(name, Variant(int32_t(1))); });
    EXPECT_EQ(e.number(), 50099) << name;
    EXPECT_EQ(e.description(), "unbekanntes Property [" + name + "]");
    EXPECT_EQ(e.source(), kStamp + "taxkeydata" + kLine + "pvProperty - Let (RecordSetClass700)" +
                              kLine + "pvProperty - Let");
    EXPECT_EQ(o->plStSchlID, before);
  }
}

TEST_F(SteuerSatzTest, KeyAndPropertyLists) {
  auto o = make();
  EXPECT_EQ(textsOf(o->pvGetKeys()), (std::vector<std::string>{"ID", "Nr", "Prozent", "Bezeichnung",
                                                               "GueltigVon", "Steuerart"}));
  EXPECT_EQ(textsOf(o->pvGetProperties()),
            (std::vector<std::string>{"plID", "plNr", "pcProzent", "psBezeichnung_StSchl",
                                      "pdtGueltigVon", "pbyArt"}));
}

}  // namespace
}  // namespace taxkeydata::test
