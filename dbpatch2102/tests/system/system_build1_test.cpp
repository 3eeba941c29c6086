// Build 1 of the System area on the demo database: bank accounts private or business, the main
// office, the function name and kind 26 of the message templates.
#include "propbag/propertycol.h"
#include "system_area_fixture.h"

namespace dbpatch::testing {
namespace {

using Build1 = SystemAreaTest;

TEST_F(Build1, FirstRunMakesEveryChangeAndASecondOnlySetsTheDefaultOfTheFlag) {
  ASSERT_TRUE(runBuild(1)) << describeError();
  EXPECT_EQ(
      stepLines(),
      (Lines{"Aktualisiere Tabellen - Bankkonto", "Aktualisiere Tabellen - Bankkonto",
             "Aktualisiere Daten - 1 von 5", "Aktualisiere Daten - 2 von 5",
             "Aktualisiere Daten - 3 von 5", "Aktualisiere Daten - 4 von 5",
             "Aktualisiere Daten - 5 von 5", "step", "Aktualisiere Tabellen - MandantZusatz",
             "Aktualisiere Tabellen - MandantZusatz", "step", "Aktualisiere Daten - BRFunktion",
             "step", "Aktualisiere Daten - Dokumentvorlagen", "step"}));

  // The private person (account 1) and the association (8) keep private accounts, the company's
  // (7) is a business account; of the sole trader's 2020 accounts the first by bank code (2),
  // of 2021 the preferred (5) and the direct-debit (6) account are business accounts.
  const Rows accounts = rows("SELECT Bk_Id, dbPrivat FROM Bankkonto ORDER BY Bk_Id");
  EXPECT_EQ(accounts, (Rows{{"1", "-1"},
                            {"2", "0"},
                            {"3", "-1"},
                            {"4", "-1"},
                            {"5", "0"},
                            {"6", "0"},
                            {"7", "0"},
                            {"8", "-1"},
                            {"9", "-1"}}));
  EXPECT_EQ(columns("Bankkonto").back(),
            (std::vector<std::string>{"dbPrivat", "SMALLINT", "1", "0"}));
  // Only the first office by number outside the paper basket, which had no row yet.
  EXPECT_EQ(rows("SELECT idMaZu, Ps_Id, dbHauptkanzlei FROM MandantZusatz ORDER BY idMaZu"),
            (Rows{{"1", "1", "0"}, {"2", "2", "0"}, {"3", "5", "-1"}}));
  EXPECT_EQ(rows("SELECT dlLastKey FROM tSysKeyCounter WHERE dcTableName = 'MandantZusatz'"),
            (Rows{{"3"}}));
  EXPECT_EQ(rows("SELECT Rf_ID, Rf_Name FROM BRFunktion ORDER BY Rf_ID"),
            (Rows{{"88", "Kommunikationen anzeigen"}, {"89", "Kommunikationen in Quenlo öffnen"}}));
  EXPECT_EQ(rows("SELECT DokV_Id, DokV_PropString FROM Dokumentvorlagen WHERE App_Id = 163 "
                 "ORDER BY DokV_Id"),
            (Rows{{"1", "Nachrichtenart=8:12,30,26;lDocType=3:1"},
                  {"2", "Nachrichtenart=8:12,26"},
                  {"3", "Nachrichtenart=8:"},
                  {"4", "Nachrichtenart=8:12"},  // a copy, not an original
                  {"1631", "Nachrichtenart=8:12,Fax,26;bSignatur=11:-1"},
                  {"1632", "NULL"}}));

  // A second run finds every change; the flag's default becomes -1, no account changes.
  ASSERT_TRUE(runBuild(1)) << describeError();
  EXPECT_EQ(stepLines(), (Lines{"Aktualisiere Tabellen - Bankkonto", "step",
                                "Aktualisiere Tabellen - MandantZusatz", "step",
                                "Aktualisiere Daten - BRFunktion", "step",
                                "Aktualisiere Daten - Dokumentvorlagen", "step"}));
  EXPECT_EQ(rows("SELECT Bk_Id, dbPrivat FROM Bankkonto ORDER BY Bk_Id"), accounts);
  EXPECT_EQ(columns("Bankkonto").back(),
            (std::vector<std::string>{"dbPrivat", "SMALLINT", "1", "-1"}));
  expectSecondRunChangesNothing(1);
}

TEST_F(Build1, TheMainOfficeIsTheFirstByNumberOfTheOfficesOutsideThePaperBasket) {
  struct Case {
    const char* name;
    const char* before;
    Rows marked;  // idMaZu, Ps_Id of the rows marked afterwards
    int64_t rowCount;
  };
  const Case cases[] = {
      {"office without a row of its own", "", {{"3", "5"}}, 3},
      {"office with a row of its own",
       "INSERT INTO MandantZusatz (idMaZu, Ps_Id, dcBemerkung) VALUES (7, 5, 'Hauptsitz')",
       {{"7", "5"}},
       3},
      {"the first office is of type 4",
       "UPDATE tTempMandantenBrowser SET dlMandantentyp = 4 WHERE idPerson = 5",
       {{"3", "6"}},
       3},
      {"every office in the paper basket",
       "UPDATE tTempMandantenBrowser SET diPapierkorb = -1 WHERE dbKanzlei <> 0",
       {},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (*c.before) db->execute(c.before);
    ASSERT_TRUE(runBuild(1)) << describeError();
    EXPECT_EQ(rows("SELECT idMaZu, Ps_Id FROM MandantZusatz WHERE dbHauptkanzlei <> 0"), c.marked);
    EXPECT_EQ(number("SELECT COUNT(*) FROM MandantZusatz"), c.rowCount);
  }
}

TEST_F(Build1, AFailingStepReturnsFalseWithItsErrorAndTheSqlItRan) {
  db->execute("DROP TABLE BRFunktion");
  EXPECT_FALSE(runBuild(1));
  // The steps before it did their work and reported it; the failing one has no step event.
  EXPECT_EQ(stepLines().back(), "Aktualisiere Daten - BRFunktion");
  EXPECT_EQ(stepEvents(), 2u);
  EXPECT_EQ(columns("Bankkonto").back()[0], "dbPrivat");
  ASSERT_TRUE(error.isArray());
  const com::Array& e = error.array();
  EXPECT_EQ(e.lbound(), 0);
  EXPECT_EQ(e.ubound(), 2);
  EXPECT_EQ(com::toLong(e.at({0})), 208);
  EXPECT_TRUE(com::toString(e.at({1})).ends_with(
      "\r\ndbpatch2102.CDBUpdate_System.mChangeDataBRFunktionB1"))
      << com::toString(e.at({1}));
  EXPECT_TRUE(com::toString(e.at({2})).ends_with(
      "\r\nUPDATE BRFunktion SET Rf_Name = 'Kommunikationen in Quenlo öffnen' WHERE Rf_ID = 89"))
      << com::toString(e.at({2}));
}

TEST_F(Build1, AFailureInsideTheClientsStepNamesTheWholeChainAndItsStatementOnce) {
  db->execute("DROP TABLE Person_Bankkonto");
  EXPECT_FALSE(runBuild(1));
  ASSERT_TRUE(error.isArray());
  const std::string source = com::toString(error.array().at({1}));
  EXPECT_TRUE(
      source.ends_with("\r\ndbpatch2102.CDBUpdate_System.mSetBankkontoartMandantB1"
                       "\r\ndbpatch2102.CDBUpdate_System.mSetBankkontoartMandantenB1"
                       "\r\ndbpatch2102.CDBUpdate_System.mChangeTableBankkontoB1"))
      << source;
  const std::string description = com::toString(error.array().at({2}));
  EXPECT_TRUE(
      description.ends_with(" AND pbk.Zt_Id = mzt.Zt_Id ORDER BY zt.Zt_Bis, "
                            "bk.Bk_VorzugKz, bk.diLastschrift, tBank.dcBLZ"))
      << description;
  EXPECT_EQ(description.find("UPDATE Bankkonto SET dbPrivat = -1"), std::string::npos);
}

TEST_F(Build1, AMalformedPropertyStringEndsTheStepAndChangesNoTemplateAfterIt) {
  db->execute("UPDATE Dokumentvorlagen SET DokV_PropString = 'Nachrichtenart' WHERE DokV_Id = 2");
  EXPECT_FALSE(runBuild(1));
  ASSERT_TRUE(error.isArray());
  EXPECT_EQ(com::toLong(error.array().at({0})), 5);
  EXPECT_TRUE(com::toString(error.array().at({1}))
                  .ends_with("\r\ndbpatch2102.CDBUpdate_System.mChangeDataDokumentvorlagenB1"));
  EXPECT_EQ(rows("SELECT DokV_Id, DokV_PropString FROM Dokumentvorlagen WHERE DokV_Id IN (1, 2, "
                 "1631) ORDER BY DokV_Id"),
            (Rows{{"1", "Nachrichtenart=8:12,30,26;lDocType=3:1"},
                  {"2", "Nachrichtenart"},
                  {"1631", "Nachrichtenart=8:12,Fax;bSignatur=11:-1"}}));
}

TEST_F(Build1, APropertyCollectionThatCannotBeCreatedNamesTheCreation) {
  com::Registry::instance().registerClass(com::ClassInfo{
      propbag::kPropertyColProgId, "",
      []() -> com::ObjectPtr {
        throw com::Error(429, "propbag", "Objekterstellung durch ActiveX-Komponente nicht möglich");
      },
      ""});
  const bool ok = runBuild(1);
  com::Registry::instance().unregisterClass(propbag::kPropertyColProgId);
  EXPECT_FALSE(ok);
  ASSERT_TRUE(error.isArray());
  EXPECT_EQ(com::toLong(error.array().at({0})), 429);
  EXPECT_EQ(com::toString(error.array().at({2})),
            "Objekterstellung durch ActiveX-Komponente nicht möglich\r\n"
            "Fehler beim Erzeugen eines Objekts der Bibliothek propbag.dll (Anweisung: Set oPrC = "
            "New propbag.PrCPropertyColClass)\r\n"
            "SELECT DokV_Id, DokV_PropString FROM Dokumentvorlagen WHERE App_Id = 163 AND "
            "DokV_Key = 1 AND DokV_Original <> 0");
  // Without the failure the context text appears nowhere.
  TearDown();
  SetUp();
  db->execute("DROP TABLE BRFunktion");
  EXPECT_FALSE(runBuild(1));
  EXPECT_EQ(com::toString(error.array().at({2})).find("propbag.dll"), std::string::npos);
}

}  // namespace
}  // namespace dbpatch::testing
