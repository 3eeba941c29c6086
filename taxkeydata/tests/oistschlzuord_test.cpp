// OIStSchlZuordClass: rows, the write of the two key columns only, the finds, the texts of tax
// types and systems, names and lists.
#include "foreign_fixture.h"

namespace taxkeydata::test {
namespace {

const std::string kContext = kStamp + "taxkeydata\r\ntaxkeydata.OIStSchlZuordClass.";

class Zuord : public ForeignTest {
 protected:
  Zuord() {
    serve({mappingRow(1, 9, 5, 5, 2, 0), mappingRow(2, 11, 9, 9, 2, -1),
           mappingRow(3, 4, 4, 4, 1, -2, 7)});
  }
  std::shared_ptr<OIStSchlZuordClass> opened() {
    auto o = zuord();
    o->wlKr_ID = 1;
    o->openSet();
    return o;
  }
};

TEST_F(Zuord, CreationReadsTheSystemListOnceAndStartsReadOnly) {
  auto o = zuord();
  EXPECT_EQ(o->weModus, eStSchlZModus_READONLY);
  ASSERT_EQ(services.systemLists.created().size(), 1u);
  EXPECT_EQ(services.systemLists.last().log.count("pvSystems"), 1u);
  EXPECT_EQ(services.recordSets.created().size(), 2u);  // its own and the tax-key object's
}

TEST_F(Zuord, ReadsTheRowIntoTheTypedProperties) {
  auto o = opened();
  EXPECT_EQ(o->plID(), 1);
  EXPECT_EQ(o->plTalvexID, 9);
  EXPECT_EQ(o->plForeignID, 5);
  EXPECT_EQ(o->plTalvexKRID, 1);
  EXPECT_EQ(o->pbyTalvexArt, 2);
  EXPECT_EQ(o->plTalvexNr, 9);
  EXPECT_EQ(o->psTalvexBezeichnung, "Vorsteuer");
  EXPECT_EQ(o->psForeignKontenrahmen, "KR1");
  EXPECT_EQ(o->pbyForeignArt, 2);
  EXPECT_EQ(o->plForeignNr, 5);
  EXPECT_EQ(o->psForeignBezeichnung, "VSt");
  EXPECT_EQ(o->peForeignSystem, 1);
  EXPECT_EQ(o->plForeignSachverhalt13b, 0);
  EXPECT_EQ(o->psTalvexArt(), "Vorsteuer");
  EXPECT_EQ(o->psForeignArt(), "Vorsteuer");
  EXPECT_EQ(o->psForeignSystem(), "Fremdsystem 1");
}

TEST_F(Zuord, ANumberColumnThatDoesNotConvertFailsWithTypeMismatch) {
  auto row = mappingRow(1, 9, 5, 5, 2, 0);
  row[12] = Variant("keiner");
  serve({row});
  auto o = zuord();
  com::Error e = errorOf([&] { o->openSet(); });
  EXPECT_EQ(e.number(), 13);
  EXPECT_EQ(e.source().substr(e.source().find("\r\n")),
            "\r\ntaxkeydata.OIStSchlZuordClass.mUpdateProperties\r\ntaxkeydata.OIStSchlZuordClass."
            "gOpenSet");
}

TEST_F(Zuord, OnlyTheTwoKeyColumnsAreWritten) {
  auto o = opened();
  o->move(rowsetcore::action::Next);
  o->plTalvexID = 22;
  o->plForeignID = 8;
  o->plTalvexNr = 99;  // joined values the caller changed are not written
  o->psForeignBezeichnung = "geändert";
  o->gNew();
  ASSERT_EQ(rs().inserted.size(), 1u);
  const auto& row = rs().inserted[0];
  EXPECT_EQ(row[1].longValue(), 22);
  EXPECT_EQ(row[2].longValue(), 8);
  for (int32_t c = 3; c <= 12; ++c) EXPECT_TRUE(row[c].isEmpty()) << c;
  EXPECT_EQ(o->plID(), 1000);
  EXPECT_EQ(o->plTalvexNr, 99);  // the properties stay as the caller left them
  o->weModus = eStSchlZModus_READWRITE;
  o->plForeignID = 9;
  o->gEdit();
  ASSERT_EQ(rs().updated.size(), 1u);
  EXPECT_EQ(rs().updated[0][2].longValue(), 9);
  EXPECT_TRUE(rs().updated[0][8].isEmpty());
}

TEST_F(Zuord, FindsTheLastMatchOfTheForeignKeyByOutputNames) {
  auto o = opened();
  std::vector<std::pair<int32_t, std::string>> asked;
  rs().setFinder([&](int32_t action, const std::string& condition) -> std::optional<int32_t> {
    asked.push_back({action, condition});
    if (condition.find("-1") != std::string::npos) return 1;
    return std::nullopt;
  });
  o->gFindForeignStSchl(9, 2);
  EXPECT_FALSE(o->pbMatch());
  EXPECT_EQ(o->plTalvexID, 0);  // cleared
  o->gFindForeignStSchl2(9, 2, -1);
  EXPECT_TRUE(o->pbMatch());
  EXPECT_EQ(o->plID(), 2);
  EXPECT_EQ(o->plForeignSachverhalt13b, -1);
  EXPECT_EQ(
      asked,
      (std::vector<std::pair<int32_t, std::string>>{
          {2, "(plForeignNr=9) AND (pbyForeignArt=2) AND (plForeignSachverhalt13b=0)"},
          {2, "(plForeignNr = 9) AND (pbyForeignArt = 2) AND (plForeignSachverhalt13b = -1)"}}));
  for (bool second : {false, true}) {
    rs().log.failOn("glFind", com::Error(-2147467259, "rowsetcore", "Verbindung unterbrochen"));
    com::Error e =
        errorOf([&] { second ? o->gFindForeignStSchl2(1, 1, 0) : o->gFindForeignStSchl(1, 1); });
    EXPECT_EQ(e.source(), kStamp +
                              "rowsetcore\r\ntaxkeydata.OIStSchlZuordClass.gFind\r\n"
                              "taxkeydata.OIStSchlZuordClass.gFindForeignStSchl");
  }
}

TEST_F(Zuord, SystemNamesComeFromTheSystemList) {
  auto o = opened();
  EXPECT_EQ(o->psForeignSystem(), "Fremdsystem 1");
  o->move(rowsetcore::action::Next);
  o->move(rowsetcore::action::Next);
  EXPECT_EQ(o->peForeignSystem, 7);
  EXPECT_EQ(o->psForeignSystem(), "Fremdsystem 1");  // not in the list: the first system
  o->peForeignSystem = 5;
  std::string name = "psForeignSystem";
  EXPECT_EQ(o->pvProperty(name).stringValue(), "Fremdsystem 5");
}

TEST_F(Zuord, ReadsByName) {
  auto o = opened();
  o->pbyTalvexArt = 1;
  const std::vector<Named> names = {{"pbyTalvexArt", Variant(uint8_t(1))},
                                    {"pbyForeignArt", Variant(uint8_t(2))},
                                    {"psTalvexArt", Variant("Umsatzsteuer")},
                                    {"psForeignArt", Variant("Vorsteuer")},
                                    {"plTalvexNr", Variant(int32_t(9))},
                                    {"plForeignNr", Variant(int32_t(5))},
                                    {"peForeignSystem", Variant(int32_t(1))},
                                    {"plForeignSachverhalt13b", Variant(int32_t(0))},
                                    {"psTalvexBezeichnung", Variant("Vorsteuer")},
                                    {"psForeignBezeichnung", Variant("VSt")},
                                    {"psForeignSystem", Variant("Fremdsystem 1")},
                                    {"plForeignSachverhalt13b_ui", Variant(int32_t(0))},
                                    {"plID", Variant(int32_t(1))},
                                    {"ID", Variant(int32_t(1))}};
  expectReads(*o, names);
  o->pbyTalvexArt = 0;
  EXPECT_EQ(o->psTalvexArt(), "Ungültig");
  std::string ui = "plForeignSachverhalt13b_ui";
  for (int32_t c : {-1, -2}) {
    o->plForeignSachverhalt13b = c;
    EXPECT_EQ(o->pvProperty(ui).stringValue(), "") << c;
  }
  o->plForeignSachverhalt13b = -3;
  EXPECT_EQ(o->pvProperty(ui).longValue(), -3);
  for (std::string hidden :
       {"plTalvexID", "plForeignID", "plTalvexKRID", "psForeignKontenrahmen", "wlKrID"}) {
    com::Error e = errorOf([&] { o->pvProperty(hidden); });
    EXPECT_EQ(e.number(), 50099) << hidden;
    EXPECT_EQ(e.description(), "unbekanntes Property [" + hidden + "]");
    EXPECT_EQ(e.source(),
              kContext +
                  "pvProperty - Get (RecordSetClass700)\r\ntaxkeydata.OIStSchlZuordClass."
                  "pvProperty - Get (OISteuerRelationClass)");
  }
}

TEST_F(Zuord, WritesByName) {
  auto o = opened();
  auto let = [&](std::string name, Variant v) { o->pvProperty(name, v); };
  let("pbyTalvexArt", Variant("1"));
  let("plTalvexNr", Variant(int32_t(3)));
  let("pbyForeignArt", Variant(int16_t(1)));
  let("plForeignNr", Variant("4"));
  let("plForeignSachverhalt13b", Variant(int32_t(-1)));
  EXPECT_EQ(o->plForeignSachverhalt13b, -1);
  let("plForeignSachverhalt13b_ui", Variant("2"));
  let("peForeignSystem", Variant(int32_t(2)));
  let("plTalvexID", Variant(int32_t(5)));
  let("plForeignID", Variant(int32_t(6)));
  let("wlKrID", Variant(int32_t(2)));
  let("wsKontenrahmen", Variant("KR2"));
  let("weSystem", Variant(int32_t(1)));
  let("ID", Variant("42"));
  EXPECT_EQ(o->pbyTalvexArt, 1);
  EXPECT_EQ(o->plTalvexNr, 3);
  EXPECT_EQ(o->pbyForeignArt, 1);
  EXPECT_EQ(o->plForeignNr, 4);
  EXPECT_EQ(o->plForeignSachverhalt13b, 2);
  EXPECT_EQ(o->peForeignSystem, 2);
  EXPECT_EQ(o->plTalvexID, 5);
  EXPECT_EQ(o->plForeignID, 6);
  EXPECT_EQ(o->wlKr_ID, 2);
  EXPECT_EQ(o->wsKontenrahmen, "KR2");
  EXPECT_EQ(o->weSystem, 1);
  EXPECT_EQ(o->plID(), 42);
  for (std::string name : {"wlKr_ID", "psTalvexArt", "weModus", "plTalvexKRID"}) {
    com::Error e = errorOf([&] { o->pvProperty(name, Variant(int32_t(1))); });
    EXPECT_EQ(e.number(), 50099) << name;
    EXPECT_EQ(e.source(),
              kContext +
                  "pvProperty - Let "
                  "(RecordSetClass700)\r\ntaxkeydata.OIStSchlZuordClass.pvProperty - Let");
  }
}

TEST_F(Zuord, KeyAndPropertyListsAndTheNamesOfFilters) {
  auto o = zuord();
  EXPECT_EQ(textsOf(o->pvGetKeys()), (std::vector<std::string>{"ID"}));
  EXPECT_EQ(textsOf(o->pvGetProperties()),
            (std::vector<std::string>{"plID", "pbyTalvexArt", "plTalvexNr", "psTalvexBezeichnung",
                                      "pbyForeignArt", "plForeignNr", "psForeignBezeichnung",
                                      "peForeignSystem", "plForeignSachverhalt13b",
                                      "plForeignSachverhalt13b_ui"}));
  for (std::string name : {"pbyTalvexArt", "pbyForeignArt", "peForeignSystem", "ID"}) {
    std::string filter = "#" + name + "# = 1";
    bool add = true;
    com::Error e = errorOf([&] { o->gSetFilter(filter, add); });
    EXPECT_EQ(e.description(), "unbekannte Property [" + name + "]");
    EXPECT_EQ(e.source(), kContext +
                              "msRemapProperty\r\ntaxkeydata.OIStSchlZuordClass.msRemapProperties"
                              "\r\ntaxkeydata.OIStSchlZuordClass.gSetFilter");
  }
}

}  // namespace
}  // namespace taxkeydata::test
