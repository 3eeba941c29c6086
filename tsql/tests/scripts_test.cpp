// Update scripts of the kind the database update runs: each family runs twice on the same
// database, and the second run changes nothing.
#include "dump.h"

namespace tsql::testing {
namespace {

// The host's metadata procedures and constraint function, as small stand-ins with the same
// parameters: they record what they are told.
const char* kHostSchema = R"(
CREATE TABLE tSysMeta (Id INT IDENTITY(1,1) PRIMARY KEY, Kind VARCHAR(10) NOT NULL, TableName NVARCHAR(128) NOT NULL,
                       ItemName NVARCHAR(128) NULL, Description NVARCHAR(255) NULL, ItemType INT NULL)
GO
CREATE PROCEDURE dbo.SYSp_MetaTable_Persist @TableName NVARCHAR(128), @TableDescription NVARCHAR(255) AS
BEGIN
  SET NOCOUNT ON
  IF EXISTS (SELECT * FROM tSysMeta WHERE Kind = 'T' AND TableName = @TableName)
    UPDATE tSysMeta SET Description = @TableDescription WHERE Kind = 'T' AND TableName = @TableName
  ELSE
    INSERT INTO tSysMeta (Kind, TableName, Description) VALUES ('T', @TableName, @TableDescription)
END
GO
CREATE PROCEDURE dbo.SYSp_MetaColumn_Persist @TableName NVARCHAR(128), @ColumnName NVARCHAR(128),
  @ColumnDescription NVARCHAR(255), @ColumnIDType INT = 0, @ColumnAnonymisieren BIT = 0 AS
BEGIN
  IF EXISTS (SELECT * FROM tSysMeta WHERE Kind = 'C' AND TableName = @TableName AND ItemName = @ColumnName)
    UPDATE tSysMeta SET Description = @ColumnDescription, ItemType = @ColumnIDType
     WHERE Kind = 'C' AND TableName = @TableName AND ItemName = @ColumnName
  ELSE
    INSERT INTO tSysMeta (Kind, TableName, ItemName, Description, ItemType)
    VALUES ('C', @TableName, @ColumnName, @ColumnDescription, @ColumnIDType)
END
GO
CREATE FUNCTION dbo.ConstraintExists (@Table NVARCHAR(128), @Constraint NVARCHAR(128)) RETURNS INT AS
BEGIN
  DECLARE @r INT = 0
  IF EXISTS (SELECT * FROM sysobjects WHERE name = @Constraint AND parent_obj = OBJECT_ID(@Table)) SET @r = 1
  RETURN @r
END
GO
CREATE TABLE Land (La_Id INT NOT NULL PRIMARY KEY, La_Kurz NVARCHAR(4), La_Name NVARCHAR(50), dcISO2 VARCHAR(2))
CREATE TABLE tLandDetails (Id INT IDENTITY(1,1) PRIMARY KEY, flLand INT NOT NULL REFERENCES Land(La_Id),
                           ddGueltigAb DATETIME NOT NULL, dlLaendergruppe INT NULL, dwStandardsteuersatz DECIMAL(9,2) NULL)
CREATE TABLE Buchungssatz (Bus_Id INT IDENTITY(1,1) PRIMARY KEY, Bus_Text NVARCHAR(50) NULL)
CREATE TABLE eNachricht (Id INT IDENTITY(1,1) PRIMARY KEY, Betreff NVARCHAR(80) NULL)
INSERT INTO Land VALUES (1, 'D', 'Deutschland', 'DE'), (2, 'IRL', 'Irland', 'IE'), (3, 'A', 'Österreich', 'AT')
INSERT INTO tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz) VALUES
  (1, '01.01.2007', 1, 19), (1, '01.07.2020', 1, 16), (1, '01.01.2021', 1, 19), (2, '01.01.2012', 1, 23), (3, '01.01.2016', 1, 20)
INSERT INTO Buchungssatz (Bus_Text) VALUES ('eins'), ('zwei')
INSERT INTO eNachricht (Betreff) VALUES ('Bescheid')
)";

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::open(":memory:");
    db->execute(kHostSchema);
  }
  void twice(const std::string& script) { expectSecondRunChangesNothing(*db, script); }
  std::shared_ptr<Database> db;
};

TEST_F(ScriptTest, CreateTableWhenMissingWithMetadataAndIndex) {
  twice(R"(
IF NOT EXISTS (SELECT * FROM sys.tables WHERE name = 'eBescheidDaten')
BEGIN
  CREATE TABLE dbo.eBescheidDaten (
    Id INT IDENTITY(1,1) NOT NULL, PostbuchId INT NULL, PortalMsgGuid VARCHAR(40) NOT NULL, MeldungsId VARCHAR(40) NOT NULL,
    Vorgang NVARCHAR(50) NOT NULL DEFAULT '01', Bescheiddatum DATETIME NOT NULL, PdfBlob VARBINARY(MAX) NULL,
    CONSTRAINT PK_eBescheidDaten PRIMARY KEY CLUSTERED (Id))
  EXEC dbo.SYSp_MetaTable_Persist @TableName = 'eBescheidDaten', @TableDescription = 'v21.02 - Bescheid-Daten'
  EXEC dbo.SYSp_MetaColumn_Persist 'eBescheidDaten', 'Id', 'Primärschlüssel, Eindeutige Id', 4
  EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eBescheidDaten', @ColumnName = 'PdfBlob', @ColumnDescription = 'Pdf-Datei'
END
IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = 'UD_NCI_MeldungsId_Vorgang' AND object_id = OBJECT_ID('dbo.eBescheidDaten'))
  CREATE NONCLUSTERED INDEX UD_NCI_MeldungsId_Vorgang ON dbo.eBescheidDaten (Vorgang, MeldungsId) INCLUDE (PostbuchId, Bescheiddatum, PdfBlob)
)");
  EXPECT_EQ(query(*db,
                  "SELECT Kind, ItemName, Description, ItemType FROM tSysMeta WHERE TableName = "
                  "'eBescheidDaten' ORDER BY Id"),
            (Rows{{"T", "NULL", "v21.02 - Bescheid-Daten", "NULL"},
                  {"C", "Id", "Primärschlüssel, Eindeutige Id", "4"},
                  {"C", "PdfBlob", "Pdf-Datei", "0"}}));
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM sys.indexes WHERE name = 'UD_NCI_MeldungsId_Vorgang'"),
            (Rows{{"1"}}));
}

TEST_F(ScriptTest, AddColumnsWhenMissing) {
  twice(R"(
IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'LetzteAenderungAm' AND id = OBJECT_ID('eNachricht'))
  ALTER TABLE dbo.eNachricht ADD LetzteAenderungAm DATETIME NOT NULL DEFAULT GETDATE()
IF COL_LENGTH('eNachricht', 'LetzteAenderungVon') IS NULL
  ALTER TABLE eNachricht ADD LetzteAenderungVon INT NULL
IF NOT EXISTS (SELECT * FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'eNachricht' AND COLUMN_NAME = 'SyncVersion')
  ALTER TABLE eNachricht ADD SyncVersion SMALLINT NOT NULL DEFAULT 0, ErinnerungAm DATETIME NULL
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eNachricht', @ColumnName = 'LetzteAenderungAm', @ColumnDescription = 'Letzte Aenderung Am', @ColumnIDType = 0, @ColumnAnonymisieren = 0;
)");
  auto rows = query(*db,
                    "SELECT Id, Betreff, LetzteAenderungVon, SyncVersion, ErinnerungAm, "
                    "LEN(CONVERT(VARCHAR(19), LetzteAenderungAm, 120)) FROM eNachricht");
  EXPECT_EQ(rows, (Rows{{"1", "Bescheid", "NULL", "0", "NULL", "19"}}));
}

TEST_F(ScriptTest, ForeignKeysAndDefaultConstraintsByName) {
  twice(R"(
IF NOT EXISTS (SELECT * FROM sys.tables WHERE name = 'REt_MossSteuersaetze')
  CREATE TABLE REt_MossSteuersaetze (
    REt_MossSteuersaetze_Id INT IDENTITY(1,1) NOT NULL, La_Id INT NOT NULL, Steuersatz DECIMAL(9,2) NOT NULL,
    GueltigAb DATETIME NOT NULL, GueltigBis DATETIME NULL, RowVersion TIMESTAMP NOT NULL,
    CONSTRAINT PK_REt_MossSteuersaetze_Id PRIMARY KEY CLUSTERED (REt_MossSteuersaetze_Id ASC))
IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = 'IDX_UNIQUE_REt_MossSteuersaetze_La_ID_GueltigAb_Steuersatz')
  CREATE UNIQUE NONCLUSTERED INDEX IDX_UNIQUE_REt_MossSteuersaetze_La_ID_GueltigAb_Steuersatz ON REt_MossSteuersaetze (La_Id, GueltigAb, Steuersatz)
IF NOT EXISTS (SELECT * FROM sys.foreign_keys WHERE name = 'REt_MossSteuersaetze_Land_La_Id_La_Id')
  ALTER TABLE REt_MossSteuersaetze ADD CONSTRAINT REt_MossSteuersaetze_Land_La_Id_La_Id FOREIGN KEY (La_Id) REFERENCES Land (La_Id) ON DELETE CASCADE
INSERT INTO REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb)
  SELECT ld.flLand, ISNULL(ld.dwStandardsteuersatz, 0), ld.ddGueltigAb FROM tLandDetails ld INNER JOIN Land l ON l.La_Id = ld.flLand
   WHERE ISNULL(ld.dwStandardsteuersatz, 0) > 0
     AND NOT EXISTS (SELECT * FROM REt_MossSteuersaetze r WHERE r.La_Id = ld.flLand AND r.Steuersatz = ld.dwStandardsteuersatz AND r.GueltigAb = ld.ddGueltigAb)
IF COL_LENGTH('Buchungssatz', 'flOssStSatzId_Soll') IS NULL
  ALTER TABLE Buchungssatz ADD flOssStSatzId_Soll INT NULL CONSTRAINT DF_Buchungssatz_flOssStSatzId_Soll DEFAULT 0
IF dbo.ConstraintExists('Buchungssatz', 'DF_Buchungssatz_flOssStSatzId_Soll') <> 0
  ALTER TABLE Buchungssatz DROP CONSTRAINT DF_Buchungssatz_flOssStSatzId_Soll
IF NOT EXISTS (SELECT * FROM sys.foreign_keys WHERE name = 'UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_Soll')
  ALTER TABLE Buchungssatz WITH CHECK ADD CONSTRAINT UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_Soll
    FOREIGN KEY (flOssStSatzId_Soll) REFERENCES REt_MossSteuersaetze (REt_MossSteuersaetze_ID)
)");
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM REt_MossSteuersaetze"), (Rows{{"5"}}));
  EXPECT_EQ(query(*db, "SELECT flOssStSatzId_Soll FROM Buchungssatz"), (Rows{{"NULL"}, {"NULL"}}));
  EXPECT_EQ(
      query(*db,
            "SELECT dbo.ConstraintExists('Buchungssatz', 'DF_Buchungssatz_flOssStSatzId_Soll'), "
            "dbo.ConstraintExists('Buchungssatz', "
            "'UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_Soll')"),
      (Rows{{"0", "1"}}));
  EXPECT_EQ(errorOf(*db, "UPDATE Buchungssatz SET flOssStSatzId_Soll = 999").number(), 547);
  db->execute(
      "DELETE FROM tLandDetails WHERE flLand = 3; DELETE FROM Land WHERE La_Id = 3");  // the
                                                                                       // cascade
                                                                                       // reaches
                                                                                       // the rates
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM REt_MossSteuersaetze WHERE La_Id = 3"), (Rows{{"0"}}));
}

TEST_F(ScriptTest, ProcedureWithOutputParameterAndTryCatch) {
  const char* create = R"(
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'REp_LandText' AND type IN ('P', 'PC'))
  DROP PROCEDURE dbo.REp_LandText
GO
CREATE PROCEDURE dbo.REp_LandText (@La_Kurz NVARCHAR(4), @GueltigAb DATETIME, @Delete SMALLINT = 0, @ErrorMsg NVARCHAR(255) OUTPUT)
AS
BEGIN
  DECLARE @La_Id INT
  SET @La_Id = NULL
  BEGIN TRY
    SELECT @La_Id = La_Id FROM Land WHERE La_Kurz = @La_Kurz
  END TRY
  BEGIN CATCH
    SET @ErrorMsg = 'Beim Ermitteln des Landes ist der Fehler mit der Nummer  ' + CAST(ERROR_NUMBER() AS VARCHAR) + 'aufgetreten.'
    RETURN
  END CATCH
  IF @La_Id IS NULL
  BEGIN
    SET @ErrorMsg = 'Für das Land "' + @La_Kurz + '" konnte kein Eintrag in der Tabelle "Land" gefunden werden.'
    RETURN
  END
  SET @ErrorMsg = 'Gefunden (' + @La_Kurz + ', ' + CONVERT(VARCHAR(10), @GueltigAb, 104) + ').'
END
)";
  twice(create);
  auto r = db->execute(R"(
DECLARE @msg NVARCHAR(255)
EXEC dbo.REp_LandText @La_Kurz = 'IRL', @GueltigAb = '01.07.2021', @ErrorMsg = @msg OUTPUT
SELECT @msg
EXEC dbo.REp_LandText 'XX', '01.07.2021', 0, @msg OUTPUT
SELECT @msg
)");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(cells(r[0]), (Rows{{"Gefunden (IRL, 01.07.2021)."}}));
  EXPECT_EQ(
      cells(r[1]),
      (Rows{{"Für das Land \"XX\" konnte kein Eintrag in der Tabelle \"Land\" gefunden werden."}}));
  EXPECT_EQ(errorOf(*db, "EXEC dbo.REp_LandText 'IRL'").number(), 201);
  EXPECT_EQ(errorOf(*db, "EXEC dbo.Missing").number(), 2812);
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM sys.procedures WHERE name = 'REp_LandText'"),
            (Rows{{"1"}}));
}

TEST_F(ScriptTest, DataScriptsUpdateThroughJoinsAndDeleteDuplicates) {
  db->execute(
      "CREATE TABLE AuftragTeilText (Txt_Id INT IDENTITY PRIMARY KEY, flAuftrag INT, dlAufTextTyp "
      "INT, Txt_Text NVARCHAR(100))"
      "INSERT INTO AuftragTeilText (flAuftrag, dlAufTextTyp, Txt_Text) VALUES (1, 3, 'a'), (1, 3, "
      "'A'), (1, 3, ''), (2, 3, 'a'), (1, 2, 'a')");
  twice(R"(
DELETE FROM dbo.AuftragTeilText WHERE dlAufTextTyp = 3 AND Txt_Text = ''
DELETE t1 FROM dbo.AuftragTeilText t1 WHERE t1.dlAufTextTyp = 3 AND EXISTS (SELECT * FROM dbo.AuftragTeilText t2
  WHERE t2.Txt_Text = t1.Txt_Text AND t2.flAuftrag = t1.flAuftrag AND t2.dlAufTextTyp = t1.dlAufTextTyp AND t2.Txt_Id < t1.Txt_Id)
UPDATE l SET La_Name = l.La_Name + ' (EU)' FROM Land l INNER JOIN tLandDetails d ON d.flLand = l.La_Id
 WHERE d.dwStandardsteuersatz = 20 AND l.La_Name NOT LIKE '%(EU)'
)");
  EXPECT_EQ(query(*db, "SELECT Txt_Id FROM AuftragTeilText ORDER BY Txt_Id"),
            (Rows{{"1"}, {"4"}, {"5"}}));
  EXPECT_EQ(query(*db, "SELECT La_Name FROM Land WHERE La_Id = 3"), (Rows{{"Österreich (EU)"}}));
}

}  // namespace
}  // namespace tsql::testing
