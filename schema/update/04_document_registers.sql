-- The registers of the document files that every installation has (2005 and 113 in the year file
-- and the permanent file): the update of release 21.2 files its templates under them, also in a
-- database without demo data.
INSERT INTO dbo.tDokRegister (idDokRegister, dlRegisterNr, dlAktenbereich, dcBezeichnung) VALUES
  (1, 113, 1, 'Steuern (Dauerakte)'),
  (2, 113, 2, 'Steuern (Jahresakte)'),
  (3, 2005, 1, 'Steuererklärungen (Dauerakte)'),
  (4, 2005, 2, 'Steuererklärungen (Jahresakte)')
GO
