// OISteuerSatzClass and OIStSchlClass.poSteuersatz of taxkeydata.so on a fresh demo database,
// through the real record-set service, late bound as the suite's applications call them.
// Chart 1 of the demo: key ids 1 (output 2), 2 (3), 3 (10), 4 (11), 5 (46), 6 (60), 7 (61),
// 8 (input 8), 9 (9), 10 (19), 11 (94) and 22 (input 99, without any rate).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "com/convert.h"
#include "com/registry.h"
#include "rowsetcore/oiinterface.h"
#include "rowsetcore/recordset.h"
#include "session/testing.h"
#include "tsql/statement_log.h"

namespace taxkeydata::test {
namespace {

using com::Variant;

Variant day(int y, int m, int d) { return Variant::date(com::dateSerial(y, m, d)); }

class RatesOnTheDemo : public session::testing::FreshDemoDatabase {
 protected:
  void SetUp() override {
    FreshDemoDatabase::SetUp();
    session::setBlockSize(4);  // lists cross blocks
  }
  com::ObjectPtr create(const char* progId) { return com::createObject(progId); }
  static void let(const com::ObjectPtr& o, const char* name, Variant v) {
    com::letProperty(*o, name, v);
  }
  static Variant get(const com::ObjectPtr& o, const char* name) {
    return com::getProperty(*o, name);
  }
  static int32_t number(const com::ObjectPtr& o, const char* name) {
    return com::toLong(get(o, name));
  }
  static rowsetcore::OIInterfaceClass& oi(const com::ObjectPtr& o) {
    return *dynamic_cast<rowsetcore::OIInterfaceClass*>(o.get());
  }
  static void open(const com::ObjectPtr& o) {
    bool read = true;
    oi(o).gOpenSet(read);
  }
  static void next(const com::ObjectPtr& o) {
    int32_t action = rowsetcore::action::Next;
    bool read = true;
    oi(o).gMove(action, read);
  }
  static void transaction(const com::ObjectPtr& o, int32_t action) { oi(o).gTransaction(action); }
  int64_t count(const std::string& table) {
    return FreshDemoDatabase::number("SELECT COUNT(*) FROM " + table);
  }
};

TEST_F(RatesOnTheDemo, TheRateInForceOnAReferenceDayIsTheFirstRowOfEachKey) {
  com::ObjectPtr rates = create("taxkeydata.OISteuerSatzClass");
  let(rates, "wlKr_ID", Variant(int32_t(1)));
  let(rates, "wdtStichtag", day(2020, 8, 1));
  std::map<int32_t, std::string> percent;
  for (open(rates); !oi(rates).pbEOF(); next(rates)) {
    std::string name = "Prozent";
    percent.try_emplace(number(rates, "plNr"), oi(rates).pvProperty(name).stringValue());
  }
  // The second half of 2020 had 16 % and 5 %; key 60 begins in 2021, key 99 has no rate.
  EXPECT_EQ(percent, (std::map<int32_t, std::string>{{2, "5,00"},
                                                     {3, "16,00"},
                                                     {8, "5,00"},
                                                     {9, "16,00"},
                                                     {10, "0,00"},
                                                     {11, "0,00"},
                                                     {19, "16,00"},
                                                     {46, "16,00"},
                                                     {61, "0,00"},
                                                     {94, "16,00"}}));
}

TEST_F(RatesOnTheDemo, AKeyWithoutRatesIsOneRowOfTheChartAndNoRowOfTheKey) {
  com::ObjectPtr rates = create("{8303742B-95E4-11D3-AE90-0080C88ADDB7}");
  let(rates, "wlKr_ID", Variant(int32_t(1)));
  let(rates, "wlNr", Variant(int32_t(99)));
  let(rates, "wbyArt", Variant(uint8_t(2)));
  open(rates);
  EXPECT_EQ(oi(rates).plCount(), 1);
  EXPECT_EQ(number(rates, "plID"), 0);
  EXPECT_EQ(number(rates, "plStSchlID"), 22);
  EXPECT_EQ(get(rates, "psBezeichnung_StSchl").stringValue(), "Vorsteuer nicht abziehbar");
  EXPECT_EQ(get(rates, "pcProzent").currencyValue().scaled, 0);
  EXPECT_EQ(get(rates, "pdtGueltigVon").dateValue(), 0);
  let(rates, "wlSS_ID", Variant(int32_t(22)));
  open(rates);
  EXPECT_TRUE(oi(rates).pbNoRecord());
}

TEST_F(RatesOnTheDemo, AReferenceDayBeforeEveryRateOfAKeyDropsTheKey) {
  com::ObjectPtr rates = create("taxkeydata.OISteuerSatzClass");
  let(rates, "wlKr_ID", Variant(int32_t(1)));
  let(rates, "wlNr", Variant(int32_t(60)));
  let(rates, "wbyArt", Variant(uint8_t(1)));
  let(rates, "wdtStichtag", day(2021, 6, 30));
  open(rates);
  EXPECT_TRUE(oi(rates).pbNoRecord());
  let(rates, "wdtStichtag", day(2021, 7, 1));
  open(rates);
  EXPECT_EQ(oi(rates).plCount(), 1);
  EXPECT_EQ(number(rates, "pbyKz_EU"), 7);
  EXPECT_EQ(get(rates, "pvKz_EU").stringValue(), "Umsatzsteuer Innerg. Fernv. DE>EU");
}

TEST_F(RatesOnTheDemo, ARateWithItsKeyFollowsTheCallersTransaction) {
  const int64_t keysBefore = count("tSteuerschluessel"), ratesBefore = count("Steuersatz");
  for (int32_t end : {rowsetcore::transaction::Rollback, rowsetcore::transaction::Commit}) {
    com::ObjectPtr rates = create("taxkeydata.OISteuerSatzClass");
    let(rates, "wlKr_ID", Variant(int32_t(-1)));
    open(rates);
    ASSERT_TRUE(oi(rates).pbNoRecord());
    transaction(rates, rowsetcore::transaction::Begin);
    let(rates, "plKr_ID", Variant(int32_t(1)));
    let(rates, "pbyArt", Variant(uint8_t(1)));
    let(rates, "plNr", Variant(int32_t(77)));
    let(rates, "psBezeichnung_StSchl", Variant("Umsatzsteuer Land- und Forstwirtschaft"));
    let(rates, "pdtDatum", day(2024, 1, 1));
    let(rates, "plMitarbeiter", Variant(int32_t(3)));
    let(rates, "psBezeichnung_StSatz", Variant("wird nicht gespeichert"));
    let(rates, "pdtGueltigVon", day(2024, 1, 1));
    let(rates, "pdtGueltigBis", day(2024, 12, 31));
    let(rates, "pcProzent", Variant("10,7"));
    let(rates, "plKto_faellig", Variant(int32_t(1778)));
    let(rates, "pbyKz_EU", Variant(uint8_t(0)));
    oi(rates).gNew();
    const int32_t key = number(rates, "plStSchlID"), rate = number(rates, "plID");
    EXPECT_EQ(count("tSteuerschluessel"), keysBefore + 1);
    EXPECT_EQ(count("Steuersatz"), ratesBefore + 1);
    transaction(rates, end);
    const std::string stored = "FROM Steuersatz WHERE Stsatz_ID = " + std::to_string(rate);
    if (end == rowsetcore::transaction::Rollback) {
      EXPECT_EQ(count("tSteuerschluessel"), keysBefore);
      EXPECT_EQ(count("Steuersatz"), ratesBefore);
      continue;
    }
    EXPECT_EQ(FreshDemoDatabase::number("SELECT Stschl_ID " + stored), key);
    EXPECT_EQ(scalar("SELECT Stsatz_Prozent " + stored).r, 10.7);
    EXPECT_EQ(text("SELECT Stsatz_GueltigVon " + stored), "2024-01-01 00:00:00");
    EXPECT_TRUE(scalar("SELECT Stsatz_Bezeichnung " + stored).isNull());
    EXPECT_TRUE(scalar("SELECT Stsatz_GueltigBis " + stored).isNull());
    EXPECT_EQ(text("SELECT StSchl_Bezeichnung FROM tSteuerschluessel WHERE StSchl_Id = " +
                   std::to_string(key)),
              "Umsatzsteuer Land- und Forstwirtschaft");
  }
}

TEST_F(RatesOnTheDemo, EditingInTheKeyJoinKeepsTheDescriptionAndTheKey) {
  com::ObjectPtr rates = create("taxkeydata.OISteuerSatzClass");
  let(rates, "wlSS_ID", Variant(int32_t(2)));
  open(rates);  // the newest rate of key 2 first: 19 % from 2021
  const int32_t id = number(rates, "plID");
  ASSERT_EQ(get(rates, "psBezeichnung_StSatz").stringValue(), "USt 19 %");
  let(rates, "pcProzent", Variant(int32_t(20)));
  let(rates, "psBezeichnung_StSatz", Variant("USt 20 %"));
  let(rates, "psBezeichnung_StSchl", Variant("anders"));
  oi(rates).gEdit();
  const std::string stored = "FROM Steuersatz WHERE Stsatz_ID = " + std::to_string(id);
  EXPECT_EQ(FreshDemoDatabase::number("SELECT Stsatz_Prozent " + stored), 20);
  EXPECT_EQ(text("SELECT Stsatz_Bezeichnung " + stored), "USt 19 %");
  EXPECT_TRUE(scalar("SELECT Stsatz_GueltigBis " + stored).isNull());
  EXPECT_EQ(text("SELECT StSchl_Bezeichnung FROM tSteuerschluessel WHERE StSchl_Id = 2"),
            "Umsatzsteuer Regelsatz");
}

TEST_F(RatesOnTheDemo, EditingAKeyWithoutRateChangesNoRate) {
  com::ObjectPtr rates = create("taxkeydata.OISteuerSatzClass");
  let(rates, "wlKr_ID", Variant(int32_t(1)));
  let(rates, "wlNr", Variant(int32_t(99)));
  let(rates, "wbyArt", Variant(uint8_t(2)));
  open(rates);
  const std::string before = text(
      "SELECT MIN(Stsatz_Prozent) || '/' || MAX(Stsatz_Prozent) || '/' || SUM(Stsatz_Kto_faellig) "
      "FROM Steuersatz");
  let(rates, "pcProzent", Variant(int32_t(99)));
  let(rates, "plKto_faellig", Variant(int32_t(1)));
  com::Error e = com::Error(0, "", "");
  try {
    oi(rates).gEdit();
  } catch (const com::Error& caught) {
    e = caught;
  }
  EXPECT_EQ(e.number(), static_cast<int32_t>(0x80040240));
  EXPECT_EQ(text("SELECT MIN(Stsatz_Prozent) || '/' || MAX(Stsatz_Prozent) || '/' || "
                 "SUM(Stsatz_Kto_faellig) FROM Steuersatz"),
            before);
}

TEST_F(RatesOnTheDemo, DeletingARateInEitherLayoutKeepsItsKey) {
  com::ObjectPtr rates = create("taxkeydata.OISteuerSatzClass");
  let(rates, "weModus", Variant(int32_t(-1)));
  let(rates, "wlID", Variant(int32_t(7)));
  open(rates);
  oi(rates).gDelete();
  EXPECT_EQ(count("Steuersatz WHERE Stsatz_ID = 7"), 0);
  let(rates, "weModus", Variant(int32_t(0)));
  let(rates, "wlSS_ID", Variant(int32_t(2)));
  open(rates);
  const int32_t newest = number(rates, "plID");
  oi(rates).gDelete();
  EXPECT_EQ(count("Steuersatz WHERE Stsatz_ID = " + std::to_string(newest)), 0);
  EXPECT_EQ(count("tSteuerschluessel WHERE StSchl_Id = 2"), 1);
}

TEST_F(RatesOnTheDemo, TheRatesOfAKeyAreOpenedOncePerKey) {
  const std::string log = ::testing::TempDir() + "taxkeydata_poSteuersatz.log";
  std::filesystem::remove(log);
  com::ObjectPtr keys = create("taxkeydata.OIStSchlClass");
  let(keys, "wlKr_ID", Variant(int32_t(1)));
  open(keys);
  session::setStatementLog(log);
  com::ObjectPtr first = get(keys, "poSteuersatz").objectValue();
  com::ObjectPtr again = get(keys, "poSteuersatz").objectValue();
  EXPECT_EQ(first, again);
  EXPECT_EQ(get(first, "plStSchlID").longValue(), 1);
  next(keys);
  get(keys, "poSteuersatz");
  session::setStatementLog("");
  const std::string select =
      "SELECT Steuersatz.Stsatz_ID as plID, Steuersatz.Stschl_ID as plStSchlID, "
      "tSteuerschluessel.Stschl_ID, "
      "tSteuerschluessel.Kr_ID as plKr_Id, tSteuerschluessel.Stschl_Art as pbyArt, "
      "tSteuerschluessel.Stschl_Nr as plNr, "
      "tSteuerschluessel.Stschl_Bezeichnung as psBezeichnung_Stschl, "
      "tSteuerschluessel.Stschl_Datum as pdtDatum, "
      "tSteuerschluessel.Stschl_Mitarbeiter as plMitarbeiter, Steuersatz.Stsatz_Bezeichnung as "
      "psBezeichnung_StSatz, "
      "Steuersatz.Stsatz_GueltigVon as pdtGueltigVon, Steuersatz.Stsatz_GueltigBis as "
      "pdtGueltigBis,"
      "Steuersatz.Stsatz_Prozent as pcProzent, Steuersatz.Stsatz_Kto_faellig as plKto_faellig, "
      "Steuersatz.Stsatz_Kto_nicht_faellig as plKto_nicht_faellig, Steuersatz.Stsatz_Skonto_Kto as "
      "plSkonto_Kto, "
      "Steuersatz.Stsatz_Erwerb_Kto as plErwerb_Kto, Steuersatz.Stsatz_Kz_EU as pbyKz_EU, "
      "Steuersatz.Stsatz_Anteil_privat as pcAnteil_privat, Steuersatz.Stsatz_Kto_auf as plKto_auf, "
      "Steuersatz.diVorsteuerBuchungskonto as pbVorsteuerBuchungskonto, "
      "Steuersatz.dlKtoVStFolgepabz as pdFolgeperAbzug_Kto, "
      "Steuersatz.dlKtoUStFolgepfaellig as pdFolgeperFaellig_Kto FROM tSteuerschluessel LEFT JOIN "
      "Steuersatz ON "
      "tSteuerschluessel.Stschl_ID = Steuersatz.Stschl_ID  WHERE Steuersatz.Stschl_ID = ";
  EXPECT_EQ(tsql::callerStatementsOf(log),
            (std::vector<std::string>{select + "1 ORDER BY Steuersatz.StSatz_GueltigVon DESC",
                                      select + "2 ORDER BY Steuersatz.StSatz_GueltigVon DESC"}));
  std::filesystem::remove(log);
}

}  // namespace
}  // namespace taxkeydata::test
