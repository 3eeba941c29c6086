// The host calls of the KOrg builds 1, 3 and 7 and of the Rewe build 6, against the recording
// host, compared character for character: every statement as composed, the column definitions,
// apostrophes doubled; the structural errors 50500, 50503, 50504 and 50016 passed over in the
// three table steps and nowhere else.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "areas.h"
#include "com/convert.h"
#include "recording_host.h"
#include "test_areas.h"

namespace dbpatch {
namespace {

using testing::RecordingHost;
using testing::rowsOf;
using Lines = std::vector<std::string>;

const std::string kTemplateInsert =
    "INSERT INTO RechnungTextVorlagen (dlTyp, dbStandard, dsTitel, dsBetreff, dsInhalt) VALUES (";
const std::string kViews =
    "SELECT idBrowserView, dmConfiguration FROM tBrowserViews WHERE dcKey = "
    "'ORV.System.Stammdaten.MitManResponsibilities'";
const std::string kSetting =
    "SELECT Ein_ID, Ein_Long, Ein_Datum FROM Einstellungen WHERE Ein_Schluessel = "
    "'FLD-Jahresübergreifend'";

// The standard templates of types 1 and 2 exist: only the XRechnung one is inserted.
void answerStandardTemplates(testing::RecordingDatabase& db, std::initializer_list<int> types) {
  for (int type : types)
    db.answer("SELECT ID_RgTextVorlagen from RechnungTextVorlagen WHERE dltyp=" +
                  std::to_string(type) + " and dbstandard = -1",
              com::Variant(int32_t{type}));
}

template <class Area>
class Statements : public ::testing::Test {
 protected:
  void SetUp() override {
    area.events().advise(sink);
    area.fConstructor(host.db);
    host.log->clear();
  }
  // gbUpdateBuildN; the error it left in its argument, or Empty.
  com::Variant runBuild(int build, bool expectSuccess = true) {
    std::vector<com::Variant> args(1);
    EXPECT_EQ(com::toBoolean(com::call(area, "gbUpdateBuild" + std::to_string(build), args)),
              expectSuccess);
    return args[0];
  }
  // The calls of the database object, in order.
  Lines dbCalls() const {
    Lines out;
    for (const std::string& l : host.log->lines())
      if (l.starts_with("DBUDatabase.") && l.find('!') == std::string::npos) out.push_back(l);
    return out;
  }
  // Only the calls whose text starts with `prefix`.
  Lines callsOf(const std::string& prefix) const {
    Lines out;
    for (const std::string& l : dbCalls())
      if (l.starts_with(prefix)) out.push_back(l);
    return out;
  }

  RecordingHost host;
  Area area;
  // The area's events reach the host's status log, as through the driver.
  std::shared_ptr<testing::StatusForwarder> sink =
      std::make_shared<testing::StatusForwarder>(host.status);
};

using KOrgStatements = Statements<CDBUpdate_KOrg>;
using ReweStatements = Statements<CDBUpdate_Rewe>;

TEST_F(KOrgStatements, Build1OnADatabaseWithoutTheTemplates) {
  answerStandardTemplates(*host.db, {2});
  host.db->answer(
      kViews,
      rowsOf({{com::Variant(int32_t{4}), com::Variant("<FldName>Nr. zust. Mitarbeiter</FldName>"
                                                      "<FldAlias>Nr. zust. Mitarbeiter</FldAlias>"
                                                      "<Note>O'Neil's</Note>")},
              {com::Variant(int32_t{9}), com::Variant("<View/>")}}));
  runBuild(1);
  const std::string subject = "'<Standard>', 'Rechnung Nr. <RN> vom <RD>', '";
  const Lines calls = dbCalls();
  ASSERT_EQ(calls.size(), 10u);
  EXPECT_EQ(calls[0],
            "DBUDatabase.gbColumnExists(\"RechnungTextVorlagen\", \"ID_RgTextVorlagen\")");
  EXPECT_EQ(calls[1],
            "DBUDatabase.gCreateTable(\"RechnungTextVorlagen\", \"Textvorlagen für den Versand von "
            "Rechnungen per E-Mail, QNL, XRechnung etc.\", {{5, 4, 0, \"\", \"ID der Tabelle\", "
            "\"ID_RgTextVorlagen\"}, {2, 2, 0, \"0\", \"Typ der Vorlage: 1 = Quenlo, 2 = E-Mail, "
            "3 = XRechnung\", \"dlTyp\"}, {2, 1, 0, \"0\", \"True = Standard (nicht änderbar)\", "
            "\"dbStandard\"}, {2, 15, 255, \"\", \"Titel der Vorlage für Auswahl\", \"dsTitel\"}, "
            "{2, 15, 255, \"\", \"Betreff der Vorlage (bei QNL nur Betreff, kein Inhalt)\", "
            "\"dsBetreff\"}, {2, 15, 0, \"\", \"Inhalt der Vorlage (bei QNL kein Inhalt)\", "
            "\"dsInhalt\"}})");
  EXPECT_EQ(calls[2],
            "DBUDatabase.gCreateIndex(\"RechnungTextVorlagen\", {{\"ID_RgTextVorlagen\", 0}}, 2)");
  EXPECT_EQ(calls[3],
            "DBUDatabase.gbRecordExists(\"SELECT ID_RgTextVorlagen from RechnungTextVorlagen "
            "WHERE dltyp=1 and dbstandard = -1\")");
  EXPECT_EQ(calls[4], "DBUDatabase.gExecute(\"" + kTemplateInsert + "1, -1, " + subject + "')\")");
  EXPECT_EQ(calls[5],
            "DBUDatabase.gbRecordExists(\"SELECT ID_RgTextVorlagen from RechnungTextVorlagen "
            "WHERE dltyp=2 and dbstandard = -1\")");
  EXPECT_EQ(calls[6],
            "DBUDatabase.gbRecordExists(\"SELECT ID_RgTextVorlagen from RechnungTextVorlagen "
            "WHERE dltyp=3 and dbstandard = -1\")");
  EXPECT_TRUE(calls[7].starts_with("DBUDatabase.gExecute(\"" + kTemplateInsert + "3, -1, " +
                                   subject + "<BA>,\r\n\r\nanbei"))
      << calls[7];
  EXPECT_EQ(calls[8], "DBUDatabase.gvntGetRows(\"" + kViews + "\")");
  EXPECT_EQ(calls[9],
            "DBUDatabase.gExecute(\"UPDATE tBrowserViews SET dmConfiguration = '<FldName>Nr. "
            "zust. Mitarbeiter</FldName><FldAlias>hauptzust. Mit-Nr.</FldAlias><Note>O''Neil''s"
            "</Note>' WHERE idBrowserView = 4\")");
  EXPECT_EQ(host.statusLines(), (Lines{"3 \"Aktualisiere Tabellen - RechnungTextVorlagen\"",
                                       "1 Empty", "3 \"Aktualisiere Daten - tBrowserViews\"",
                                       "3 \"Aktualisiere Datensatz 1 von 2\"",
                                       "3 \"Aktualisiere Datensatz 2 von 2\"", "1 Empty"}));
}

// Each failing call is skipped and the step goes on with the next.
class KOrgPassingOver : public KOrgStatements, public ::testing::WithParamInterface<int32_t> {};

TEST_P(KOrgPassingOver, InTheThreeTableSteps) {
  const int32_t number = GetParam();
  host.db->failOn("gCreateTable", number, "schon da", {}, 1);
  host.db->failOn("gCreateIndex", number, "schon da", {}, 1);
  host.db->failOn("gExecute", number, "schon da", "INSERT INTO RechnungTextVorlagen", 1);
  runBuild(1);
  EXPECT_EQ(callsOf("DBUDatabase.gExecute(\"INSERT").size(), 3u);

  host.db->failOn("gAddColumns", number, "schon da", {}, 1);
  host.db->failOn("gCreateRelation", number, "schon da", {}, 1);
  runBuild(3);
  EXPECT_EQ(callsOf("DBUDatabase.gCreateRelation").size(), 1u);

  host.db->addColumn("MandantZusatz", "flTextVorlage");
  host.db->failOn("gDropRelation", number, "keine", {}, 1);
  runBuild(7);
  EXPECT_EQ(callsOf("DBUDatabase.gCreateRelation").back(),
            "DBUDatabase.gCreateRelation(\"RechnungTextVorlagen\", \"MandantZusatz\", "
            "\"ID_RgTextVorlagen\", \"flTextVorlage\", 6)");
}

INSTANTIATE_TEST_SUITE_P(StructuralErrors, KOrgPassingOver,
                         ::testing::Values(50500, 50503, 50504, 50016));

TEST_F(KOrgStatements, StructuralErrorsEndTheBrowserViewStep) {
  host.db->answer(kViews, rowsOf({{com::Variant(int32_t{1}),
                                   com::Variant("<FldName>zuständiger Mitarbeiter</FldName>"
                                                "<FldAlias>zuständiger Mitarbeiter</FldAlias>")}}));
  host.db->failOn("gExecute", 50500, "schon da", "tBrowserViews", 1);
  const com::Variant error = runBuild(1, false);
  EXPECT_EQ(com::toLong(error.array().at({0})), 50500);
  EXPECT_TRUE(com::toString(error.array().at({1}))
                  .ends_with("\r\ndbpatch2102.CDBUpdate_KOrg.mChangeDatatBrowserViews_B1"));
  EXPECT_TRUE(com::toString(error.array().at({2}))
                  .ends_with("\r\nUPDATE tBrowserViews SET dmConfiguration = '<FldName>zuständiger "
                             "Mitarbeiter</FldName><FldAlias>hauptzust. Mitarbeiter</FldAlias>' "
                             "WHERE idBrowserView = 1"));
}

TEST_F(KOrgStatements, Builds3And7) {
  runBuild(7);
  EXPECT_EQ(dbCalls(), (Lines{"DBUDatabase.gbColumnExists(\"MandantZusatz\", \"flTextVorlage\")"}))
      << "without the column build 7 does nothing";
  host.log->clear();
  runBuild(3);
  runBuild(7);
  EXPECT_EQ(dbCalls(),
            (Lines{"DBUDatabase.gbColumnExists(\"MandantZusatz\", \"flTextVorlage\")",
                   "DBUDatabase.gAddColumns(\"MandantZusatz\", {{1, 4, 0, \"\", \"ID der "
                   "Textvorlage in der Tabelle RechnungTextVorlagen\", \"flTextVorlage\"}})",
                   "DBUDatabase.gCreateRelation(\"RechnungTextVorlagen\", \"MandantZusatz\", "
                   "\"ID_RgTextVorlagen\", \"flTextVorlage\", 4)",
                   "DBUDatabase.gbColumnExists(\"MandantZusatz\", \"flTextVorlage\")",
                   "DBUDatabase.gDropRelation(\"RechnungTextVorlagen\", \"MandantZusatz\", "
                   "\"ID_RgTextVorlagen\", \"flTextVorlage\")",
                   "DBUDatabase.gCreateRelation(\"RechnungTextVorlagen\", \"MandantZusatz\", "
                   "\"ID_RgTextVorlagen\", \"flTextVorlage\", 6)"}));
}

TEST_F(ReweStatements, Build6) {
  host.db->setMaxValue("Einstellungen", "Ein_Id", 41);
  runBuild(6);
  const com::DateParts today = com::dateParts(com::today());
  const std::string literal =
      fmt::format("'{:02}.{:02}.{:04}'", today.day, today.month, today.year);
  const Lines calls = dbCalls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0], "DBUDatabase.gvntGetRows(\"" + kSetting + "\")");
  EXPECT_EQ(calls[1], "DBUDatabase.glMaxValue(\"Einstellungen\", \"Ein_Id\")");
  EXPECT_TRUE(calls[2].starts_with("DBUDatabase.gsSQLDate(")) << calls[2];
  EXPECT_TRUE(calls[2].ends_with(", Falsch)")) << calls[2];
  EXPECT_EQ(calls[3],
            "DBUDatabase.gExecute(\"INSERT Einstellungen (Ein_Id, Ein_Long, Ein_Double, "
            "Ein_Datum, Ein_Schluessel) VALUES(42, 0, 0, " +
                literal + ", 'FLD-Jahresübergreifend')\")");
  EXPECT_EQ(calls[4], "DBUDatabase.gSyncKeyCounter(\"Einstellungen\")");
  EXPECT_EQ(host.statusLines(), (Lines{"3 \"Aktualisiere Tabellen - Einstellungen\"", "1 Empty"}));

  // Stored already: only the question.
  host.log->clear();
  host.db->answer(kSetting, rowsOf({{com::Variant(int32_t{42}), com::Variant(int32_t{0}),
                                     com::Variant::date(com::today())}}));
  runBuild(6);
  EXPECT_EQ(dbCalls(), Lines{"DBUDatabase.gvntGetRows(\"" + kSetting + "\")"});

  // A structural error number is no reason to go on here.
  host.log->clear();
  host.db->answer(kSetting, com::Variant());
  host.db->failOn("gExecute", 50500, "schon da", "Einstellungen", 1);
  const com::Variant error = runBuild(6, false);
  EXPECT_EQ(com::toLong(error.array().at({0})), 50500);
  EXPECT_TRUE(com::toString(error.array().at({1}))
                  .ends_with("\r\ndbpatch2102.CDBUpdate_Rewe.mChangeDataEinstellungenV2102_B06"));
  EXPECT_EQ(callsOf("DBUDatabase.gSyncKeyCounter").size(), 0u);
}

}  // namespace
}  // namespace dbpatch
