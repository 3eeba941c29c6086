-- Country details: the country group and the standard VAT rate from each day on. The changes
-- are the real ones: the German reduction in the second half of 2020, the Irish one from
-- September 2020 to February 2021, the Luxembourg one in 2023, the Romanian cuts of 2016 and
-- 2017, the Greek, Estonian (2024 and July 2025), Finnish, Slovak and Romanian (August 2025)
-- rises; the United Kingdom has no EU rate from 2021 on.
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 1, 21 FROM dbo.Land WHERE dcISO2 = N'BE'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 4, 20 FROM dbo.Land WHERE dcISO2 = N'BG'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 1, 25 FROM dbo.Land WHERE dcISO2 = N'DK'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 0, 19 FROM dbo.Land WHERE dcISO2 = N'DE'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.07.2020', 0, 16 FROM dbo.Land WHERE dcISO2 = N'DE'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2021', 0, 19 FROM dbo.Land WHERE dcISO2 = N'DE'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 3, 20 FROM dbo.Land WHERE dcISO2 = N'EE'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2024', 2, 22 FROM dbo.Land WHERE dcISO2 = N'EE'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.07.2025', 2, 24 FROM dbo.Land WHERE dcISO2 = N'EE'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 1, 24 FROM dbo.Land WHERE dcISO2 = N'FI'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.09.2024', 1, 25.5 FROM dbo.Land WHERE dcISO2 = N'FI'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 1, 20 FROM dbo.Land WHERE dcISO2 = N'FR'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 2, 23 FROM dbo.Land WHERE dcISO2 = N'GR'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.06.2016', 2, 24 FROM dbo.Land WHERE dcISO2 = N'GR'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 1, 23 FROM dbo.Land WHERE dcISO2 = N'IE'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.09.2020', 1, 21 FROM dbo.Land WHERE dcISO2 = N'IE'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.03.2021', 1, 23 FROM dbo.Land WHERE dcISO2 = N'IE'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 1, 22 FROM dbo.Land WHERE dcISO2 = N'IT'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 3, 25 FROM dbo.Land WHERE dcISO2 = N'HR'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 3, 21 FROM dbo.Land WHERE dcISO2 = N'LV'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 3, 21 FROM dbo.Land WHERE dcISO2 = N'LT'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 1, 17 FROM dbo.Land WHERE dcISO2 = N'LU'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2023', 1, 16 FROM dbo.Land WHERE dcISO2 = N'LU'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2024', 1, 17 FROM dbo.Land WHERE dcISO2 = N'LU'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 2, 18 FROM dbo.Land WHERE dcISO2 = N'MT'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 1, 21 FROM dbo.Land WHERE dcISO2 = N'NL'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 1, 20 FROM dbo.Land WHERE dcISO2 = N'AT'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 3, 23 FROM dbo.Land WHERE dcISO2 = N'PL'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 2, 23 FROM dbo.Land WHERE dcISO2 = N'PT'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 4, 24 FROM dbo.Land WHERE dcISO2 = N'RO'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2016', 4, 20 FROM dbo.Land WHERE dcISO2 = N'RO'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2017', 4, 19 FROM dbo.Land WHERE dcISO2 = N'RO'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.08.2025', 4, 21 FROM dbo.Land WHERE dcISO2 = N'RO'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 1, 25 FROM dbo.Land WHERE dcISO2 = N'SE'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 3, 20 FROM dbo.Land WHERE dcISO2 = N'SK'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2025', 3, 23 FROM dbo.Land WHERE dcISO2 = N'SK'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 2, 22 FROM dbo.Land WHERE dcISO2 = N'SI'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 2, 21 FROM dbo.Land WHERE dcISO2 = N'ES'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 3, 21 FROM dbo.Land WHERE dcISO2 = N'CZ'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2021', 2, 21 FROM dbo.Land WHERE dcISO2 = N'CZ'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 3, 27 FROM dbo.Land WHERE dcISO2 = N'HU'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 2, 19 FROM dbo.Land WHERE dcISO2 = N'CY'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 1, 20 FROM dbo.Land WHERE dcISO2 = N'GB'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2021', 1, 0 FROM dbo.Land WHERE dcISO2 = N'GB'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 1, 0 FROM dbo.Land WHERE dcISO2 = N'CH'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 1, 0 FROM dbo.Land WHERE dcISO2 = N'NO'
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2015', 1, 0 FROM dbo.Land WHERE dcISO2 = N'US'
