-- Demo rows at version 21.01 for the embedded scripts of release 21.2, beside those of
-- 01_update_demo.sql (message types 150 and 151, the invoice lists, the order texts, the order
-- groups, the open items without a cash-discount number, the bookings with receipts and asset).

-- An invoice list that has the tab "Rg-Status" already, which build 1 leaves as it is, and one of
-- another key, which build 1 does not touch either.
INSERT INTO dbo.Dokumentvorlagen (DokV_Id, Reg_Id, App_Id, DokV_Original, DokV_Titel, DokV_Key, DokV_PropTabCaptions, DokV_DocPropTabCaptions, DokV_PropString) VALUES
  (21, 2005, 1830, 0, 'Rechnungsliste (eigene)', 1, 'Auswahl|Rg-Status', 'Auswahl|Rg-Status', ''),
  (22, 2005, 1840, -1, 'Rechnungsausgangsbuch (Jahr)', 2, 'Auswahl|Dokument', 'Auswahl|Dokument', '')
GO

-- The archive book entry of the booking with the archive receipt UA:4711 (Bus_Id 1): the receipt
-- link moves it to the new key.
INSERT INTO dbo.ZEB_Archivebuch (archiveKey, total, entryId) VALUES ('UA:4711', 119.00, 1)
GO

-- Older link kinds 3 and 5 of the machine's booking (Bus_Id 2), which a new receipt link removes.
INSERT INTO dbo.tBuchBelegDokument (Ps_Id, WJ_Id, Bus_Id, archivNumber, Buchungsmonat, dokVerweisArt, dokPfadName) VALUES
  (2, 2, 2, NULL, 3, 3, 'Lieferschein Hobelmaschine'),
  (2, 2, 2, NULL, 3, 5, 'Rechnung Hobelmaschine')
GO

-- A relation of an earlier pre-release that was entered in the catalogue under a UD name, which
-- build 22 removes from it.
INSERT INTO dbo.tSysQarnRelations (dcRelationName, dcMasterTable, dcMasterColumn, dcDetailTable, dcDetailColumn, dlRelationType) VALUES
  ('UDBusSatz_Buchung_Bus_Id_Bus_Id', 'Buchungssatz', 'Bus_Id', 'Buchung', 'Bus_Id', 1)
GO
