-- Demo rows at version 21.01 that give every migration of release 21.2 something to do.
-- Dates are day first, as the suite writes them.

-- Four clients: a private person (0), a sole trader (1), a company (2), an association (4).
-- Only the sole trader's accounts end up split into business and private ones.
INSERT INTO dbo.Person_v4 (Ps_Id, Ps_Nr, Ps_KurzName, Ps_Name) VALUES
  (1, 10001, 'MUELLER', 'Anna Müller'),
  (2, 10002, 'SCHMIDT', 'Bernd Schmidt, Schreinerei'),
  (3, 10003, 'WEBER GMBH', 'Weber Maschinenbau GmbH'),
  (4, 10004, 'TSV', 'Turn- und Sportverein Nordstadt e.V.'),
  (5, 90001, 'KANZLEI', 'Steuerkanzlei Adler & Partner'),
  (6, 90002, 'KANZLEI2', 'Steuerkanzlei Berg')
GO
INSERT INTO dbo.Personalie (Pl_Id, Ps_Id, Pl_Art) VALUES (1, 1, 0), (2, 2, 1), (3, 3, 2), (4, 4, 4), (5, 5, 2), (6, 6, 2)
GO
INSERT INTO dbo.Zeitraum (Zt_Id, Zt_Von, Zt_Bis) VALUES
  (1, '01.01.2020', '31.12.2020'),
  (2, '01.01.2021', '31.12.2021')
GO
INSERT INTO dbo.Mandant_Zeit (Mzt_Id, Pl_Id, Zt_Id, dbCurrentYear) VALUES
  (1, 1, 2, -1),
  (2, 2, 1, 0), (3, 2, 2, -1),
  (4, 3, 2, -1),
  (5, 4, 2, -1),
  (6, 5, 2, 0)
GO
INSERT INTO dbo.tBank (IdBank, dcBLZ, dcName) VALUES
  (1, '10010010', 'Postbank Berlin'),
  (2, '37040044', 'Commerzbank Köln'),
  (3, '50010517', 'ING Frankfurt')
GO
INSERT INTO dbo.Bankkonto (Bk_Id, Ba_Id, Bk_IBAN, Bk_VorzugKz, diLastschrift) VALUES
  (1, 1, 'DE02100100100006820101', 0, 0),
  (2, 1, 'DE02100100100006820102', 0, 0),
  (3, 3, 'DE02500105170006820103', 0, 0),
  (4, 2, 'DE02370400440006820104', 0, 0),
  (5, 3, 'DE02500105170006820105', -1, 0),
  (6, 2, 'DE02370400440006820106', 0, -1),
  (7, 1, 'DE02100100100006820107', 0, 0),
  (8, 2, 'DE02370400440006820108', 0, 0),
  (9, 1, 'DE02100100100006820109', 0, 0)
GO
-- The sole trader (Ps_Id 2) has three accounts in 2020 and three others in 2021, one of them
-- preferred and one for direct debits: the first of each year and those two become business
-- accounts, the others private.
INSERT INTO dbo.Person_Bankkonto (Pbk_Id, Ps_Id, Bk_Id, Zt_Id) VALUES
  (1, 1, 1, 2),
  (2, 2, 2, 1), (3, 2, 3, 1), (4, 2, 4, 1),
  (5, 2, 9, 2), (6, 2, 5, 2), (7, 2, 6, 2),
  (8, 3, 7, 2),
  (9, 4, 8, 2)
GO
-- Two offices in the client browser; the first by number becomes the main office.
INSERT INTO dbo.tTempMandantenBrowser (idPerson, dlNr, dcName, dbKanzlei, dlMandantentyp, diPapierkorb) VALUES
  (1, 10001, 'Anna Müller', 0, 1, 0),
  (2, 10002, 'Bernd Schmidt, Schreinerei', 0, 1, 0),
  (6, 90002, 'Steuerkanzlei Berg', -1, 2, 0),
  (5, 90001, 'Steuerkanzlei Adler & Partner', -1, 2, 0),
  (3, 80000, 'Alte Kanzlei (Papierkorb)', -1, 2, -1)
GO
INSERT INTO dbo.MandantZusatz (idMaZu, Ps_Id, dcBemerkung) VALUES
  (1, 1, 'Privatmandantin'),
  (2, 2, NULL)
GO
INSERT INTO dbo.BRFunktion (Rf_ID, Rf_Name) VALUES
  (88, 'Kommunikationen anzeigen'),
  (89, 'Kommunikationen im Portal öffnen')
GO

-- Document templates: the message templates of application 163 with their message kinds, the
-- invoice lists 1830/1840/1860 with their old tab captions, and the templates whose licences
-- the new tax-form template copies.
INSERT INTO dbo.Dokumentvorlagen (DokV_Id, Reg_Id, App_Id, DokV_Original, DokV_Titel, DokV_Key, DokV_PropTabCaptions, DokV_DocPropTabCaptions, DokV_PropString) VALUES
  (1, 113, 163, -1, 'Nachricht an Mandant', 1, 'Auswahl', 'Auswahl', 'Nachrichtenart=8:12,30;lDocType=3:1'),
  (2, 113, 163, -1, 'Nachricht an Finanzamt', 1, 'Auswahl', 'Auswahl', 'Nachrichtenart=8:12,26'),
  (3, 113, 163, -1, 'Nachricht ohne Art', 1, 'Auswahl', 'Auswahl', 'Nachrichtenart=8:'),
  (4, 113, 163, 0, 'Nachricht (Kopie)', 1, 'Auswahl', 'Auswahl', 'Nachrichtenart=8:12'),
  (5, 2005, 1830, -1, 'Rechnungsliste', 1, 'Auswahl|Dokument|Ausgabe|Sortierung', 'Auswahl|Dokument|Ausgabe|Sortierung', ''),
  (6, 2005, 1840, -1, 'Rechnungsausgangsbuch', 1, 'Auswahl|Dokument|Ausgabe|Sortierung', 'Auswahl|Dokument|Ausgabe|Sortierung', ''),
  (7, 2005, 1860, -1, 'Offene Rechnungen', 1, 'Auswahl|Dokument|Ausgabe|Sortierung', 'Auswahl|Dokument|Ausgabe|Sortierung', ''),
  (8, 113, 1000013, -1, 'Schenkungsteuer', 28, 'Steuern', 'Steuern', ''),
  (9, 113, 112, -1, 'Bewertung', 112001, 'Steuern', 'Steuern', '')
GO
INSERT INTO dbo.tIADokvorlagen (fiIA, fiDokV, dbLicenceDefault) VALUES
  (501, 8, -1), (502, 8, 0),
  (503, 9, -1)
GO
INSERT INTO dbo.tAktentypDV (flAktentyp, flDokV) VALUES (1, 8), (2, 8)
GO
INSERT INTO dbo.tDokVRegTreeDefault (idDokVRegTreeDefault, flIDApp, dlDokVKey, flParentRegDauerakte, flParentRegJahresakte) VALUES
  (1, 1000013, 28, NULL, 2)
GO
INSERT INTO dbo.DokumentInfo (DI_Id, DI_Titel, Ps_Id) VALUES
  (1, 'Erbschaftsteuererklärung 2020', 1),
  (2, 'Bewertung Grundstück Nordstadt', 3)
GO
-- The sync time stamp of the old form (key 1102, yyyymmddhhnnss).
INSERT INTO dbo.tUserSettings (dcSubKey, dlKey, dmValue) VALUES
  ('SyncErledigung', 1102, '20210315123045'),
  ('Fensterposition', 7, '100;100;800;600')
GO

INSERT INTO dbo.tEMVAuftragswesen (idEMVAuftragswesen, flAuftrag, dcVersandweg) VALUES
  (1, 1, 'E-Mail'), (2, 2, 'XRechnung')
GO
INSERT INTO dbo.tEMVClientFields (flEMVTable, dlClientType, dlPageKey, dlFieldSortnr, dlFilter, dlListType, dbEMV, dbPflicht, dcFieldname, dcCaption, dcTmpTblField) VALUES
  (10, 7, 26, 4400, 0, 0, 1, 0, 'Versandweg', 'Versandweg', 'AUF_Versandweg'),
  (10, 7, 26, 4401, 0, 0, 1, 0, 'E-Mail-Adresse', 'E-Mail', 'AUF_EMail')
GO
INSERT INTO dbo.tSZFibuSteuern (idSZFibuSteuern, flPsId, dlJahr, dwGewinn) VALUES
  (1, 2, 2020, 48250.00), (2, 3, 2020, 312000.00)
GO
INSERT INTO dbo.PortalMsgStatus (PortalMsgGuid, Status, ddtGelesen) VALUES
  ('6F9619FF-8B86-D011-B42D-00C04FC964FF', 1, '12.04.2021 09:15:00')
GO
INSERT INTO dbo.PortalMsgCategories (MsgCategoryId, MsgCategoryValue, IsCommonType) VALUES
  (1, 'ALLG', 1), (24, 'BESCH', 0), (25, 'EINSP', 0)
GO
INSERT INTO dbo.PortalMsgTypesAssign (MsgTypeId, MsgCategoryId, MsgDirection) VALUES
  (100, 1, 0), (150, 24, 0), (151, 24, 1)
GO
INSERT INTO dbo.ZEB_PortalData (MandantId, SeiteGuid, Betrag, Datum, Belegnummer, Text, UStId) VALUES
  (2, 'A1B2C3D4-0000-0000-0000-000000000001', 119.00, '03.02.2021', 'RE-2021-17', 'Büromaterial', 'DE123456789')
GO
INSERT INTO dbo.ZEB_PortalJobData (MandantId, JobGuid, Dateiname, Betrag, Datum, Belegnummer, Text, UStId) VALUES
  (2, 'B1B2C3D4-0000-0000-0000-000000000001', 'beleg17.pdf', 119.00, '03.02.2021', 'RE-2021-17', 'Büromaterial', 'DE123456789')
GO
-- Two views of the employee responsibilities: one with the field under its old alias, which
-- the update renames, and one whose alias was changed by the user, which stays.
INSERT INTO dbo.tBrowserViews (idBrowserView, dcKey, dcName, dmConfiguration) VALUES
  (1, 'ORV.System.Stammdaten.MitManResponsibilities', 'Standard',
   '<View><Fld><FldName>zuständiger Mitarbeiter</FldName><FldAlias>zuständiger Mitarbeiter</FldAlias><Cap>zuständiger Mitarbeiter</Cap></Fld><Fld><FldName>Nr. zust. Mitarbeiter</FldName><FldAlias>Nr. zust. Mitarbeiter</FldAlias><Cap>Nr. zust. Mitarbeiter</Cap></Fld><Note>Mandant''s view</Note></View>'),
  (2, 'ORV.System.Stammdaten.MitManResponsibilities', 'Eigene Ansicht',
   '<View><Fld><FldName>zuständiger Mitarbeiter</FldName><FldAlias>Betreuer</FldAlias><Cap>Betreuer</Cap></Fld></View>'),
  (3, 'ORV.System.Stammdaten.Mandanten', 'Standard',
   '<View><Fld><FldName>zuständiger Mitarbeiter</FldName><FldAlias>zuständiger Mitarbeiter</FldAlias></Fld></View>')
GO
INSERT INTO dbo.Einstellungen (Ein_Id, Ein_Schluessel, Ein_Long, Ein_Double, Ein_Datum, Ein_Text) VALUES
  (1, 'FLD-Abschluss', 0, 0, '31.12.2020', NULL),
  (2, 'FLD-Kontenlaenge', 4, 0, NULL, NULL)
GO
INSERT INTO dbo.RcSyncTime (dcTabelle, ddtSync) VALUES ('Adressen', '01.03.2021 08:00:00')
GO

-- Order texts of type 3 with an empty one and duplicates, which build 6 removes.
INSERT INTO dbo.AuftragTeilText_v4 (flAuftrag, dlAufTextTyp, Txt_Text) VALUES
  (1, 3, 'Erstellung des Jahresabschlusses'),
  (1, 3, 'Erstellung des Jahresabschlusses'),
  (1, 3, ''),
  (1, 1, 'Erstellung des Jahresabschlusses'),
  (2, 3, 'Einkommensteuererklärung'),
  (2, 3, 'Einkommensteuererklärung'),
  (2, 3, 'Einkommensteuererklärung')
GO
INSERT INTO dbo.Angelegenheit_v4 (Ang_Id, Ang_Bezeichnung, flAuftragsgruppe) VALUES
  (1, 'Jahresabschluss 2020', 3), (2, 'Lohnbuchhaltung', NULL), (3, 'Beratung', 5)
GO
INSERT INTO dbo.tMPAuftrag (idMPAuftrag, flAngelegenheit, flAuftragsgruppe) VALUES
  (1, 1, 1), (2, 2, 4), (3, 3, 5), (4, 1, NULL)
GO
INSERT INTO dbo.eNachricht (Betreff, ErstelltAm) VALUES ('Umsatzsteuer-Voranmeldung 03/2021', '10.04.2021 10:00:00')
GO
INSERT INTO dbo.eEinspruch (Betreff, ErstelltAm) VALUES ('Einspruch ESt-Bescheid 2019', '22.02.2021 14:30:00')
GO

-- Bookings of the sole trader's year 2021 with a receipt link, an asset and open items (two of
-- them without a cash-discount number, which build 22 deletes).
INSERT INTO dbo.Person_Wirtschaftsjahr (WJ_Id, Ps_Id, WJ_Jahr) VALUES (1, 2, 2020), (2, 2, 2021)
GO
INSERT INTO dbo.Buchungssatz (Bus_Id, WJ_Id, Bus_Monat, Bus_Betrag, Bus_Text, DokVerweis) VALUES
  (1, 2, 2, 119.00, 'Büromaterial', 0),
  (2, 2, 3, 2380.00, 'Hobelmaschine', 0)
GO
INSERT INTO dbo.Buchung (Bu_Id, Bus_Id, Bu_Betrag) VALUES (1, 1, 119.00), (2, 2, 2380.00)
GO
INSERT INTO dbo.Wirtschaftsgut (WG_Id, WG_Bezeichnung, DokVerweis) VALUES (1, 'Hobelmaschine', 0)
GO
INSERT INTO dbo.Bewegung_Wirtschaftsgut (BW_Id, WG_Id) VALUES (1, 1)
GO
INSERT INTO dbo.Bu_BewWigut (BBW_Id, BW_Id, Bu_Id) VALUES (1, 1, 2)
GO
INSERT INTO dbo.tBuchBelegDokument (Ps_Id, WJ_Id, Bus_Id, archivNumber, Buchungsmonat, dokVerweisArt, dokPfadName) VALUES
  (2, 2, 1, 'UA:4711', 2, 6, 'Beleg RE-2021-17'),
  (2, 2, 1, NULL, 2, 2, 'C:\Belege\re-2021-17.pdf')
GO
INSERT INTO dbo.Offener_Posten (OP_Id, OP_SkNr, OP_Betrag, Bus_Id) VALUES
  (1, 1, 119.00, 1), (2, 0, 50.00, NULL), (3, 0, 75.50, NULL)
GO
