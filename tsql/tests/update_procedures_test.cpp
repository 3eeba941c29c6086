// The stored procedures that the release's update scripts create, written as the scripts write
// them: a rate persisted by country code with an OUTPUT message for every outcome, and a
// booking's receipt link that calls another procedure with named arguments.
#include "dump.h"

namespace tsql::testing {
namespace {

const char* kRateSchema = R"(
CREATE TABLE Land (La_Id INT NOT NULL PRIMARY KEY, La_Kurz NVARCHAR(4), La_Name NVARCHAR(50), dcISO2 VARCHAR(2))
CREATE TABLE REt_MossSteuersaetze (REt_MossSteuersaetze_Id INT IDENTITY(1,1) NOT NULL, La_Id INT NOT NULL, Steuersatz DECIMAL(9,2) NOT NULL,
  GueltigAb DATETIME NOT NULL, GueltigBis DATETIME NULL, RowVersion TIMESTAMP NOT NULL,
  CONSTRAINT PK_REt_MossSteuersaetze_Id PRIMARY KEY CLUSTERED (REt_MossSteuersaetze_Id ASC))
CREATE UNIQUE NONCLUSTERED INDEX IDX_UNIQUE_REt_MossSteuersaetze_La_ID_GueltigAb_Steuersatz ON REt_MossSteuersaetze (La_Id, GueltigAb, Steuersatz)
INSERT INTO Land VALUES (1, 'D', 'Deutschland', 'DE'), (2, 'B', 'Belgien', 'BE'), (3, 'F', 'Frankreich', 'FR')
)";

const char* kPersist = R"(
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'REp_MossSteuersaetzePersist' AND type IN ('P', 'PC'))
  DROP PROCEDURE dbo.REp_MossSteuersaetzePersist
GO
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
CREATE PROCEDURE [dbo].[REp_MossSteuersaetzePersist]
  @La_Kurz NVARCHAR(4), @Steuersatz DECIMAL(9,2), @GueltigAb DATETIME, @GueltigBis DATETIME, @Delete SMALLINT,
  @ErrorMsg NVARCHAR(255) OUTPUT
AS
BEGIN
  SET NOCOUNT ON;
  DECLARE @La_Id INT, @Id INT, @Error INT, @Text NVARCHAR(100)
  SET @ErrorMsg = ''
  SELECT @La_Id = La_Id FROM dbo.Land WHERE La_Kurz = @La_Kurz
  SET @Error = @@ERROR
  IF @Error <> 0
  BEGIN
    SET @ErrorMsg = 'Beim Ermitteln des Landes ist der Fehler mit der Nummer  ' + CAST(@Error AS NVARCHAR(10)) + 'aufgetreten.'
    RETURN
  END
  IF @La_Id IS NULL
  BEGIN
    SET @ErrorMsg = 'Für das Land "' + @La_Kurz + '" konnte kein Eintrag in der Tabelle "Land" gefunden werden.'
    RETURN
  END
  SET @Text = @La_Kurz + ', ' + CAST(@Steuersatz AS NVARCHAR(20)) + ', ' + CONVERT(NVARCHAR(10), @GueltigAb, 104)
  SELECT @Id = REt_MossSteuersaetze_Id FROM dbo.REt_MossSteuersaetze
   WHERE La_Id = @La_Id AND Steuersatz = @Steuersatz AND GueltigAb = @GueltigAb
  IF @Id IS NOT NULL AND @Delete = 1
  BEGIN
    BEGIN TRY
      DELETE FROM dbo.REt_MossSteuersaetze WHERE REt_MossSteuersaetze_Id = @Id
      SET @ErrorMsg = 'Der Steuersatz wurde erfolgreich gelöscht (' + @Text + ').'
    END TRY
    BEGIN CATCH
      SET @ErrorMsg = 'Beim Löschen des Steuersatzes (' + @Text + ') ist der Fehler mit der Nummer  ' + CAST(ERROR_NUMBER() AS NVARCHAR(10)) + ' aufgetreten.'
    END CATCH
  END
  ELSE IF @Id IS NOT NULL
  BEGIN
    BEGIN TRY
      UPDATE dbo.REt_MossSteuersaetze SET GueltigBis = @GueltigBis, Steuersatz = @Steuersatz WHERE REt_MossSteuersaetze_Id = @Id
      SET @ErrorMsg = 'Der Steuersatz wurde erfolgreich geändert (' + @Text + ').'
    END TRY
    BEGIN CATCH
      SET @ErrorMsg = 'Beim Ändern des Steuersatzes (' + @Text + ') ist der Fehler mit der Nummer  ' + CAST(ERROR_NUMBER() AS NVARCHAR(10)) + ' aufgetreten.'
    END CATCH
  END
  ELSE IF @Delete = 1
    SET @ErrorMsg = 'Beim Einfügen eines Steuersatzes muss der Parameter @Delete ungleich 1 sein. (' + @Text + ') Der Steuersatz wird nicht eingefügt.'
  ELSE
  BEGIN
    BEGIN TRY
      INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis) VALUES (@La_Id, @Steuersatz, @GueltigAb, @GueltigBis)
      SET @ErrorMsg = 'Der Steuersatz wurde erfolgreich eingefügt (' + @Text + ').'
    END TRY
    BEGIN CATCH
      SET @ErrorMsg = 'Beim Einfügen des Steuersatzes (' + @Text + ') ist der Fehler mit der Nummer  ' + CAST(ERROR_NUMBER() AS NVARCHAR(10)) + ' aufgetreten.'
    END CATCH
  END
END
)";

TEST(UpdateProcedures, RatePersistedByCountryCodeReportsEveryOutcome) {
  auto db = Database::open(":memory:");
  std::vector<std::string> messages;
  db->setMessageHandler([&](const std::string& m) { messages.push_back(m); });
  db->execute(kRateSchema);
  expectSecondRunChangesNothing(*db, kPersist);  // dropped and made again: the same procedure
  // the calls of the script: the country found by its ISO code and passed by its short name
  db->execute(R"(
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'REp_MossSteuersaetzePersist' AND type IN ('P', 'PC'))
BEGIN
  DECLARE @msg NVARCHAR(255), @kurz NVARCHAR(4)
  SELECT @kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'FR'
  EXEC dbo.REp_MossSteuersaetzePersist @kurz, 2.1, '01.07.2021', NULL, 0, @msg OUTPUT
  PRINT @msg
  EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz = @kurz, @Steuersatz = 5.5, @GueltigAb = '01.07.2021', @GueltigBis = NULL,
       @Delete = 0, @ErrorMsg = @msg OUTPUT
  PRINT @msg
  EXEC dbo.REp_MossSteuersaetzePersist @kurz, 5.5, '01.07.2021', '31.12.2021', 0, @msg OUTPUT
  PRINT @msg
  EXEC dbo.REp_MossSteuersaetzePersist @kurz, 2.1, '01.07.2021', NULL, 1, @msg OUTPUT
  PRINT @msg
  EXEC dbo.REp_MossSteuersaetzePersist @kurz, 13, '01.07.2021', NULL, 1, @msg OUTPUT
  PRINT @msg
  EXEC dbo.REp_MossSteuersaetzePersist 'XX', 13, '01.07.2021', NULL, 0, @msg OUTPUT
  PRINT @msg
END
)");
  EXPECT_EQ(
      messages,
      (std::vector<std::string>{
          "Der Steuersatz wurde erfolgreich eingefügt (F, 2.10, 01.07.2021).",
          "Der Steuersatz wurde erfolgreich eingefügt (F, 5.50, 01.07.2021).",
          "Der Steuersatz wurde erfolgreich geändert (F, 5.50, 01.07.2021).",
          "Der Steuersatz wurde erfolgreich gelöscht (F, 2.10, 01.07.2021).",
          "Beim Einfügen eines Steuersatzes muss der Parameter @Delete ungleich 1 sein. (F, 13.00, "
          "01.07.2021) "
          "Der Steuersatz wird nicht eingefügt.",
          "Für das Land \"XX\" konnte kein Eintrag in der Tabelle \"Land\" gefunden werden."}));
  EXPECT_EQ(query(*db,
                  "SELECT La_Id, Steuersatz, CONVERT(VARCHAR(10), GueltigAb, 104), "
                  "CONVERT(VARCHAR(10), GueltigBis, 104) "
                  "FROM REt_MossSteuersaetze"),
            (Rows{{"3", "5.5", "01.07.2021", "31.12.2021"}}));
  // a failure inside the procedure reaches its CATCH block and the message
  db->execute(
      "CREATE TABLE Sperre (Id INT NOT NULL PRIMARY KEY, Satz INT NOT NULL REFERENCES "
      "REt_MossSteuersaetze (REt_MossSteuersaetze_Id))\n"
      "INSERT INTO Sperre SELECT 1, REt_MossSteuersaetze_Id FROM REt_MossSteuersaetze");
  EXPECT_EQ(query(*db,
                  "DECLARE @msg NVARCHAR(255)\n"
                  "EXEC dbo.REp_MossSteuersaetzePersist 'F', 5.5, '01.07.2021', NULL, 1, @msg "
                  "OUTPUT\nSELECT @msg"),
            (Rows{{"Beim Löschen des Steuersatzes (F, 5.50, 01.07.2021) ist der Fehler mit der "
                   "Nummer  547 aufgetreten."}}));
}

const char* kBookingSchema = R"(
CREATE TABLE tBuchBelegDokument (Id INT IDENTITY PRIMARY KEY, Ps_Id INT, WJ_Id INT, Bus_Id INT, archivNumber NVARCHAR(255),
  Buchungsmonat INT, dokVerweisArt INT, dokPfadName NVARCHAR(255))
CREATE TABLE Buchungssatz (Bus_Id INT PRIMARY KEY, WJ_Id INT, Bus_Monat INT, DokVerweis BIT NOT NULL DEFAULT 0)
CREATE TABLE Person_Wirtschaftsjahr (WJ_Id INT PRIMARY KEY, Ps_Id INT)
CREATE TABLE ZEB_RecordEntry (Id INT IDENTITY PRIMARY KEY, documentKey NVARCHAR(300), buSatzId INT, accYearId INT)
CREATE TABLE Wirtschaftsgut (Wg_Id INT PRIMARY KEY, DokVerweis BIT NOT NULL DEFAULT 0)
CREATE TABLE Bewegung_Wirtschaftsgut (Bw_Id INT PRIMARY KEY, Wg_Id INT)
CREATE TABLE Bu_BewWigut (Id INT PRIMARY KEY, Bw_Id INT, Bu_Id INT)
CREATE TABLE Buchung (Bu_Id INT PRIMARY KEY, Bus_Id INT)
CREATE TABLE Archivbuch (Id INT IDENTITY PRIMARY KEY, Schluessel NVARCHAR(300), Alt NVARCHAR(300), Betrag MONEY, Eintrag INT)
INSERT INTO Buchungssatz (Bus_Id, WJ_Id, Bus_Monat) VALUES (10, 3, 7), (11, 3, 8)
INSERT INTO Person_Wirtschaftsjahr VALUES (3, 42)
INSERT INTO Wirtschaftsgut (Wg_Id) VALUES (1), (2), (3)
INSERT INTO Bewegung_Wirtschaftsgut VALUES (1, 1), (2, 2), (3, 3)
INSERT INTO Bu_BewWigut VALUES (1, 1, 100), (2, 2, 101), (3, 3, 102)
INSERT INTO Buchung VALUES (100, 10), (101, 10), (102, 11)
INSERT INTO tBuchBelegDokument (Ps_Id, WJ_Id, Bus_Id, archivNumber, Buchungsmonat, dokVerweisArt, dokPfadName)
VALUES (42, 3, 10, 'ALT-1', 7, 6, ''), (42, 3, 10, 'x', 7, 2, 'p'), (42, 3, 11, 'y', 8, 3, 'q')
GO
CREATE PROCEDURE dbo.ZEB_Archivebuch_Update @key NVARCHAR(255), @oldkey NVARCHAR(255), @total MONEY, @entryId INT AS
  INSERT INTO Archivbuch (Schluessel, Alt, Betrag, Eintrag) VALUES (@key, @oldkey, @total, @entryId)
GO
IF EXISTS (SELECT * FROM sys.objects WHERE object_id = OBJECT_ID(N'[dbo].[RE_RecordLinkUpdate]') AND type in (N'P', N'PC'))
DROP PROCEDURE [dbo].[RE_RecordLinkUpdate]
GO
CREATE PROCEDURE [dbo].[RE_RecordLinkUpdate]
  @accountId INT, @total MONEY = 0, @documentKey NVARCHAR(255), @archiveKey NVARCHAR(255), @isNewArchiveBookItem BIT = 0, @isExtern BIT = 0
AS
BEGIN
  SET NOCOUNT ON
  DECLARE @prefix NVARCHAR(3), @oldKey NVARCHAR(255), @receiptId NVARCHAR(255), @wjId INT, @month INT, @psId INT
  SET @prefix = CASE WHEN @isExtern = 1 THEN 'Dw:' ELSE 'UA:' END
  IF ISNULL(@archiveKey, '') <> '' SET @archiveKey = @prefix + @archiveKey
  IF @isNewArchiveBookItem = 1
    DELETE FROM tBuchBelegDokument WHERE Bus_Id = @accountId AND dokVerweisArt = 6
  DELETE FROM tBuchBelegDokument WHERE Bus_Id = @accountId AND dokVerweisArt IN (2, 3, 5)
  SELECT @oldKey = archivNumber, @receiptId = dokPfadName FROM tBuchBelegDokument WHERE Bus_Id = @accountId AND dokVerweisArt = 6
  IF ISNULL(@archiveKey, '') = '' SET @archiveKey = @oldKey
  IF ISNULL(@receiptId, '') = '' SET @receiptId = 'BDV-Dokument'
  DELETE FROM tBuchBelegDokument WHERE Bus_Id = @accountId AND dokVerweisArt = 6
  SELECT @wjId = WJ_Id, @month = Bus_Monat FROM Buchungssatz WHERE Bus_Id = @accountId
  IF @@ROWCOUNT = 0 RETURN
  SELECT @psId = Ps_Id FROM Person_Wirtschaftsjahr WHERE WJ_Id = @wjId
  INSERT INTO tBuchBelegDokument (Ps_Id, WJ_Id, Bus_Id, archivNumber, Buchungsmonat, dokVerweisArt, dokPfadName)
  VALUES (@psId, @wjId, @accountId, @archiveKey, @month, 6, @receiptId)
  IF ISNULL(@documentKey, '') <> '' AND NOT EXISTS (SELECT * FROM ZEB_RecordEntry WHERE buSatzId = @accountId)
    INSERT INTO ZEB_RecordEntry (documentKey, buSatzId, accYearId) VALUES (@prefix + @documentKey, @accountId, @wjId)
  UPDATE Buchungssatz SET DokVerweis = 1 WHERE Bus_Id = @accountId
  UPDATE wg SET DokVerweis = 1
    FROM Wirtschaftsgut wg INNER JOIN Bewegung_Wirtschaftsgut bw ON bw.Wg_Id = wg.Wg_Id
    INNER JOIN Bu_BewWigut bbw ON bbw.Bw_Id = bw.Bw_Id INNER JOIN Buchung b ON b.Bu_Id = bbw.Bu_Id
   WHERE b.Bus_Id = @accountId
  EXEC dbo.ZEB_Archivebuch_Update @key = @archiveKey, @oldkey = @oldKey, @total = @total, @entryId = @accountId
END
)";

TEST(UpdateProcedures, ReceiptLinkOfABookingReplacesItsLinksAndCallsTheArchiveBook) {
  auto db = Database::open(":memory:");
  db->execute(kBookingSchema);
  db->execute(R"(
EXEC dbo.RE_RecordLinkUpdate @accountId = 10, @total = 12.5, @documentKey = 'DOK', @archiveKey = 'NEU'
EXEC dbo.RE_RecordLinkUpdate 10, DEFAULT, 'ANDERS', '', 0, 1
EXEC dbo.RE_RecordLinkUpdate 99, 1, 'x', 'y'
)");
  // the second call keeps the key of the first (an empty key takes the old one) and its receipt id
  EXPECT_EQ(query(*db,
                  "SELECT Bus_Id, archivNumber, Buchungsmonat, dokVerweisArt, dokPfadName FROM "
                  "tBuchBelegDokument ORDER BY Id"),
            (Rows{{"11", "y", "8", "3", "q"}, {"10", "UA:NEU", "7", "6", "BDV-Dokument"}}));
  EXPECT_EQ(query(*db, "SELECT documentKey, buSatzId, accYearId FROM ZEB_RecordEntry"),
            (Rows{{"UA:DOK", "10", "3"}}));
  EXPECT_EQ(query(*db, "SELECT Wg_Id FROM Wirtschaftsgut WHERE DokVerweis = 1 ORDER BY Wg_Id"),
            (Rows{{"1"}, {"2"}}));
  EXPECT_EQ(query(*db, "SELECT Bus_Id FROM Buchungssatz WHERE DokVerweis = 1"), (Rows{{"10"}}));
  // a booking that does not exist ends the procedure before the archive book is called
  EXPECT_EQ(query(*db, "SELECT Schluessel, Alt, Betrag, Eintrag FROM Archivbuch ORDER BY Id"),
            (Rows{{"UA:NEU", "ALT-1", "12.5", "10"}, {"UA:NEU", "UA:NEU", "0", "10"}}));
}

}  // namespace
}  // namespace tsql::testing
