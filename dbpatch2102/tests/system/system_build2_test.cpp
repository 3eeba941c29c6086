// Build 2 of the System area on the demo database: the sync time stamp in its new form, and the
// inheritance-tax template with its register tree entry, licences, file types and validity,
// per installation type.
#include "system_area_fixture.h"

namespace dbpatch::testing {
namespace {

using Build2 = SystemAreaTest;

constexpr const char* kTemplate =
    "SELECT * FROM Dokumentvorlagen WHERE App_Id = 1000015 AND DokV_Key = 16";

TEST_F(Build2, TheTemplateItsRegisterAndItsValidityPerInstallationType) {
  struct Case {
    int32_t installationType;
    const char* reg;     // Reg_Id: the register number
    const char* parent;  // the year-file register's id of that number
  };
  for (const Case& c : {Case{2, "2005", "4"}, Case{0, "113", "2"}, Case{7, "113", "2"}}) {
    SCOPED_TRACE(c.installationType);
    TearDown();
    SetUp();
    session::setInstallationType(c.installationType);
    ASSERT_TRUE(runBuild(2)) << describeError();
    EXPECT_EQ(stepLines(), (Lines{"Aktualisiere Daten - tUserSettings", "step",
                                  "Aktualisiere Daten - Dokumentvorlagen", "step", "step"}));
    // The 43 columns in the order of the table, the new id after the highest.
    EXPECT_EQ(
        rows(kTemplate),
        (Rows{{"1633",
               c.reg,
               "1000015",
               "-1",
               "Erbschaftsteuer",
               "16",
               "113",
               "0",
               "0",
               "2",
               "-1",
               "-1",
               "-1",
               "Steuern",
               "0",
               "",
               "-1",
               "Steuern",
               "lDocType=3:2;lPostausgangBeimDrucken=3:0;bPosteingang=11:-1;lErstellerTypEingang=3:"
               "1;lAbsendertyp=3:1;bPostausgang=11:-1;lErstellerTypAusgang=3:4;lEmpfaengertyp1=3:1",
               "0",
               "",
               "",
               "",
               "0",
               "0",
               "",
               "1002",
               "ORV.Applications.Steuern.Proxy.AktenProxy",
               "16",
               "1",
               "-1",
               "0",
               "0",
               "-1",
               "NULL",
               c.parent,
               "2",
               "-1",
               "-1",
               "0",
               "128",
               "0",
               "NULL"}}));
    EXPECT_EQ(
        rows("SELECT idDokVRegTreeDefault, flIDApp, dlDokVKey, flParentRegDauerakte, "
             "flParentRegJahresakte FROM tDokVRegTreeDefault ORDER BY 1"),
        (Rows{{"1", "1000013", "28", "NULL", "2"}, {"2", "1000015", "16", "NULL", c.parent}}));
    // The licences of the gift-tax and the valuation templates, and both file types.
    EXPECT_EQ(rows("SELECT fiIA, dbLicenceDefault FROM tIADokvorlagen WHERE fiDokV = 1633 ORDER "
                   "BY fiIA"),
              (Rows{{"501", "-1"}, {"502", "0"}, {"503", "-1"}}));
    EXPECT_EQ(rows("SELECT flAktentyp FROM tAktentypDV WHERE flDokV = 1633 ORDER BY 1"),
              (Rows{{"1"}, {"2"}}));
    EXPECT_EQ(rows("SELECT flIDApp, dlDokVKey, dlVariante, dlJahrVon, dlJahrBis FROM "
                   "tDokVGueltigkeit"),
              (Rows{{"1000015", "16", "0", "2016", "0"}}));
    expectSecondRunChangesNothing(2);
  }
}

TEST_F(Build2, InstallationType1WritesNeitherTemplateNorValidity) {
  session::setInstallationType(1);
  const std::string before = dump();
  ASSERT_TRUE(runBuild(2)) << describeError();
  EXPECT_TRUE(rows(kTemplate).empty());
  EXPECT_TRUE(rows("SELECT * FROM tDokVGueltigkeit").empty());
  EXPECT_EQ(number("SELECT COUNT(*) FROM tDokVRegTreeDefault"), 1);
  EXPECT_EQ(stepEvents(), 3u);
  // Only the sync stamp changed.
  db->execute(
      "UPDATE tUserSettings SET dlKey = 1102, dmValue = '20210315123045' WHERE dcSubKey = "
      "'SyncErledigung'");
  EXPECT_EQ(dump(), before);
}

TEST_F(Build2, ATemplateRowAlreadyThereIsPassedOverAndTheNextStatementsRun) {
  // A unique title makes the template's insert find its row there (50006).
  db->execute("CREATE UNIQUE INDEX UQ_Titel ON Dokumentvorlagen (DokV_Titel)");
  db->execute(
      "INSERT INTO Dokumentvorlagen (DokV_Id, App_Id, DokV_Titel, DokV_Key) VALUES (900, 1, "
      "'Erbschaftsteuer', 1)");
  ASSERT_TRUE(runBuild(2)) << describeError();
  EXPECT_TRUE(rows(kTemplate).empty());
  EXPECT_EQ(number("SELECT COUNT(*) FROM tDokVRegTreeDefault WHERE flIDApp = 1000015"), 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM tIADokvorlagen WHERE fiDokV = 1633"), 3);
  EXPECT_EQ(number("SELECT COUNT(*) FROM tAktentypDV WHERE flDokV = 1633"), 2);
}

TEST_F(Build2, AnyOtherErrorEndsTheStepWithItsStatement) {
  // A licence of the id the template will get is there already: a duplicate key of the
  // database, which the step does not pass over.
  db->execute("INSERT INTO tIADokvorlagen (fiIA, fiDokV, dbLicenceDefault) VALUES (501, 1633, 0)");
  EXPECT_FALSE(runBuild(2));
  ASSERT_TRUE(error.isArray());
  EXPECT_EQ(com::toLong(error.array().at({0})), 2627);
  EXPECT_TRUE(
      com::toString(error.array().at({1}))
          .ends_with("\r\ndbpatch2102.CDBUpdate_System.mINSERTDokumentvorlage_ErbschaftsteuerB2"));
  EXPECT_TRUE(
      com::toString(error.array().at({2}))
          .ends_with("\r\nINSERT INTO tIADokvorlagen (fiIA, fiDokV, dbLicenceDefault) (SELECT "
                     "fiIA, 1633, dbLicenceDefault FROM tIADokvorlagen WHERE fiDokV = "
                     "(SELECT TOP 1 DokV_Id FROM Dokumentvorlagen WHERE App_Id = 1000013 "
                     "AND DokV_Key = 28 AND DokV_Original <> 0))"));
  EXPECT_EQ(stepEvents(), 1u);
  EXPECT_EQ(number("SELECT COUNT(*) FROM Dokumentvorlagen WHERE DokV_Id = 1633"), 1)
      << "what the step did before stays";
}

TEST_F(Build2, TheSyncStampBecomesDateAndTimeOnceAndOtherValuesStay) {
  struct Case {
    const char* name;
    const char* before;
    Rows after;  // dlKey, dmValue of the SyncErledigung rows
  };
  const Case cases[] = {
      {"a stamp under the old key", "", {{"0", "20210315 12:30:45"}}},
      {"already in the new form under key 0",
       "INSERT INTO tUserSettings (dcSubKey, dlKey, dmValue) VALUES ('SyncErledigung', 0, "
       "'20201231 23:59:00')",
       {{"0", "20201231 23:59:00"}, {"1102", "20210315123045"}}},
      {"a value that is no stamp",
       "UPDATE tUserSettings SET dmValue = '2021031512' WHERE dcSubKey = 'SyncErledigung'",
       {{"0", "2021031512"}}},
      {"a negative number of 14 characters",
       "UPDATE tUserSettings SET dmValue = '-2021031512304' WHERE dcSubKey = 'SyncErledigung'",
       {{"0", "-2021031512304"}}},
      {"no value",
       "UPDATE tUserSettings SET dmValue = NULL WHERE dcSubKey = 'SyncErledigung'",
       {{"0", "NULL"}}},
      {"no setting", "DELETE FROM tUserSettings WHERE dcSubKey = 'SyncErledigung'", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (*c.before) db->execute(c.before);
    ASSERT_TRUE(runBuild(2)) << describeError();
    EXPECT_EQ(rows("SELECT dlKey, dmValue FROM tUserSettings WHERE dcSubKey = 'SyncErledigung' "
                   "ORDER BY dlKey"),
              c.after);
    expectSecondRunChangesNothing(2);
  }
}

}  // namespace
}  // namespace dbpatch::testing
