-- Release 21.02, build 2
-- The receipt link of a booking: its archive receipt replaced, its record entry, the document
-- marks of the booking and its assets, and the archive book.

IF EXISTS (SELECT * FROM sysobjects WHERE name = 'RE_RecordLinkUpdate' AND type IN ('P', 'PC'))
  DROP PROCEDURE dbo.RE_RecordLinkUpdate
GO

CREATE PROCEDURE dbo.RE_RecordLinkUpdate
  @accountId INT,
  @total MONEY = 0,
  @documentKey NVARCHAR(255),
  @archiveKey NVARCHAR(255),
  @isNewArchiveBookItem BIT = 0,
  @isExtern BIT = 0
AS
BEGIN
  SET NOCOUNT ON

  DECLARE @prefix NVARCHAR(3)
  DECLARE @oldKey NVARCHAR(255)
  DECLARE @receiptId NVARCHAR(255)
  DECLARE @wjId INT
  DECLARE @month INT
  DECLARE @psId INT

  SET @prefix = 'UA:'
  IF @isExtern = 1
    SET @prefix = 'Dw:'
  IF ISNULL(@archiveKey, '') <> ''
    SET @archiveKey = @prefix + @archiveKey

  IF @isNewArchiveBookItem = 1
    DELETE FROM dbo.tBuchBelegDokument WHERE Bus_Id = @accountId AND dokVerweisArt = 6

  DELETE FROM dbo.tBuchBelegDokument WHERE Bus_Id = @accountId AND dokVerweisArt IN (2, 3, 5)

  SELECT @oldKey = archivNumber, @receiptId = dokPfadName
    FROM dbo.tBuchBelegDokument
   WHERE Bus_Id = @accountId AND dokVerweisArt = 6
  IF ISNULL(@archiveKey, '') = ''
    SET @archiveKey = @oldKey
  IF ISNULL(@receiptId, '') = ''
    SET @receiptId = 'BDV-Dokument'

  DELETE FROM dbo.tBuchBelegDokument WHERE Bus_Id = @accountId AND dokVerweisArt = 6

  SELECT @wjId = WJ_Id, @month = Bus_Monat FROM dbo.Buchungssatz WHERE Bus_Id = @accountId
  IF @wjId IS NULL
    RETURN

  SELECT @psId = Ps_Id FROM dbo.Person_Wirtschaftsjahr WHERE WJ_Id = @wjId

  INSERT INTO dbo.tBuchBelegDokument (Ps_Id, WJ_Id, Bus_Id, archivNumber, Buchungsmonat, dokVerweisArt, dokPfadName)
    VALUES (@psId, @wjId, @accountId, @archiveKey, @month, 6, @receiptId)

  IF ISNULL(@documentKey, '') <> '' AND NOT EXISTS (SELECT * FROM dbo.ZEB_RecordEntry WHERE buSatzId = @accountId)
    INSERT INTO dbo.ZEB_RecordEntry (documentKey, buSatzId, accYearId)
      VALUES (@prefix + @documentKey, @accountId, @wjId)

  UPDATE dbo.Buchungssatz SET DokVerweis = 1 WHERE Bus_Id = @accountId

  UPDATE wg SET DokVerweis = 1
    FROM dbo.Wirtschaftsgut wg
   INNER JOIN dbo.Bewegung_Wirtschaftsgut bw ON bw.WG_Id = wg.WG_Id
   INNER JOIN dbo.Bu_BewWigut bbw ON bbw.BW_Id = bw.BW_Id
   INNER JOIN dbo.Buchung bu ON bu.Bu_Id = bbw.Bu_Id
   WHERE bu.Bus_Id = @accountId

  EXEC dbo.ZEB_Archivebuch_Update @key = @archiveKey, @oldkey = @oldKey, @total = @total, @entryId = @accountId
END
GO
