// Data steps of the release's update scripts, each run twice (the second run changes nothing),
// and the statements the migration steps compose, exactly as they are composed.
#include "dump.h"

namespace tsql::testing {
namespace {

const char* kSuite = R"(
CREATE TABLE PortalMsgCategories (MsgCategoryId INT NOT NULL PRIMARY KEY, MsgCategoryValue VARCHAR(10) NOT NULL, IsCommonType BIT NOT NULL)
CREATE TABLE PortalMsgTypesAssign (MsgTypeId INT NOT NULL PRIMARY KEY, MsgCategoryId INT NOT NULL, MsgDirection INT NOT NULL)
CREATE TABLE Dokumentvorlagen (DokV_Id INT NOT NULL PRIMARY KEY, App_Id INT, DokV_Key INT, DokV_Original SMALLINT, DokV_PropString NTEXT,
  DokV_DocPropTabCaptions NVARCHAR(255), DokV_PropTabCaptions NVARCHAR(255))
CREATE TABLE Land (La_Id INT NOT NULL PRIMARY KEY, La_Kurz NVARCHAR(4), La_Name NVARCHAR(50), La_KZ INT, La_WaehrungBez NVARCHAR(30),
  La_WaehrungKz NVARCHAR(3), La_EUR_Kurs FLOAT, dcLandtyp VARCHAR(2), dcKFZ VARCHAR(3), dcISO2 VARCHAR(2), dlLaendernummer INT, dcKurzbez NVARCHAR(10))
CREATE TABLE tLandDetails (Id INT IDENTITY(1,1) PRIMARY KEY, flLand INT NOT NULL, ddGueltigAb DATETIME NOT NULL, dlLaendergruppe INT NULL,
  dwStandardsteuersatz DECIMAL(9,2) NULL)
CREATE TABLE REt_MossSteuersaetze (REt_MossSteuersaetze_Id INT IDENTITY(1,1) NOT NULL CONSTRAINT PK_REt_MossSteuersaetze_Id PRIMARY KEY,
  La_Id INT NOT NULL, Steuersatz DECIMAL(9,2) NOT NULL, GueltigAb DATETIME NOT NULL, GueltigBis DATETIME NULL)
CREATE TABLE tSysQarnRelations (Id INT IDENTITY PRIMARY KEY, dcRelationName NVARCHAR(128))
CREATE TABLE Offener_Posten (OP_Id INT PRIMARY KEY, OP_SkNr INT)
CREATE TABLE tMPAuftrag (Id INT PRIMARY KEY, flAngelegenheit INT, flAuftragsgruppe INT NULL)
CREATE TABLE Angelegenheit_v4 (Ang_Id INT PRIMARY KEY, flAuftragsgruppe INT NULL)
INSERT INTO PortalMsgCategories VALUES (1, 'A', 1), (7, 'B', 0)
INSERT INTO PortalMsgTypesAssign VALUES (150, 1, 0), (151, 1, 1), (10, 7, 0)
INSERT INTO Dokumentvorlagen VALUES (1, 1830, 1, -1, '', 'Auswahl|Dokument', 'Auswahl|Dokument'),
  (2, 1840, 1, 0, '', 'x', 'Auswahl|Rg-Status'), (3, 1900, 1, 0, '', 'x', 'y')
INSERT INTO Land (La_Id, La_Kurz, La_Name, dcISO2) VALUES (1, 'D', 'Deutschland', 'DE'), (2, 'IRL', 'Irland', 'IE'), (3, 'GB', 'Großbritannien', 'GB')
INSERT INTO tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz) VALUES (1, '01.01.2007', 1, 19), (1, '01.07.2020', 1, 16),
  (1, '01.01.2021', 1, 19), (2, '01.01.2012', 1, 23), (3, '01.01.2011', 1, NULL), (3, '01.01.2021', 1, 0)
INSERT INTO tSysQarnRelations (dcRelationName) VALUES ('UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_Soll'), ('UDOP_REt_MossSteuersaetze_ID_flOssStSatzId')
INSERT INTO Offener_Posten VALUES (1, 0), (2, 5)
INSERT INTO Angelegenheit_v4 VALUES (1, 4), (2, NULL), (3, 6)
INSERT INTO tMPAuftrag VALUES (1, 1, 9), (2, 2, 9), (3, 3, NULL), (4, 1, 4)
)";

class UpdateSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::open(":memory:");
    db->execute(kSuite);
  }
  void twice(const std::string& script) { expectSecondRunChangesNothing(*db, script); }
  std::shared_ptr<Database> db;
};

TEST_F(UpdateSteps, NewCategoryWithTheNextIdAndCaptionsOnlyWhereMissing) {
  twice(R"(
IF NOT EXISTS (SELECT * FROM dbo.PortalMsgCategories WHERE MsgCategoryValue = 'KVT')
BEGIN
  DECLARE @MsgCategoryId INT
  SELECT @MsgCategoryId = ISNULL(MAX(MsgCategoryId), 0) + 1 FROM dbo.PortalMsgCategories
  INSERT INTO dbo.PortalMsgCategories (MsgCategoryId, MsgCategoryValue, IsCommonType) VALUES (@MsgCategoryId, 'KVT', 0)
  UPDATE dbo.PortalMsgTypesAssign SET MsgCategoryId = @MsgCategoryId WHERE MsgTypeId IN (150, 151)
  INSERT INTO dbo.PortalMsgTypesAssign (MsgTypeId, MsgCategoryId, MsgDirection) VALUES (152, @MsgCategoryId, 0)
END
UPDATE [dbo].[Dokumentvorlagen]
   SET DokV_DocPropTabCaptions = 'Auswahl|Dokument|Ausgabe|Sortierung|Rg-Status', DokV_PropTabCaptions = 'Auswahl|Dokument|Ausgabe|Sortierung|Rg-Status'
 WHERE App_Id IN (1830, 1840, 1860) AND DokV_Key = 1 AND CHARINDEX('Rg-Status', DokV_PropTabCaptions) = 0
GO
IF NOT EXISTS (SELECT 1 FROM dbo.PortalMsgTypesAssign WHERE MsgTypeId = 153) INSERT INTO dbo.PortalMsgTypesAssign VALUES (153, 25, 0)
)");
  EXPECT_EQ(
      query(*db, "SELECT MsgCategoryId FROM PortalMsgCategories WHERE MsgCategoryValue = 'KVT'"),
      (Rows{{"8"}}));
  EXPECT_EQ(
      query(*db, "SELECT MsgTypeId, MsgCategoryId FROM PortalMsgTypesAssign ORDER BY MsgTypeId"),
      (Rows{{"10", "7"}, {"150", "8"}, {"151", "8"}, {"152", "8"}, {"153", "25"}}));
  EXPECT_EQ(
      query(*db, "SELECT DokV_Id, DokV_PropTabCaptions FROM Dokumentvorlagen ORDER BY DokV_Id"),
      (Rows{{"1", "Auswahl|Dokument|Ausgabe|Sortierung|Rg-Status"},
            {"2", "Auswahl|Rg-Status"},
            {"3", "y"}}));
}

TEST_F(UpdateSteps, OrderGroupsFollowTheirMatterWhereItHasOne) {
  twice(R"(
UPDATE a SET a.flAuftragsgruppe = g.flAuftragsgruppe
  FROM dbo.tMPAuftrag a INNER JOIN dbo.Angelegenheit_v4 g ON g.Ang_Id = a.flAngelegenheit
 WHERE g.flAuftragsgruppe IS NOT NULL AND (a.flAuftragsgruppe <> g.flAuftragsgruppe OR a.flAuftragsgruppe IS NULL)
)");
  EXPECT_EQ(query(*db, "SELECT Id, flAuftragsgruppe FROM tMPAuftrag ORDER BY Id"),
            (Rows{{"1", "4"}, {"2", "9"}, {"3", "6"}, {"4", "4"}}));
}

TEST_F(UpdateSteps, RatesCopiedFromTheDetailsEachValidUntilTheDayBeforeTheNext) {
  twice(R"(
DELETE FROM dbo.Offener_Posten WHERE OP_SkNr = 0
GO
IF NOT EXISTS (SELECT * FROM dbo.tLandDetails d INNER JOIN dbo.Land l ON l.La_Id = d.flLand
                WHERE l.dcISO2 = 'IE' AND d.ddGueltigAb = CAST('01.09.2020' AS DATETIME))
  INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, CAST('01.09.2020' AS DATETIME), 1, 21 FROM dbo.Land WHERE dcISO2 = 'IE'
GO
IF NOT EXISTS (SELECT * FROM dbo.tLandDetails d INNER JOIN dbo.Land l ON l.La_Id = d.flLand WHERE l.dcISO2 = 'IE' AND d.ddGueltigAb = '01.03.2021')
  INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.03.2021', 1, 23 FROM dbo.Land WHERE dcISO2 = 'IE'
GO
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
SELECT l.La_Id, ld.dwStandardsteuersatz, ld.ddGueltigAb,
       (SELECT DATEADD(day, -1, MIN(n.ddGueltigAb)) FROM dbo.tLandDetails n WHERE n.flLand = ld.flLand AND n.ddGueltigAb > ld.ddGueltigAb)
  FROM dbo.tLandDetails ld INNER JOIN dbo.Land l ON l.La_Id = ld.flLand
 WHERE ISNULL(ld.dwStandardsteuersatz, 0) > 0
   AND NOT EXISTS (SELECT 1 FROM dbo.REt_MossSteuersaetze r
                    WHERE r.La_Id = l.La_Id AND r.Steuersatz = ld.dwStandardsteuersatz AND r.GueltigAb = ld.ddGueltigAb)
GO
IF NOT EXISTS (SELECT * FROM dbo.Land WHERE dcISO2 = 'XI' OR La_Name = 'Nordirland')
BEGIN
  DECLARE @La_Id INT
  SELECT @La_Id = MAX(La_Id) + 1 FROM dbo.Land
  IF @La_Id > 0
    INSERT INTO dbo.Land (La_Id, La_Kurz, La_Name, La_KZ, La_WaehrungBez, La_WaehrungKz, La_EUR_Kurs, dcLandtyp, dcKFZ, dcISO2, dlLaendernummer, dcKurzbez)
    VALUES (@La_Id, 'NIR', 'Nordirland', 2, 'Pfund Sterling', 'GBP', 0.0, 'PS', 'NI', 'XI', 6, 'NORDIR')
END
GO
DELETE FROM dbo.tSysQarnRelations WHERE dcRelationName LIKE '%UDBusSatz%'
)");
  // a rate of 0 or none is not copied; the last rate of a country has no end
  EXPECT_EQ(query(*db,
                  "SELECT La_Id, Steuersatz, CONVERT(VARCHAR(10), GueltigAb, 104), "
                  "CONVERT(VARCHAR(10), GueltigBis, 104) "
                  "FROM REt_MossSteuersaetze ORDER BY La_Id, GueltigAb"),
            (Rows{{"1", "19", "01.01.2007", "30.06.2020"},
                  {"1", "16", "01.07.2020", "31.12.2020"},
                  {"1", "19", "01.01.2021", "NULL"},
                  {"2", "23", "01.01.2012", "31.08.2020"},
                  {"2", "21", "01.09.2020", "28.02.2021"},
                  {"2", "23", "01.03.2021", "NULL"}}));
  EXPECT_EQ(query(*db,
                  "SELECT La_Id, La_Kurz, La_KZ, La_EUR_Kurs, dcISO2, dlLaendernummer FROM Land "
                  "WHERE dcISO2 = 'XI'"),
            (Rows{{"4", "NIR", "2", "0", "XI", "6"}}));
  EXPECT_EQ(query(*db,
                  "SELECT ddGueltigAb, dwStandardsteuersatz FROM tLandDetails WHERE flLand = 2 "
                  "ORDER BY ddGueltigAb"),
            (Rows{{"2012-01-01 00:00:00", "23"},
                  {"2020-09-01 00:00:00", "21"},
                  {"2021-03-01 00:00:00", "23"}}));
  EXPECT_EQ(query(*db, "SELECT dcRelationName FROM tSysQarnRelations"),
            (Rows{{"UDOP_REt_MossSteuersaetze_ID_flOssStSatzId"}}));
  EXPECT_EQ(query(*db, "SELECT OP_Id FROM Offener_Posten"), (Rows{{"2"}}));
}

TEST(UpdateSessionSettings, HaveNoEffectAndAreAccepted) {
  auto db = Database::open(":memory:");
  auto r = db->execute(R"(
SET ANSI_NULLS ON
SET QUOTED_IDENTIFIER ON
SET ANSI_PADDING ON
SET ANSI_WARNINGS ON
SET ARITHABORT ON
SET CONCAT_NULL_YIELDS_NULL ON
SET XACT_ABORT ON
SET NOCOUNT OFF
SET LOCK_TIMEOUT 1000
SET DEADLOCK_PRIORITY LOW
SET TRANSACTION ISOLATION LEVEL READ COMMITTED
SET LANGUAGE Deutsch
SELECT 1
)");
  EXPECT_EQ(cells(r.back()), (Rows{{"1"}}));
}

// Statements of the migration steps, as they reach the database: several statements in one text
// joined by CR LF, INSERT without INTO, a parenthesised SELECT as the source of an INSERT with
// TOP in its subquery, a literal of several lines holding a line "GO".
const char* kMigrationTables = R"(
CREATE TABLE Person_Bankkonto (Id INT PRIMARY KEY, Ps_Id INT, Zt_Id INT, Bk_Id INT)
CREATE TABLE Bankkonto (Bk_Id INT PRIMARY KEY, Ba_Id INT, Bk_VorzugKz SMALLINT, diLastschrift SMALLINT, dbPrivat SMALLINT NOT NULL DEFAULT 0)
CREATE TABLE tBank (IdBank INT PRIMARY KEY, dcBLZ VARCHAR(8))
CREATE TABLE Personalie (Pl_Id INT PRIMARY KEY, Ps_Id INT, Pl_Art INT)
CREATE TABLE Mandant_Zeit (Mzt_Id INT PRIMARY KEY, Pl_Id INT, Zt_Id INT, dbCurrentYear SMALLINT)
CREATE TABLE Zeitraum (Zt_Id INT PRIMARY KEY, Zt_Bis DATETIME)
CREATE TABLE MandantZusatz (idMaZu INT PRIMARY KEY, Ps_Id INT, dbHauptkanzlei SMALLINT NOT NULL DEFAULT 0)
CREATE TABLE tUserSettings (IDUserSettings INT PRIMARY KEY, dcSubKey NVARCHAR(50), dlKey INT, dmValue NVARCHAR(100))
CREATE TABLE Dokumentvorlagen (DokV_Id INT PRIMARY KEY, App_Id INT, DokV_Key INT, DokV_Original SMALLINT)
CREATE TABLE tIADokvorlagen (fiIA INT, fiDokV INT, dbLicenceDefault SMALLINT)
CREATE TABLE Einstellungen (Ein_Id INT PRIMARY KEY, Ein_Long INT, Ein_Double FLOAT, Ein_Datum DATETIME, Ein_Schluessel NVARCHAR(50))
CREATE TABLE RechnungTextVorlagen (ID_RgTextVorlagen INT IDENTITY PRIMARY KEY, dlTyp SMALLINT NOT NULL DEFAULT 0, dbStandard SMALLINT NOT NULL DEFAULT 0,
  dsTitel NVARCHAR(255) NOT NULL DEFAULT '', dsBetreff NVARCHAR(255) NOT NULL DEFAULT '', dsInhalt NVARCHAR(MAX) NOT NULL DEFAULT '')
INSERT INTO Personalie VALUES (1, 5, 1)
INSERT INTO Mandant_Zeit VALUES (1, 1, 1, 0), (2, 1, 2, -1)
INSERT INTO Zeitraum VALUES (1, '31.12.2021'), (2, '31.12.2020')
INSERT INTO tBank VALUES (1, '20000000'), (2, '10000000')
INSERT INTO Bankkonto (Bk_Id, Ba_Id, Bk_VorzugKz, diLastschrift) VALUES (1, 1, 0, 0), (2, 2, 0, -1), (3, 2, 0, 0)
INSERT INTO Person_Bankkonto VALUES (1, 5, 1, 1), (2, 5, 1, 2), (3, 5, 2, 3)
INSERT INTO tUserSettings VALUES (1, 'SyncErledigung', 1102, '20210701123000')
INSERT INTO Dokumentvorlagen VALUES (1, 1000013, 28, -1), (2, 1000013, 28, 0)
INSERT INTO tIADokvorlagen VALUES (11, 1, -1), (12, 1, 0), (13, 2, 0)
)";

TEST(MigrationStatements, RunAsComposed) {
  auto db = Database::open(":memory:");
  db->execute(kMigrationTables);
  // the accounts of a client in the order by period end, preference, direct debit, bank code
  EXPECT_EQ(
      query(*db, std::string(
                     "SELECT pbk.Zt_Id, pbk.Bk_Id, bk.Bk_VorzugKz, bk.diLastschrift, pl.Pl_Art ") +
                     "FROM Person_Bankkonto pbk INNER JOIN Bankkonto bk ON bk.Bk_Id = pbk.Bk_Id " +
                     "INNER JOIN tBank ON bk.Ba_Id = tBank.IdBank " +
                     "INNER JOIN Personalie pl ON pbk.Ps_Id = pl.Ps_Id " +
                     "INNER JOIN Mandant_Zeit mzt ON mzt.Pl_Id = pl.Pl_Id " +
                     "INNER JOIN Zeitraum zt ON mzt.Zt_Id = zt.Zt_Id " +
                     "WHERE pbk.Ps_Id = " + "5" + " AND pbk.Zt_Id = mzt.Zt_Id " +
                     "ORDER BY zt.Zt_Bis, bk.Bk_VorzugKz, bk.diLastschrift, tBank.dcBLZ"),
      (Rows{{"2", "3", "0", "0", "1"}, {"1", "2", "0", "-1", "1"}, {"1", "1", "0", "0", "1"}}));
  db->execute("INSERT INTO MandantZusatz(idMaZu, Ps_Id, dbHauptkanzlei) VALUES (1, 5, -1)");
  db->execute(
      "IF NOT EXISTS (SELECT IDUserSettings FROM tUserSettings WHERE dcSubKey = 'SyncErledigung' "
      "AND dlKey = 0)\r\n"
      "UPDATE tUserSettings SET dlKey = 0 WHERE dcSubKey = 'SyncErledigung' AND dlKey = 1102");
  db->execute(
      "UPDATE tUserSettings SET dmValue = '20210701 12:30:00' WHERE dcSubKey = 'SyncErledigung' "
      "AND dlKey = 0");
  EXPECT_EQ(query(*db, "SELECT dlKey, dmValue FROM tUserSettings"),
            (Rows{{"0", "20210701 12:30:00"}}));
  // only the rows of the original template are copied
  db->execute(
      "INSERT INTO tIADokvorlagen (fiIA, fiDokV, dbLicenceDefault) (SELECT fiIA, 7, "
      "dbLicenceDefault FROM tIADokvorlagen "
      "WHERE fiDokV = (SELECT TOP 1 DokV_Id FROM Dokumentvorlagen WHERE App_Id = 1000013 AND "
      "DokV_Key = 28 AND DokV_Original <> 0))");
  db->execute(
      "INSERT INTO tIADokvorlagen (fiIA, fiDokV, dbLicenceDefault) (SELECT fiIA, 7, "
      "dbLicenceDefault FROM tIADokvorlagen "
      "WHERE fiDokV = (SELECT TOP 1 DokV_Id FROM Dokumentvorlagen WHERE App_Id = 112 AND DokV_Key "
      "= 112001 AND DokV_Original <> 0))");
  EXPECT_EQ(
      query(*db,
            "SELECT fiIA, dbLicenceDefault FROM tIADokvorlagen WHERE fiDokV = 7 ORDER BY fiIA"),
      (Rows{{"11", "-1"}, {"12", "0"}}));
  db->execute(
      "INSERT Einstellungen (Ein_Id, Ein_Long, Ein_Double, Ein_Datum, Ein_Schluessel) "
      "VALUES(1, 0, 0, '01.07.2021', 'FLD-Jahresübergreifend')");
  EXPECT_EQ(query(*db,
                  "SELECT Ein_ID, Ein_Long, Ein_Datum FROM Einstellungen WHERE Ein_Schluessel = "
                  "'FLD-Jahresübergreifend'"),
            (Rows{{"1", "0", "2021-07-01 00:00:00"}}));
  const std::string content =
      "<BA>,\r\n\r\nanbei erhalten Sie die Rechnung Nr. <RN> vom <RD>.\r\nGO\r\n\r\nMit "
      "freundlichen Grüßen\r\n\r\n<KA>";
  db->execute(
      "INSERT INTO RechnungTextVorlagen (dlTyp, dbStandard, dsTitel, dsBetreff, dsInhalt) VALUES "
      "(2, -1, '<Standard>', "
      "'Rechnung Nr. <RN> vom <RD>', '" +
      content + "')");
  EXPECT_EQ(
      query(*db,
            "SELECT ID_RgTextVorlagen from RechnungTextVorlagen WHERE dltyp=2 and dbstandard = -1"),
      (Rows{{"1"}}));
  EXPECT_EQ(query(*db, "SELECT dsInhalt FROM RechnungTextVorlagen"), (Rows{{content}}));
}

}  // namespace
}  // namespace tsql::testing
