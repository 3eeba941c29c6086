-- Test rows of the MOSS lookups on top of the demo data: Zweitland, a tax country with two
-- details rows on its latest day (18 and 19.5 from 01.01.2020, 17 before) and the ISO code of
-- Belgium, which so names two countries with a MOSS rate.
INSERT INTO dbo.Land (La_Kurz, La_Name, La_KZ, dcLandtyp, dcISO2) VALUES (N'ZW', N'Zweitland', 2, N'PS', N'BE')
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 1, 17 FROM dbo.Land WHERE La_Kurz = N'ZW'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2020', 1, 18 FROM dbo.Land WHERE La_Kurz = N'ZW'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2020', 1, 19.5 FROM dbo.Land WHERE La_Kurz = N'ZW'
