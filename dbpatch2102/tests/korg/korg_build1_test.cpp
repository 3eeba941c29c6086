// Build 1 of the office-organisation area on the demo database: the invoice text templates
// with their three standard texts, created once and completed where the table exists, and the
// responsibility aliases of the employee browser views; failures with their step and statement.
#include "korg_area_fixture.h"

namespace dbpatch::testing {
namespace {

const std::string kEMailText =
    "<BA>,\r\n"
    "\r\n"
    "anbei erhalten Sie die Rechnung Nr. <RN> vom <RD>.\r\n"
    "\r\n"
    "Die Rechnung ist im PDF-Format erstellt worden. Sollten Sie Fragen haben, stehen wir Ihnen "
    "jederzeit gerne zur Verfügung.\r\n"
    "\r\n"
    "Rechnungsnummer:    <RN>\r\n"
    "Rechnungsdatum:     <RD>\r\n"
    "Kundennummer:       <KN>\r\n"
    "Rechnungsbetrag:    <RB>\r\n"
    "\r\n"
    "Mit freundlichen Grüßen\r\n"
    "\r\n"
    "<KA>";
// The same letter with the sentence about the XML file and the routing id before the figures.
const std::string kXRechnungText =
    "<BA>,\r\n"
    "\r\n"
    "anbei erhalten Sie die Rechnung Nr. <RN> vom <RD>.\r\n"
    "\r\n"
    "Die Rechnung ist im XRechnung-Format als XML-Datei erstellt worden. Sollten Sie Fragen "
    "haben, stehen wir Ihnen jederzeit gerne zur Verfügung.\r\n"
    "\r\n"
    "Leitweg-ID:    <LI>\r\n"
    "\r\n" +
    kEMailText.substr(kEMailText.find("Rechnungsnummer:"));

// The table as an earlier installation left it: its e-mail standard template (with a text the
// office changed) and a template of the office's own, but no Quenlo or XRechnung standard.
constexpr const char* kTemplatesWithEMailStandardOnly = R"(
CREATE TABLE dbo.RechnungTextVorlagen (
  ID_RgTextVorlagen INT IDENTITY(1,1) NOT NULL,
  dlTyp SMALLINT NOT NULL DEFAULT 0,
  dbStandard SMALLINT NOT NULL DEFAULT 0,
  dsTitel NVARCHAR(255) NOT NULL DEFAULT '',
  dsBetreff NVARCHAR(255) NOT NULL DEFAULT '',
  dsInhalt NVARCHAR(MAX) NOT NULL DEFAULT '',
  CONSTRAINT PK_RechnungTextVorlagen PRIMARY KEY (ID_RgTextVorlagen)
)
INSERT INTO dbo.RechnungTextVorlagen (dlTyp, dbStandard, dsTitel, dsBetreff, dsInhalt) VALUES
  (2, -1, '<Standard>', 'Ihre Rechnung <RN>', 'Sehr geehrte Damen und Herren, ...'),
  (3, 0, 'Behörden', 'XRechnung <RN>', 'Für die Vergabestelle')
)";

class KOrgBuild1Test : public KOrgAreaTest {
 protected:
  Rows templates() {
    return rows(
        "SELECT ID_RgTextVorlagen, dlTyp, dbStandard, dsTitel, dsBetreff FROM "
        "RechnungTextVorlagen ORDER BY ID_RgTextVorlagen");
  }
  std::string content(int id) {
    return text("SELECT dsInhalt FROM RechnungTextVorlagen WHERE ID_RgTextVorlagen = " +
                std::to_string(id));
  }
  std::string configuration(int view) {
    return text("SELECT dmConfiguration FROM tBrowserViews WHERE idBrowserView = " +
                std::to_string(view));
  }
};

TEST_F(KOrgBuild1Test, TheTemplateTableWithItsThreeStandardTemplates) {
  ASSERT_TRUE(runBuild(1)) << describeError();
  // As the embedded database keeps them: the identity key as its row key, the unlimited text
  // under the layer's own name.
  EXPECT_EQ(columns("RechnungTextVorlagen"), (Rows{{"ID_RgTextVorlagen", "INTEGER", "1", ""},
                                                   {"dlTyp", "SMALLINT", "1", "0"},
                                                   {"dbStandard", "SMALLINT", "1", "0"},
                                                   {"dsTitel", "NVARCHAR(255)", "1", ""},
                                                   {"dsBetreff", "NVARCHAR(255)", "1", ""},
                                                   {"dsInhalt", "NVARCHAR_MAX", "1", ""}}));
  EXPECT_EQ(rows("SELECT t.dcDescription, c.dcColumnName, c.dcDescription, c.dlDataType, "
                 "c.dlAttribute FROM tSysQarnColumns c INNER JOIN tSysQarnTables t ON "
                 "t.idSysQarnTable = c.flSysQarnTable WHERE t.dcTableName = "
                 "'RechnungTextVorlagen' AND c.dcColumnName IN ('ID_RgTextVorlagen', 'dlTyp')"
                 " ORDER BY c.dcColumnName"),
            (Rows{{"Textvorlagen für den Versand von Rechnungen per E-Mail, QNL, XRechnung etc.",
                   "dlTyp", "Typ der Vorlage: 1 = Quenlo, 2 = E-Mail, 3 = XRechnung", "2", "2"},
                  {"Textvorlagen für den Versand von Rechnungen per E-Mail, QNL, XRechnung etc.",
                   "ID_RgTextVorlagen", "ID der Tabelle", "4", "5"}}));
  EXPECT_EQ(rows("SELECT dcIndexName, dcColumnName, dlIndexType FROM tSysQarnIndexes i INNER "
                 "JOIN tSysQarnTables t ON t.idSysQarnTable = i.flSysQarnTable WHERE "
                 "t.dcTableName = 'RechnungTextVorlagen'"),
            (Rows{{"PK_RechnungTextVorlagen", "ID_RgTextVorlagen", "2"}}));
  EXPECT_EQ(templates(), (Rows{{"1", "1", "-1", "<Standard>", "Rechnung Nr. <RN> vom <RD>"},
                               {"2", "2", "-1", "<Standard>", "Rechnung Nr. <RN> vom <RD>"},
                               {"3", "3", "-1", "<Standard>", "Rechnung Nr. <RN> vom <RD>"}}));
  EXPECT_EQ(content(1), "");
  EXPECT_EQ(content(2), kEMailText);
  EXPECT_EQ(content(3), kXRechnungText);
  expectSecondRunChangesNothing(1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM RechnungTextVorlagen"), 3);
}

TEST_F(KOrgBuild1Test, AnExistingTableGetsOnlyTheMissingStandardTemplates) {
  db->execute(kTemplatesWithEMailStandardOnly);
  ASSERT_TRUE(runBuild(1)) << describeError();
  EXPECT_EQ(templates(), (Rows{{"1", "2", "-1", "<Standard>", "Ihre Rechnung <RN>"},
                               {"2", "3", "0", "Behörden", "XRechnung <RN>"},
                               {"3", "1", "-1", "<Standard>", "Rechnung Nr. <RN> vom <RD>"},
                               {"4", "3", "-1", "<Standard>", "Rechnung Nr. <RN> vom <RD>"}}));
  EXPECT_EQ(content(1), "Sehr geehrte Damen und Herren, ...") << "the office's text stays";
  EXPECT_EQ(content(4), kXRechnungText);
  EXPECT_EQ(number("SELECT COUNT(*) FROM tSysQarnTables WHERE dcTableName = "
                   "'RechnungTextVorlagen'"),
            0)
      << "the table is left as it is";
  expectSecondRunChangesNothing(1);
}

TEST_F(KOrgBuild1Test, BrowserViewsChangedOnlyWhereFieldAndAliasBothMatch) {
  const std::string untouched[] = {configuration(2), configuration(3), configuration(6)};
  ASSERT_TRUE(runBuild(1)) << describeError();
  // Six views of the employee responsibilities, each reported as it is looked at.
  EXPECT_EQ(stepLines(),
            (Lines{"Aktualisiere Tabellen - RechnungTextVorlagen", "step",
                   "Aktualisiere Daten - tBrowserViews", "Aktualisiere Datensatz 1 von 6",
                   "Aktualisiere Datensatz 2 von 6", "Aktualisiere Datensatz 3 von 6",
                   "Aktualisiere Datensatz 4 von 6", "Aktualisiere Datensatz 5 von 6",
                   "Aktualisiere Datensatz 6 von 6", "step"}));
  EXPECT_EQ(configuration(1),
            "<View><Fld><FldName>zuständiger Mitarbeiter</FldName><FldAlias>hauptzust. "
            "Mitarbeiter</FldAlias><Cap>hauptzust. Mitarbeiter</Cap></Fld><Fld><FldName>Nr. "
            "zust. Mitarbeiter</FldName><FldAlias>hauptzust. Mit-Nr.</FldAlias><Cap>hauptzust. "
            "Mit-Nr.</Cap></Fld><Note>Mandant's view</Note></View>");
  EXPECT_EQ(configuration(4),
            "<VIEW><FLD><FLDNAME>ZUSTÄNDIGER MITARBEITER</FLDNAME><FldAlias>hauptzust. "
            "Mitarbeiter</FldAlias><Cap>hauptzust. Mitarbeiter</Cap></FLD></VIEW>");
  EXPECT_EQ(configuration(5),
            "<View><Fld><FldName>Nr. zust. Mitarbeiter</FldName><FldAlias>hauptzust. "
            "Mit-Nr.</FldAlias><Cap>hauptzust. Mit-Nr.</Cap><Fmt>'0000'</Fmt></Fld><Note>Müller's "
            "'Nummern'</Note></View>");
  // A user's own alias, another browser, the alias without its field: unchanged.
  EXPECT_EQ(configuration(2), untouched[0]);
  EXPECT_EQ(configuration(3), untouched[1]);
  EXPECT_EQ(configuration(6), untouched[2]);
  EXPECT_EQ(scalar("SELECT dmConfiguration FROM tBrowserViews WHERE idBrowserView = 7").kind,
            tsql::Value::Kind::Null);
  expectSecondRunChangesNothing(1);
}

TEST_F(KOrgBuild1Test, AFailingInsertEndsTheStepWithItsStatement) {
  db->execute(kTemplatesWithEMailStandardOnly);
  db->execute(
      "ALTER TABLE dbo.RechnungTextVorlagen ADD CONSTRAINT CK_NoXRechnungStandard CHECK (NOT "
      "(dlTyp = 3 AND dbStandard = -1))");
  ASSERT_FALSE(runBuild(1));
  ASSERT_TRUE(error.isArray());
  const com::Array& e = error.array();
  EXPECT_EQ(com::toLong(e.at({0})), 547);
  EXPECT_TRUE(com::toString(e.at({1})).ends_with(
      "\r\ndbpatch2102.CDBUpdate_KOrg.mCreateTableRechnungTextVorlagenB1"))
      << com::toString(e.at({1}));
  EXPECT_TRUE(com::toString(e.at({2})).ends_with(
      "\r\nINSERT INTO RechnungTextVorlagen (dlTyp, dbStandard, dsTitel, dsBetreff, dsInhalt) "
      "VALUES (3, -1, '<Standard>', 'Rechnung Nr. <RN> vom <RD>', '" +
      kXRechnungText + "')"))
      << com::toString(e.at({2}));
  EXPECT_EQ(stepLines(), Lines{"Aktualisiere Tabellen - RechnungTextVorlagen"});
  EXPECT_EQ(number("SELECT COUNT(*) FROM RechnungTextVorlagen WHERE dlTyp = 1"), 1)
      << "what the step did before the failure stays";
}

TEST_F(KOrgBuild1Test, AFailingReadOfTheBrowserViewsIsNotPassedOver) {
  db->execute("DROP TABLE dbo.tBrowserViews");
  ASSERT_FALSE(runBuild(1));
  const com::Array& e = error.array();
  EXPECT_EQ(com::toLong(e.at({0})), 208);
  EXPECT_TRUE(com::toString(e.at({1})).ends_with(
      "\r\ndbpatch2102.CDBUpdate_KOrg.mChangeDatatBrowserViews_B1"));
  EXPECT_TRUE(com::toString(e.at({2})).ends_with(
      "\r\nSELECT idBrowserView, dmConfiguration FROM tBrowserViews WHERE dcKey = "
      "'ORV.System.Stammdaten.MitManResponsibilities'"))
      << com::toString(e.at({2}));
  EXPECT_EQ(stepLines(), (Lines{"Aktualisiere Tabellen - RechnungTextVorlagen", "step",
                                "Aktualisiere Daten - tBrowserViews"}));
}

}  // namespace
}  // namespace dbpatch::testing
