// OISteuerSatzClass editing: the key-join gNew and gEdit through their auxiliary objects, their
// errors, gDelete, gUebernehmen, and OIStSchlClass.poSteuersatz.
#include "steuersatz_fixture.h"

namespace taxkeydata::test {
namespace {

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Same kinds and values, column by column.
void expectRow(const std::vector<Variant>& row, const std::vector<Variant>& expected) {
  ASSERT_EQ(row.size(), expected.size());
  for (size_t c = 0; c < row.size(); ++c) {
    EXPECT_EQ(row[c].type(), expected[c].type()) << c;
    if (!row[c].isEmpty()) EXPECT_TRUE(com::equals(row[c], expected[c])) << c;
  }
}

// Every record set answers by the statement's layout: the rate table with the stored rate 5
// unless it selects no rate (-1), the key table empty, the key join with the rows given.
class KeyJoinEditing : public SteuerSatzTest {
 protected:
  KeyJoinEditing() {
    services.recordSets.setup([this](service_doubles::ScriptedRecordSet& r) {
      const int n = static_cast<int>(services.recordSets.created().size());
      r.nextKey = 100 * (n + 1);  // 100 for this object's set, 200 for the next one, ...
      if (n == failingSet)
        r.log.failOn("glInsert",
                     com::Error(-2147217873, "rowsetcore", "Verletzung der Einschränkung"));
      r.setResolver([this](const std::string& sql) {
        if (has(sql, "LEFT JOIN")) return resultOf(22, joinRows);
        if (has(sql, "FROM tSteuerschluessel")) return resultOf(7, {});
        return has(sql, "= -1") ? resultOf(15, {}) : resultOf(15, {rateRow(5, 2)});
      });
    });
  }
  std::shared_ptr<OISteuerSatzClass> joined() {
    auto o = make();
    o->wlKr_ID = 1;
    o->openSet();
    return o;
  }
  service_doubles::ScriptedRecordSet& set(size_t i) { return *services.recordSets.created().at(i); }
  std::string statementOf(size_t i) { return set(i).log.last("glOpen").args[0].stringValue(); }
  void fillKeyAndRate(OISteuerSatzClass& o) {
    o.plKr_ID = 1;
    o.pbyArt = 1;
    o.plNr = 77;
    o.psBezeichnung_StSchl = "Umsatzsteuer 7 % Landwirtschaft";
    o.pdtDatum = com::DateValue{com::dateSerial(2024, 1, 1)};
    o.plMitarbeiter = 3;
    o.psBezeichnung_StSatz = "nicht weitergegeben";
    o.pdtGueltigVon = com::DateValue{com::dateSerial(2024, 1, 1)};
    o.pdtGueltigBis = com::DateValue{com::dateSerial(2024, 12, 31)};
    o.pcProzent = com::Currency::fromScaled(70000);
    o.plKto_faellig = 1771;
    o.pbyKz_EU = 1;
    o.pbVorsteuerBuchungskonto = true;
    o.pdFolgeperFaellig_Kto = 1779;
  }

  std::vector<std::vector<Variant>> joinRows = {joinRow(5, 2), joinRow(0, 22)};
  int failingSet = -1;  // index of the record set whose insert fails
};

TEST_F(KeyJoinEditing, NewCreatesTheKeyThenTheRate) {
  auto o = make();
  o->wlID = -1;
  o->wlKr_ID = -1;
  o->openSet();
  fillKeyAndRate(*o);
  o->plStSchlID = 0;
  o->gNew();
  ASSERT_EQ(services.recordSets.created().size(), 3u);
  EXPECT_TRUE(has(statementOf(1), "FROM tSteuerschluessel WHERE tSteuerschluessel.StSchl_Id = -1"));
  expectRow(set(1).inserted.at(0),
            (std::vector<Variant>{Variant(), Variant(int32_t(1)), Variant(uint8_t(1)),
                                  Variant(int32_t(77)), Variant("Umsatzsteuer 7 % Landwirtschaft"),
                                  day(2024, 1, 1), Variant(int32_t(3)), Variant()}));
  EXPECT_EQ(o->plStSchlID, 200);
  EXPECT_TRUE(has(statementOf(2), "FROM Steuersatz WHERE Steuersatz.Stsatz_ID = -1"));
  const std::vector<Variant>& rate = set(2).inserted.at(0);
  EXPECT_EQ(rate.at(1).longValue(), 200);
  EXPECT_TRUE(rate.at(2).isNull());   // no description
  EXPECT_TRUE(rate.at(4).isEmpty());  // no end of validity
  EXPECT_EQ(rate.at(3).dateValue(), com::dateSerial(2024, 1, 1));
  EXPECT_EQ(rate.at(5).currencyValue().scaled, 70000);
  EXPECT_EQ(rate.at(6).longValue(), 1771);
  EXPECT_EQ(rate.at(10).byteValue(), 1);
  EXPECT_TRUE(rate.at(13).boolValue());
  EXPECT_EQ(rate.at(15).doubleValue(), 1779.0);
  EXPECT_EQ(o->plID(), 300);
  // Both auxiliary objects closed their sets; this one opened no transaction and kept its set.
  EXPECT_FALSE(set(1).isOpen());
  EXPECT_FALSE(set(2).isOpen());
  EXPECT_TRUE(set(0).isOpen());
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(set(i).log.count("gbTransaction"), 0u);
  EXPECT_EQ(set(0).log.count("glOpen"), 1u);
}

TEST_F(KeyJoinEditing, NewWithAKeyInsertsOnlyTheRate) {
  auto o = joined();
  o->plStSchlID = 22;
  o->gNew();
  ASSERT_EQ(services.recordSets.created().size(), 2u);
  EXPECT_EQ(set(1).inserted.at(0).at(1).longValue(), 22);
  EXPECT_EQ(o->plID(), 200);
}

TEST_F(KeyJoinEditing, AKeyTypeOutsideTheTableStopsBeforeAnyInsert) {
  auto o = joined();
  o->plStSchlID = 0;
  o->pbyArt = 3;
  com::Error e = errorOf([&] { o->gNew(); });
  EXPECT_EQ(e.number(), static_cast<int32_t>(0x80040241));
  EXPECT_EQ(e.source(), kStamp + "taxkeydata" + kLine + "gNew");
  ASSERT_EQ(services.recordSets.created().size(), 2u);  // the rate object was never made
  EXPECT_TRUE(set(1).inserted.empty());
}

TEST_F(KeyJoinEditing, AFailingKeyInsertCarriesTheKeyObjectsLinesFirst) {
  failingSet = 1;
  auto o = joined();
  fillKeyAndRate(*o);
  o->plStSchlID = 0;
  com::Error e = errorOf([&] { o->gNew(); });
  EXPECT_EQ(e.number(), -2147217873);
  EXPECT_EQ(e.description(), "Verletzung der Einschränkung");
  EXPECT_EQ(e.source(),
            kStamp + "rowsetcore\r\nOIStSchlClass.gNew\r\nOIStSchlClass.gNew" + kLine + "gNew");
  EXPECT_EQ(services.recordSets.created().size(), 2u);
  EXPECT_EQ(o->plStSchlID, 0);
}

TEST_F(KeyJoinEditing, AFailingRateInsertLeavesTheNewKeyInPlStSchlID) {
  failingSet = 2;
  auto o = joined();
  fillKeyAndRate(*o);
  o->plStSchlID = 0;
  com::Error e = errorOf([&] { o->gNew(); });
  EXPECT_EQ(e.source(), kStamp + "rowsetcore" + kLine + "gNew" + kLine + "gNew" + kLine + "gNew");
  EXPECT_EQ(set(1).inserted.size(), 1u);
  EXPECT_EQ(o->plStSchlID, 200);
  EXPECT_EQ(o->plID(), 5);  // the row this object stands on
}

TEST_F(KeyJoinEditing, EditWritesTheRateOverTheStoredOneAndKeepsItsDescription) {
  auto o = joined();
  o->psBezeichnung_StSatz = "geändert";
  o->pcProzent = com::Currency::fromScaled(160000);
  o->plStSchlID = 3;  // moves the rate to another key
  o->plNr = 999;      // the key part is not written
  o->gEdit();
  ASSERT_EQ(services.recordSets.created().size(), 2u);
  EXPECT_TRUE(has(statementOf(1), "FROM Steuersatz WHERE Steuersatz.Stsatz_ID = 5"));
  const std::vector<Variant>& row = set(1).updated.at(0);
  EXPECT_EQ(row.at(0).longValue(), 5);
  EXPECT_EQ(row.at(1).longValue(), 3);
  EXPECT_EQ(row.at(2).stringValue(), "USt 19 %");
  EXPECT_TRUE(row.at(4).isEmpty());
  EXPECT_EQ(row.at(5).currencyValue().scaled, 160000);
  EXPECT_FALSE(set(1).isOpen());
  EXPECT_TRUE(set(0).updated.empty());
}

TEST_F(KeyJoinEditing, EditOnAKeyWithoutRateIsRefusedAndWritesNothing) {
  auto o = joined();
  o->move(rowsetcore::action::Next);
  ASSERT_EQ(o->plID(), 0);
  com::Error e = errorOf([&] { o->gEdit(); });
  EXPECT_EQ(e.number(), static_cast<int32_t>(0x80040240));
  EXPECT_EQ(e.description(), "Kein Steuersatz in dieser Zeile [gEdit]");
  EXPECT_EQ(e.source(), kStamp + "taxkeydata" + kLine + "gEdit");
  EXPECT_EQ(services.recordSets.created().size(), 1u);
}

TEST_F(KeyJoinEditing, EditOfARateDeletedSinceTheReadIsRefused) {
  joinRows = {joinRow(-1, 2)};  // a rate id the rate table no longer has
  auto o = joined();
  com::Error e = errorOf([&] { o->gEdit(); });
  EXPECT_EQ(e.description(), "Kein Steuersatz in dieser Zeile [gEdit]");
  ASSERT_EQ(services.recordSets.created().size(), 2u);
  EXPECT_TRUE(set(1).updated.empty());
}

TEST_F(KeyJoinEditing, DeleteHandsTheServiceTheRateId) {
  auto o = joined();
  o->gDelete();
  EXPECT_EQ(set(0).deleted, std::vector<int32_t>{5});
  EXPECT_EQ(o->plID(), 0);
  EXPECT_EQ(o->plNr, 0);
  Variant id(int32_t(7));
  o->gDelete(&id);
  EXPECT_EQ(set(0).deleted, (std::vector<int32_t>{5, 7}));
}

TEST_F(KeyJoinEditing, UebernehmenCopiesEverythingButDescriptionAndEndOfValidity) {
  auto source = joined();
  auto o = make();
  o->psBezeichnung_StSatz = "bleibt";
  o->pdtGueltigBis = com::DateValue{5.0};
  o->gUebernehmen(*source);
  EXPECT_EQ(o->plID(), 5);
  expectJoinKey(*o);
  EXPECT_EQ(o->pdtGueltigVon.days, com::dateSerial(2021, 1, 1));
  expectRateTail(*o);
  EXPECT_EQ(o->psBezeichnung_StSatz, "bleibt");
  EXPECT_EQ(o->pdtGueltigBis.days, 5.0);
  for (const char* call : {"glInsert", "glUpdate"}) EXPECT_EQ(rs().log.count(call), 0u);
}

TEST_F(KeyJoinEditing, UebernehmenFromAnObjectWithoutAPropertyKeepsWhatCameBefore) {
  auto key = std::make_shared<OIStSchlClass>();
  key->plID(11);
  key->plStSchlID = 4;
  key->plKr_ID = 2;  // OIStSchlClass has no pbyArt: the copy stops there
  auto o = make();
  o->pbyArt = 2;
  std::vector<Variant> args{Variant(com::ObjectPtr(key))};
  com::Error e = errorOf([&] { com::call(*o, "gUebernehmen", args); });
  EXPECT_EQ(e.number(), 438);
  EXPECT_TRUE(e.source().ends_with(kLine + "gUebernehmen")) << e.source();
  EXPECT_EQ(o->plID(), 11);
  EXPECT_EQ(o->plStSchlID, 4);
  EXPECT_EQ(o->plKr_ID, 2);
  EXPECT_EQ(o->pbyArt, 2);
}

// OIStSchlClass hands out its rate object, selected by the current key.
class RatesOfAKey : public StSchlTest {
 protected:
  RatesOfAKey() {
    services.recordSets.setup([](service_doubles::ScriptedRecordSet& r) {
      r.setResolver([](const std::string& sql) {
        return has(sql, "LEFT JOIN") ? resultOf(22, {joinRow(5, 11)}) : keys(3);
      });
    });
  }
  size_t rateOpens() {
    size_t n = 0;
    for (const auto& r : services.recordSets.created())
      for (const auto& c : r->log.calls())
        if (c.name == "glOpen" && has(c.args[0].stringValue(), "LEFT JOIN")) ++n;
    return n;
  }
};

TEST_F(RatesOfAKey, OpensOncePerKeyAndHandsOutOneObject) {
  auto key = std::make_shared<OIStSchlClass>();
  key->openSet();
  auto first = key->poSteuersatz();
  auto again = key->poSteuersatz();
  EXPECT_EQ(first, again);
  EXPECT_EQ(rateOpens(), 1u);
  EXPECT_EQ(first->wlSS_ID, 11);
  EXPECT_EQ(first->weModus, 0);
  EXPECT_EQ(first->plID(), 5);
  key->move(rowsetcore::action::Next);
  EXPECT_EQ(key->poSteuersatz(), first);
  EXPECT_EQ(rateOpens(), 2u);
  EXPECT_EQ(first->wlSS_ID, 12);
  // Late bound, as a script reads it.
  Variant byName = com::getProperty(*key, "poSteuersatz");
  EXPECT_EQ(byName.objectValue(), com::ObjectPtr(first));
  EXPECT_EQ(rateOpens(), 2u);
}

TEST_F(RatesOfAKey, TheRateObjectIsClosedWithTheKeyObject) {
  auto key = std::make_shared<OIStSchlClass>();
  key->openSet();
  auto rates = key->poSteuersatz();
  service_doubles::ScriptedRecordSet& rateSet = *services.recordSets.created().at(1);
  ASSERT_TRUE(rateSet.isOpen());
  key.reset();
  EXPECT_FALSE(rateSet.isOpen());
  EXPECT_EQ(rates->plID(), 5);  // the holder keeps it, closed
}

TEST_F(RatesOfAKey, AFailedOpenIsReportedAndTriedAgainOnTheNextRead) {
  auto key = std::make_shared<OIStSchlClass>();
  key->openSet();
  services.recordSets.setup([](service_doubles::ScriptedRecordSet& r) {
    r.setResult(resultOf(22, {joinRow(5, 11)}));
    r.log.failOn("glOpen", com::Error(-2147467259, "rowsetcore", "Verbindung unterbrochen"));
  });
  com::Error e = errorOf([&] { key->poSteuersatz(); });
  EXPECT_EQ(e.source(),
            kStamp + "rowsetcore" + kLine + "gOpenSet\r\nOIStSchlClass.poSteuersatz - Get");
  auto rates = key->poSteuersatz();
  EXPECT_EQ(rates->plID(), 5);
}

}  // namespace
}  // namespace taxkeydata::test
