// OIStSchlFremdClass: rows per mode, editing by mode, the mapping flag, the validated tax type,
// names and lists, and the error chains of its own steps.
#include "foreign_fixture.h"

namespace taxkeydata::test {
namespace {

const int32_t kNotAvailable = static_cast<int32_t>(0x80040240);
const int32_t kInvalidValue = static_cast<int32_t>(0x80040241);
const std::string kContext = kStamp + "taxkeydata\r\ntaxkeydata.OIStSchlFremdClass.";

class Fremd : public ForeignTest {
 protected:
  Fremd() {
    serve({foreignRow(7, "KR1", 2, 9, "VSt § 13b", 1, -1),
           foreignRow(8, "KR1", 1, 4, "USt § 13b", 1, -2, Variant("0"))});
  }
  std::shared_ptr<OIStSchlFremdClass> opened(int32_t mode) {
    auto o = fremd();
    o->weModus = mode;
    o->openSet();
    return o;
  }
};

TEST_F(Fremd, CreationTakesTheTaxTypesOfTheTaxKeysAndStartsInTheDefaultMode) {
  auto o = fremd();
  EXPECT_EQ(o->weModus, eStSchlFModus_DEFAULT);
  EXPECT_EQ(o->typeName(), "OIStSchlFremdClass");
  EXPECT_EQ(services.traces.created().size(), 1u);  // the newer generation traces
  // Its own record set and the one of the tax-key object the table came from.
  EXPECT_EQ(services.recordSets.created().size(), 2u);
  Variant flag(true);
  Variant table = o->pvSteuerart(&flag);
  ASSERT_EQ(table.array().ubound(), 1);
  EXPECT_EQ(table.array().at({1}).array().at({1}).stringValue(), "Vorsteuer");
  EXPECT_EQ(o->psSteuerart(), "Ungültig");
}

TEST_F(Fremd, ReadsTheRowIntoTheTypedProperties) {
  auto o = opened(eStSchlFModus_LISTE);
  EXPECT_EQ(o->plID(), 7);
  EXPECT_EQ(o->psKontenrahmen, "KR1");
  EXPECT_EQ(o->pbySteuerart(), 2);
  EXPECT_EQ(o->plNr, 9);
  EXPECT_EQ(o->psBezeichnung, "VSt § 13b");
  EXPECT_EQ(o->peSystem, 1);
  EXPECT_EQ(o->plSachverhalt13b, -1);
  EXPECT_EQ(o->pbyZuordExist(), 1);
  EXPECT_EQ(o->psSteuerart(), "Vorsteuer");
  o->move(rowsetcore::action::Next);
  EXPECT_EQ(o->pbyZuordExist(), 0);
  EXPECT_EQ(o->plSachverhalt13b, -2);
}

TEST_F(Fremd, TheMappingFlagIsReadOnlyInTheModesThatMarkTheirRows) {
  for (int32_t mode : {eStSchlFModus_RELATION, eStSchlFModus_NORELATION, eStSchlFModus_LISTE}) {
    EXPECT_EQ(opened(mode)->pbyZuordExist(), 1) << mode;
  }
  for (int32_t mode : std::vector<int32_t>{eStSchlFModus_DEFAULT, eStSchlFModus_KRLISTE,
                                           eStSchlFModus_STLISTE, 7}) {
    auto o = opened(mode);
    com::Error e = errorOf([&] { o->pbyZuordExist(); });
    EXPECT_EQ(e.number(), kNotAvailable) << mode;
    EXPECT_EQ(e.description(), "In diesem Modus nicht verfügbar [pbyZuordExist]");
    EXPECT_EQ(e.source(), "taxkeydata");  // straight to the caller
    std::string name = "pbyZuordExist";
    e = errorOf([&] { o->pvProperty(name); });
    EXPECT_EQ(e.number(), kNotAvailable);
    EXPECT_EQ(e.source(), kContext + "pvProperty - Get (OIStSchlFremd)");
  }
}

TEST_F(Fremd, TheChartListReadsOnlyTheChart) {
  serve({{Variant(int32_t(1)), Variant("KR1")}, {Variant(int32_t(1)), Variant("KR2")}});
  auto o = fremd();
  o->plNr = 77;
  o->weModus = eStSchlFModus_KRLISTE;
  o->openSet();
  EXPECT_EQ(o->plID(), 1);
  EXPECT_EQ(o->psKontenrahmen, "KR1");
  EXPECT_EQ(o->plNr, 77);
  o->move(rowsetcore::action::Next);
  EXPECT_EQ(o->psKontenrahmen, "KR2");
  EXPECT_EQ(o->plID(), 1);
}

TEST_F(Fremd, ANumberColumnThatDoesNotConvertFailsWithTypeMismatch) {
  auto row = foreignRow(7, "KR1", 2, 9, "x", 1, 0);
  row[3] = Variant("neun");
  serve({row});
  auto o = fremd();
  com::Error e = errorOf([&] { o->openSet(); });
  EXPECT_EQ(e.number(), 13);
  EXPECT_EQ(e.source().substr(e.source().find("\r\n")),
            "\r\ntaxkeydata.OIStSchlFremdClass.mUpdateProperties\r\ntaxkeydata.OIStSchlFremdClass."
            "gOpenSet");
  EXPECT_NE(e.description().find("\r\n\r\nSELECT tSteuerschluesselForeign.StSchF_ID AS plID"),
            std::string::npos);
  row[3] = Variant("9");  // numeric text converts
  serve({row});
  auto p = fremd();
  p->openSet();
  EXPECT_EQ(p->plNr, 9);
}

TEST_F(Fremd, EditingIsRefusedOutsideTheDefaultAndKeyListModes) {
  for (int32_t mode : std::vector<int32_t>{eStSchlFModus_RELATION, eStSchlFModus_NORELATION,
                                           eStSchlFModus_KRLISTE, eStSchlFModus_LISTE, 7}) {
    auto o = opened(mode);
    for (const char* op : {"gNew", "gEdit", "gDelete"}) {
      com::Error e = errorOf([&] {
        if (op == std::string("gNew")) o->gNew();
        if (op == std::string("gEdit")) o->gEdit();
        if (op == std::string("gDelete")) o->gDelete();
      });
      EXPECT_EQ(e.number(), kNotAvailable) << mode << op;
      EXPECT_EQ(e.description(), "In diesem Modus nicht verfügbar [" + std::string(op) + "]");
      EXPECT_EQ(e.source(), kContext + op);
    }
    EXPECT_TRUE(rs().inserted.empty() && rs().updated.empty() && rs().deleted.empty()) << mode;
    EXPECT_EQ(o->plID(), 7) << mode;  // the buffer is as it was
  }
}

TEST_F(Fremd, TheDefaultAndKeyListModesWriteEveryColumn) {
  for (int32_t mode : {eStSchlFModus_DEFAULT, eStSchlFModus_STLISTE}) {
    auto o = opened(mode);
    o->move(rowsetcore::action::Next);
    o->psKontenrahmen = "";
    o->pbySteuerart(1);
    o->plNr = 12;
    o->psBezeichnung = "Neu";
    o->peSystem = 2;
    o->plSachverhalt13b = 5;
    o->gNew();
    ASSERT_EQ(rs().inserted.size(), 1u) << mode;
    const auto& row = rs().inserted[0];
    EXPECT_EQ(row[1].stringValue(), "");
    EXPECT_EQ(row[2].byteValue(), 1);
    EXPECT_EQ(row[3].longValue(), 12);
    EXPECT_EQ(row[4].stringValue(), "Neu");
    EXPECT_EQ(row[5].longValue(), 2);
    EXPECT_EQ(row[6].longValue(), 5);
    EXPECT_EQ(o->plID(), 1000);
    o->plNr = 13;
    o->gEdit();
    EXPECT_EQ(rs().updated.at(0)[3].longValue(), 13);
    o->gDelete();
    EXPECT_EQ(rs().deleted, (std::vector<int32_t>{1000}));
  }
}

TEST_F(Fremd, TheTaxTypeAcceptsOnlyCodesOfTheTable) {
  auto o = opened(eStSchlFModus_DEFAULT);
  com::Error e = errorOf([&] { o->pbySteuerart(3); });
  EXPECT_EQ(e.number(), kInvalidValue);
  EXPECT_EQ(e.description(), "Ungültiger Wert für Property [pbySteuerart]");
  EXPECT_EQ(e.source(), "taxkeydata");
  EXPECT_EQ(o->pbySteuerart(), 2);
  std::string name = "pbySteuerart";
  e = errorOf([&] { o->pvProperty(name, Variant(int16_t(3))); });
  EXPECT_EQ(e.number(), kInvalidValue);
  EXPECT_EQ(e.source(), kContext + "pvProperty - Let");
  e = errorOf([&] { com::letProperty(*o, "pbySteuerart", Variant(int32_t(0))); });
  EXPECT_EQ(e.number(), kInvalidValue);
  o->pvProperty(name, Variant("1"));
  EXPECT_EQ(o->pbySteuerart(), 1);
  EXPECT_EQ(o->psSteuerart(), "Umsatzsteuer");
  com::letProperty(*o, "pvSteuerart", Variant("Vorsteuer"));  // accepted, changes nothing
  EXPECT_EQ(com::getProperty(*o, "pvSteuerart").stringValue(), "Umsatzsteuer");
  EXPECT_EQ(com::getProperty(*o, "psSteuerart").stringValue(), "Umsatzsteuer");
}

TEST_F(Fremd, ReadsByName) {
  auto o = opened(eStSchlFModus_RELATION);
  const std::vector<Named> names = {{"psKontenrahmen", Variant("KR1")},
                                    {"pbySteuerart", Variant(uint8_t(2))},
                                    {"Steuerart", Variant("Vorsteuer")},
                                    {"plNr", Variant(int32_t(9))},
                                    {"peSystem", Variant(int32_t(1))},
                                    {"plSachverhalt13b", Variant(int32_t(-1))},
                                    {"psBezeichnung", Variant("VSt § 13b")},
                                    {"pbyZuordExist", Variant(uint8_t(1))},
                                    {"plSachverhalt13b_ui", Variant("")},
                                    {"plID", Variant(int32_t(7))},
                                    {"ID", Variant(int32_t(7))}};
  expectReads(*o, names);
  std::string all = "psSteuerart";
  EXPECT_EQ(o->pvProperty(all).array().ubound(), 1);
  o->move(rowsetcore::action::Next);  // the case -2 is shown, only -1 is blank
  std::string ui = "plSachverhalt13b_ui";
  EXPECT_EQ(o->pvProperty(ui).longValue(), -2);
  o->pbySteuerart(1);
  std::string text = "Steuerart";
  EXPECT_EQ(o->pvProperty(text).stringValue(), "Umsatzsteuer");
}

TEST_F(Fremd, WritesByName) {
  auto o = opened(eStSchlFModus_DEFAULT);
  auto let = [&](std::string name, Variant v) { o->pvProperty(name, v); };
  let("psKontenrahmen", Variant("KR9"));
  let("plNr", Variant("12"));
  let("psBezeichnung", Variant("Neu"));
  let("peSystem", Variant(int16_t(3)));
  let("plSachverhalt13b", Variant(int32_t(4)));
  EXPECT_EQ(o->plSachverhalt13b, 4);
  let("plSachverhalt13b_ui", Variant("-1"));
  let("ID", Variant("42"));
  EXPECT_EQ(o->psKontenrahmen, "KR9");
  EXPECT_EQ(o->plNr, 12);
  EXPECT_EQ(o->psBezeichnung, "Neu");
  EXPECT_EQ(o->peSystem, 3);
  EXPECT_EQ(o->plSachverhalt13b, -1);
  EXPECT_EQ(o->plID(), 42);
}

TEST_F(Fremd, NamesOutsideTheTablesRaise50099) {
  auto o = opened(eStSchlFModus_RELATION);
  for (std::string name : {"Nr", "psSteuerarten", "weModus", "pvProperty"}) {
    com::Error e = errorOf([&] { o->pvProperty(name); });
    EXPECT_EQ(e.number(), 50099) << name;
    EXPECT_EQ(e.description(), "unbekanntes Property [" + name + "]");
    EXPECT_EQ(e.source(),
              kContext +
                  "pvProperty - Get (RecordSetClass700)\r\ntaxkeydata.OIStSchlFremdClass."
                  "pvProperty - Get (OIStSchlFremd)");
  }
  for (std::string name : {"Steuerart", "pbyZuordExist", "wlKr_ID", "psSteuerart"}) {
    com::Error e = errorOf([&] { o->pvProperty(name, Variant(int32_t(1))); });
    EXPECT_EQ(e.number(), 50099) << name;
    EXPECT_EQ(e.source(),
              kContext +
                  "pvProperty - Let "
                  "(RecordSetClass700)\r\ntaxkeydata.OIStSchlFremdClass.pvProperty - Let");
  }
}

TEST_F(Fremd, KeyAndPropertyLists) {
  auto o = fremd();
  EXPECT_EQ(textsOf(o->pvGetKeys()), (std::vector<std::string>{"ID"}));
  EXPECT_EQ(textsOf(o->pvGetProperties()),
            (std::vector<std::string>{"plID", "psKontenrahmen", "pbySteuerart", "plNr",
                                      "psBezeichnung", "peSystem", "plSachverhalt13b",
                                      "pbyZuordExist", "plSachverhalt13b_ui"}));
}

TEST_F(Fremd, TheUnionsKnowOnlyTheirOutputNamesInFiltersAndOrders) {
  for (int32_t mode : {eStSchlFModus_NORELATION, eStSchlFModus_LISTE}) {
    auto o = fremd();
    o->weModus = mode;
    std::string order = "#peSystem#";
    com::Error e = errorOf([&] { o->gSetOrder(order); });
    EXPECT_EQ(e.number(), 50099);
    EXPECT_EQ(e.description(), "unbekannte Property [peSystem]");
    EXPECT_EQ(e.source(), kContext +
                              "msRemapProperty\r\ntaxkeydata.OIStSchlFremdClass.msRemapProperties"
                              "\r\ntaxkeydata.OIStSchlFremdClass.gSetOrder");
    order = "#plNr#, #psBezeichnung#";
    o->gSetOrder(order);
    EXPECT_EQ(order, "plNr, psBezeichnung");
  }
  auto o = fremd();
  o->weModus = eStSchlFModus_STLISTE;
  std::string filter = "#plID# = 1 AND #pbyZuordExist# = 1";
  bool add = true;
  EXPECT_EQ(errorOf([&] { o->gSetFilter(filter, add); }).description(),
            "unbekannte Property [pbyZuordExist]");
}

}  // namespace
}  // namespace taxkeydata::test
