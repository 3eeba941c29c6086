-- Demo rows at version 21.01 for the office organisation's migrations of release 21.2, beside
-- those of 01_update_demo.sql: employee browser views whose responsibility fields are written in
-- other letter case, carry apostrophes in their texts, have the alias without the field, only
-- the number field, or no configuration at all.
INSERT INTO dbo.tBrowserViews (idBrowserView, dcKey, dcName, dmConfiguration) VALUES
  (4, 'ORV.System.Stammdaten.MitManResponsibilities', 'Großschreibung',
   '<VIEW><FLD><FLDNAME>ZUSTÄNDIGER MITARBEITER</FLDNAME><FLDALIAS>Zuständiger Mitarbeiter</FLDALIAS><CAP>ZUSTÄNDIGER MITARBEITER</CAP></FLD></VIEW>'),
  (5, 'ORV.System.Stammdaten.MitManResponsibilities', 'Müller''s Nummern',
   '<View><Fld><FldName>Nr. zust. Mitarbeiter</FldName><FldAlias>Nr. zust. Mitarbeiter</FldAlias><Cap>Nr. zust. Mitarbeiter</Cap><Fmt>''0000''</Fmt></Fld><Note>Müller''s ''Nummern''</Note></View>'),
  (6, 'ORV.System.Stammdaten.MitManResponsibilities', 'Sachbearbeiter',
   '<View><Fld><FldName>Sachbearbeiter</FldName><FldAlias>zuständiger Mitarbeiter</FldAlias><Cap>zuständiger Mitarbeiter</Cap></Fld></View>'),
  (7, 'ORV.System.Stammdaten.MitManResponsibilities', 'Leer', NULL)
GO
