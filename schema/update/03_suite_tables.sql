-- The tables of the suite that the release 21.2 update reads and writes, as they stand at
-- version 21.01 (before the update). Columns that the update adds are not here.

-- Clients, their periods and bank accounts.
CREATE TABLE dbo.Person_v4 (
  Ps_Id INT NOT NULL,
  Ps_Nr INT NOT NULL,
  Ps_KurzName NVARCHAR(50) NOT NULL DEFAULT '',
  Ps_Name NVARCHAR(100) NULL,
  CONSTRAINT PK_Person_v4 PRIMARY KEY (Ps_Id)
)
GO
-- Pl_Art: 0 private person, 1 sole trader, 2 company, 4 association.
CREATE TABLE dbo.Personalie (
  Pl_Id INT NOT NULL,
  Ps_Id INT NOT NULL,
  Pl_Art SMALLINT NOT NULL DEFAULT 0,
  CONSTRAINT PK_Personalie PRIMARY KEY (Pl_Id),
  CONSTRAINT FK_Personalie_Person_v4 FOREIGN KEY (Ps_Id) REFERENCES dbo.Person_v4 (Ps_Id)
)
GO
CREATE TABLE dbo.Zeitraum (
  Zt_Id INT NOT NULL,
  Zt_Von DATETIME NOT NULL,
  Zt_Bis DATETIME NOT NULL,
  CONSTRAINT PK_Zeitraum PRIMARY KEY (Zt_Id)
)
GO
CREATE TABLE dbo.Mandant_Zeit (
  Mzt_Id INT NOT NULL,
  Pl_Id INT NOT NULL,
  Zt_Id INT NOT NULL,
  dbCurrentYear SMALLINT NOT NULL DEFAULT 0,
  CONSTRAINT PK_Mandant_Zeit PRIMARY KEY (Mzt_Id),
  CONSTRAINT FK_Mandant_Zeit_Personalie FOREIGN KEY (Pl_Id) REFERENCES dbo.Personalie (Pl_Id),
  CONSTRAINT FK_Mandant_Zeit_Zeitraum FOREIGN KEY (Zt_Id) REFERENCES dbo.Zeitraum (Zt_Id)
)
GO
CREATE TABLE dbo.tBank (
  IdBank INT NOT NULL,
  dcBLZ NVARCHAR(8) NOT NULL,
  dcName NVARCHAR(100) NOT NULL DEFAULT '',
  CONSTRAINT PK_tBank PRIMARY KEY (IdBank)
)
GO
CREATE TABLE dbo.Bankkonto (
  Bk_Id INT NOT NULL,
  Ba_Id INT NOT NULL,
  Bk_IBAN NVARCHAR(34) NOT NULL DEFAULT '',
  Bk_VorzugKz SMALLINT NOT NULL DEFAULT 0,
  diLastschrift SMALLINT NOT NULL DEFAULT 0,
  CONSTRAINT PK_Bankkonto PRIMARY KEY (Bk_Id),
  CONSTRAINT FK_Bankkonto_tBank FOREIGN KEY (Ba_Id) REFERENCES dbo.tBank (IdBank)
)
GO
CREATE TABLE dbo.Person_Bankkonto (
  Pbk_Id INT NOT NULL,
  Ps_Id INT NOT NULL,
  Bk_Id INT NOT NULL,
  Zt_Id INT NOT NULL,
  CONSTRAINT PK_Person_Bankkonto PRIMARY KEY (Pbk_Id),
  CONSTRAINT FK_Person_Bankkonto_Bankkonto FOREIGN KEY (Bk_Id) REFERENCES dbo.Bankkonto (Bk_Id)
)
GO
CREATE TABLE dbo.MandantZusatz (
  idMaZu INT NOT NULL,
  Ps_Id INT NOT NULL,
  dcBemerkung NVARCHAR(255) NULL,
  CONSTRAINT PK_MandantZusatz PRIMARY KEY (idMaZu)
)
GO
CREATE TABLE dbo.tTempMandantenBrowser (
  idTempMandantenBrowser INT IDENTITY(1,1) NOT NULL,
  idPerson INT NOT NULL,
  dlNr INT NOT NULL,
  dcName NVARCHAR(100) NOT NULL DEFAULT '',
  dbKanzlei SMALLINT NOT NULL DEFAULT 0,
  dlMandantentyp INT NOT NULL DEFAULT 0,
  diPapierkorb SMALLINT NOT NULL DEFAULT 0,
  CONSTRAINT PK_tTempMandantenBrowser PRIMARY KEY (idTempMandantenBrowser)
)
GO
CREATE TABLE dbo.BRFunktion (
  Rf_ID INT NOT NULL,
  Rf_Name NVARCHAR(100) NOT NULL,
  CONSTRAINT PK_BRFunktion PRIMARY KEY (Rf_ID)
)
GO

-- Document templates and what hangs on them.
CREATE TABLE dbo.Dokumentvorlagen (
  DokV_Id INT NOT NULL,
  Reg_Id INT NULL,
  App_Id INT NOT NULL,
  DokV_Original SMALLINT NOT NULL DEFAULT 0,
  DokV_Titel NVARCHAR(255) NOT NULL DEFAULT '',
  DokV_Key INT NOT NULL DEFAULT 0,
  DokV_ResID INT NULL,
  DokV_Einmalig SMALLINT NOT NULL DEFAULT 0,
  DokV_InArbeit SMALLINT NOT NULL DEFAULT 0,
  DokV_Aktenbereich SMALLINT NOT NULL DEFAULT 0,
  DokV_Druckbar SMALLINT NOT NULL DEFAULT 0,
  DokV_PropShowOnStart SMALLINT NOT NULL DEFAULT 0,
  DokV_DocProperties SMALLINT NOT NULL DEFAULT 0,
  DokV_DocPropTabCaptions NVARCHAR(255) NULL,
  DokV_DocPrntOpt SMALLINT NOT NULL DEFAULT 0,
  DokV_DocPrntOptTabCs NVARCHAR(255) NULL,
  DokV_Properties SMALLINT NOT NULL DEFAULT 0,
  DokV_PropTabCaptions NVARCHAR(255) NULL,
  DokV_PropString NVARCHAR(MAX) NULL,
  DokV_PrntOpt SMALLINT NOT NULL DEFAULT 0,
  DokV_PrntOptTabCs NVARCHAR(255) NULL,
  DokV_PrntOptText NVARCHAR(MAX) NULL,
  DokV_PrntOptGenText NVARCHAR(MAX) NULL,
  DokV_Bilanzbericht SMALLINT NOT NULL DEFAULT 0,
  DokV_PrntCaps SMALLINT NOT NULL DEFAULT 0,
  DokV_PrntDlgInfo NVARCHAR(255) NULL,
  dlDvAktenversion INT NULL,
  dcDvDatenserver NVARCHAR(255) NULL,
  diAEDokumentstufe SMALLINT NULL,
  dlDvAuslagern INT NULL,
  diCreateNodeOnImport SMALLINT NULL,
  dlDokVListeFunctions INT NULL,
  diInheritPropsJahresakte SMALLINT NULL,
  dbNoCboZustKanzlei SMALLINT NULL,
  flParentRegDauerakte INT NULL,
  flParentRegJahresakte INT NULL,
  diDokTyp SMALLINT NULL,
  dbPosteingang SMALLINT NULL,
  dbPostausgang SMALLINT NULL,
  dbIntern SMALLINT NULL,
  dlFeatures INT NULL,
  dlAPIContainer INT NULL,
  dlNotifyOnAction INT NULL,
  CONSTRAINT PK_Dokumentvorlagen PRIMARY KEY (DokV_Id)
)
GO
CREATE TABLE dbo.tDokVRegTreeDefault (
  idDokVRegTreeDefault INT NOT NULL,
  flIDApp INT NOT NULL,
  dlDokVKey INT NOT NULL,
  flParentRegDauerakte INT NULL,
  flParentRegJahresakte INT NULL,
  CONSTRAINT PK_tDokVRegTreeDefault PRIMARY KEY (idDokVRegTreeDefault)
)
GO
CREATE TABLE dbo.tIADokvorlagen (
  fiIA INT NOT NULL,
  fiDokV INT NOT NULL,
  dbLicenceDefault SMALLINT NOT NULL DEFAULT 0,
  CONSTRAINT PK_tIADokvorlagen PRIMARY KEY (fiIA, fiDokV)
)
GO
CREATE TABLE dbo.tAktentypDV (
  flAktentyp INT NOT NULL,
  flDokV INT NOT NULL,
  CONSTRAINT PK_tAktentypDV PRIMARY KEY (flAktentyp, flDokV)
)
GO
CREATE TABLE dbo.DokumentInfo (
  DI_Id INT NOT NULL,
  DI_Titel NVARCHAR(255) NOT NULL DEFAULT '',
  Ps_Id INT NULL,
  CONSTRAINT PK_DokumentInfo PRIMARY KEY (DI_Id)
)
GO
CREATE TABLE dbo.tUserSettings (
  IDUserSettings INT IDENTITY(1,1) NOT NULL,
  dcSubKey NVARCHAR(100) NOT NULL,
  dlKey INT NOT NULL DEFAULT 0,
  dmValue NVARCHAR(MAX) NULL,
  CONSTRAINT PK_tUserSettings PRIMARY KEY (IDUserSettings)
)
GO

-- Office organisation: electronic dispatch, portal messages, browser views, settings.
CREATE TABLE dbo.tEMVAuftragswesen (
  idEMVAuftragswesen INT NOT NULL,
  flAuftrag INT NULL,
  dcVersandweg NVARCHAR(50) NOT NULL DEFAULT '',
  CONSTRAINT PK_tEMVAuftragswesen PRIMARY KEY (idEMVAuftragswesen)
)
GO
CREATE TABLE dbo.tEMVClientFields (
  idEMVClientFields INT IDENTITY(1,1) NOT NULL,
  flEMVTable INT NOT NULL,
  dlClientType INT NOT NULL,
  dlPageKey INT NOT NULL,
  dlFieldSortnr INT NOT NULL,
  dlFilter INT NOT NULL DEFAULT 0,
  dlListType INT NOT NULL DEFAULT 0,
  dbEMV SMALLINT NOT NULL DEFAULT 0,
  dbPflicht SMALLINT NOT NULL DEFAULT 0,
  dcFieldname NVARCHAR(100) NOT NULL,
  dcCaption NVARCHAR(100) NOT NULL,
  dcTmpTblField NVARCHAR(100) NOT NULL,
  CONSTRAINT PK_tEMVClientFields PRIMARY KEY (idEMVClientFields)
)
GO
CREATE TABLE dbo.tSZFibuSteuern (
  idSZFibuSteuern INT NOT NULL,
  flPsId INT NOT NULL,
  dlJahr INT NOT NULL,
  dwGewinn MONEY NULL,
  CONSTRAINT PK_tSZFibuSteuern PRIMARY KEY (idSZFibuSteuern)
)
GO
CREATE TABLE dbo.PortalMsgStatus (
  Id INT IDENTITY(1,1) NOT NULL,
  PortalMsgGuid VARCHAR(40) NOT NULL,
  Status INT NOT NULL DEFAULT 0,
  ddtGelesen DATETIME NULL,
  CONSTRAINT PK_PortalMsgStatus PRIMARY KEY (Id)
)
GO
CREATE TABLE dbo.PortalMsgCategories (
  MsgCategoryId INT NOT NULL,
  MsgCategoryValue NVARCHAR(20) NOT NULL,
  IsCommonType BIT NOT NULL DEFAULT 0,
  CONSTRAINT PK_PortalMsgCategories PRIMARY KEY (MsgCategoryId)
)
GO
CREATE TABLE dbo.PortalMsgTypesAssign (
  Id INT IDENTITY(1,1) NOT NULL,
  MsgTypeId INT NOT NULL,
  MsgCategoryId INT NOT NULL,
  MsgDirection INT NOT NULL DEFAULT 0,
  CONSTRAINT PK_PortalMsgTypesAssign PRIMARY KEY (Id)
)
GO
CREATE TABLE dbo.ZEB_PortalData (
  Id INT IDENTITY(1,1) NOT NULL,
  MandantId INT NOT NULL,
  SeiteGuid VARCHAR(40) NOT NULL,
  Betrag MONEY NULL,
  Datum DATETIME NULL,
  Belegnummer NVARCHAR(50) NULL,
  Text NVARCHAR(255) NULL,
  UStId NVARCHAR(20) NULL,
  CONSTRAINT PK_ZEB_PortalData PRIMARY KEY (Id)
)
GO
CREATE TABLE dbo.ZEB_PortalJobData (
  Id INT IDENTITY(1,1) NOT NULL,
  MandantId INT NOT NULL,
  JobGuid VARCHAR(40) NOT NULL,
  Dateiname NVARCHAR(255) NULL,
  Betrag MONEY NULL,
  Datum DATETIME NULL,
  Belegnummer NVARCHAR(50) NULL,
  Text NVARCHAR(255) NULL,
  UStId NVARCHAR(20) NULL,
  CONSTRAINT PK_ZEB_PortalJobData PRIMARY KEY (Id)
)
GO
CREATE TABLE dbo.tBrowserViews (
  idBrowserView INT NOT NULL,
  dcKey NVARCHAR(255) NOT NULL,
  dcName NVARCHAR(100) NOT NULL DEFAULT '',
  dmConfiguration NVARCHAR(MAX) NULL,
  CONSTRAINT PK_tBrowserViews PRIMARY KEY (idBrowserView)
)
GO
CREATE TABLE dbo.Einstellungen (
  Ein_Id INT NOT NULL,
  Ein_Schluessel NVARCHAR(100) NOT NULL,
  Ein_Long INT NULL,
  Ein_Double FLOAT NULL,
  Ein_Datum DATETIME NULL,
  Ein_Text NVARCHAR(255) NULL,
  CONSTRAINT PK_Einstellungen PRIMARY KEY (Ein_Id)
)
GO
CREATE TABLE dbo.RcSyncTime (
  Id INT IDENTITY(1,1) NOT NULL,
  dcTabelle NVARCHAR(100) NOT NULL,
  ddtSync DATETIME NULL,
  CONSTRAINT PK_RcSyncTime PRIMARY KEY (Id)
)
GO

-- Orders and matters.
CREATE TABLE dbo.AuftragTeilText_v4 (
  Txt_Id INT IDENTITY(1,1) NOT NULL,
  flAuftrag INT NOT NULL,
  dlAufTextTyp INT NOT NULL,
  Txt_Text NVARCHAR(MAX) NULL,
  CONSTRAINT PK_AuftragTeilText_v4 PRIMARY KEY (Txt_Id)
)
GO
CREATE TABLE dbo.Angelegenheit_v4 (
  Ang_Id INT NOT NULL,
  Ang_Bezeichnung NVARCHAR(100) NOT NULL DEFAULT '',
  flAuftragsgruppe INT NULL,
  CONSTRAINT PK_Angelegenheit_v4 PRIMARY KEY (Ang_Id)
)
GO
CREATE TABLE dbo.tMPAuftrag (
  idMPAuftrag INT NOT NULL,
  flAngelegenheit INT NOT NULL,
  flAuftragsgruppe INT NULL,
  CONSTRAINT PK_tMPAuftrag PRIMARY KEY (idMPAuftrag)
)
GO

-- Electronic tax messages and objections.
CREATE TABLE dbo.eNachricht (
  Id INT IDENTITY(1,1) NOT NULL,
  Betreff NVARCHAR(255) NOT NULL DEFAULT '',
  ErstelltAm DATETIME NULL,
  CONSTRAINT PK_eNachricht PRIMARY KEY (Id)
)
GO
CREATE TABLE dbo.eEinspruch (
  Id INT IDENTITY(1,1) NOT NULL,
  Betreff NVARCHAR(255) NOT NULL DEFAULT '',
  ErstelltAm DATETIME NULL,
  CONSTRAINT PK_eEinspruch PRIMARY KEY (Id)
)
GO

-- Accounting: bookings, their receipts and archive links, open items, assets.
CREATE TABLE dbo.Person_Wirtschaftsjahr (
  WJ_Id INT NOT NULL,
  Ps_Id INT NOT NULL,
  WJ_Jahr INT NOT NULL,
  CONSTRAINT PK_Person_Wirtschaftsjahr PRIMARY KEY (WJ_Id)
)
GO
CREATE TABLE dbo.Buchungssatz (
  Bus_Id INT NOT NULL,
  WJ_Id INT NOT NULL,
  Bus_Monat INT NOT NULL,
  Bus_Betrag MONEY NOT NULL DEFAULT 0,
  Bus_Text NVARCHAR(100) NOT NULL DEFAULT '',
  DokVerweis SMALLINT NOT NULL DEFAULT 0,
  CONSTRAINT PK_Buchungssatz PRIMARY KEY (Bus_Id)
)
GO
CREATE TABLE dbo.Buchung (
  Bu_Id INT NOT NULL,
  Bus_Id INT NOT NULL,
  Bu_Betrag MONEY NOT NULL DEFAULT 0,
  CONSTRAINT PK_Buchung PRIMARY KEY (Bu_Id)
)
GO
CREATE TABLE dbo.Wirtschaftsgut (
  WG_Id INT NOT NULL,
  WG_Bezeichnung NVARCHAR(100) NOT NULL DEFAULT '',
  DokVerweis SMALLINT NOT NULL DEFAULT 0,
  CONSTRAINT PK_Wirtschaftsgut PRIMARY KEY (WG_Id)
)
GO
CREATE TABLE dbo.Bewegung_Wirtschaftsgut (
  BW_Id INT NOT NULL,
  WG_Id INT NOT NULL,
  CONSTRAINT PK_Bewegung_Wirtschaftsgut PRIMARY KEY (BW_Id)
)
GO
CREATE TABLE dbo.Bu_BewWigut (
  BBW_Id INT NOT NULL,
  BW_Id INT NOT NULL,
  Bu_Id INT NOT NULL,
  CONSTRAINT PK_Bu_BewWigut PRIMARY KEY (BBW_Id)
)
GO
-- dokVerweisArt: 2, 3 and 5 older link kinds, 6 the archive receipt.
CREATE TABLE dbo.tBuchBelegDokument (
  idBuchBelegDokument INT IDENTITY(1,1) NOT NULL,
  Ps_Id INT NOT NULL,
  WJ_Id INT NOT NULL,
  Bus_Id INT NOT NULL,
  archivNumber NVARCHAR(255) NULL,
  Buchungsmonat INT NULL,
  dokVerweisArt INT NOT NULL,
  dokPfadName NVARCHAR(255) NULL,
  CONSTRAINT PK_tBuchBelegDokument PRIMARY KEY (idBuchBelegDokument)
)
GO
CREATE TABLE dbo.ZEB_RecordEntry (
  id INT IDENTITY(1,1) NOT NULL,
  documentKey NVARCHAR(255) NOT NULL,
  buSatzId INT NOT NULL,
  accYearId INT NOT NULL,
  CONSTRAINT PK_ZEB_RecordEntry PRIMARY KEY (id)
)
GO
CREATE TABLE dbo.ZEB_Archivebuch (
  id INT IDENTITY(1,1) NOT NULL,
  archiveKey NVARCHAR(255) NOT NULL,
  total MONEY NOT NULL DEFAULT 0,
  entryId INT NOT NULL,
  CONSTRAINT PK_ZEB_Archivebuch PRIMARY KEY (id)
)
GO
CREATE TABLE dbo.Offener_Posten (
  OP_Id INT NOT NULL,
  OP_SkNr INT NOT NULL,
  OP_Betrag MONEY NOT NULL DEFAULT 0,
  Bus_Id INT NULL,
  CONSTRAINT PK_Offener_Posten PRIMARY KEY (OP_Id)
)
GO

-- The archive book entry of a booking: moved from the old key to the new one, or created.
CREATE PROCEDURE dbo.ZEB_Archivebuch_Update
  @key NVARCHAR(255),
  @oldkey NVARCHAR(255) = '',
  @total MONEY = 0,
  @entryId INT
AS
BEGIN
  SET NOCOUNT ON
  IF ISNULL(@oldkey, '') <> '' AND EXISTS (SELECT id FROM dbo.ZEB_Archivebuch WHERE archiveKey = @oldkey AND entryId = @entryId)
    UPDATE dbo.ZEB_Archivebuch SET archiveKey = @key, total = @total WHERE archiveKey = @oldkey AND entryId = @entryId
  ELSE IF EXISTS (SELECT id FROM dbo.ZEB_Archivebuch WHERE archiveKey = @key AND entryId = @entryId)
    UPDATE dbo.ZEB_Archivebuch SET total = @total WHERE archiveKey = @key AND entryId = @entryId
  ELSE IF ISNULL(@key, '') <> ''
    INSERT INTO dbo.ZEB_Archivebuch (archiveKey, total, entryId) VALUES (@key, @total, @entryId)
END
GO
