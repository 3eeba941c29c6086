-- One-stop-shop rates per country from 01.07.2021, and the later rate sets of Luxembourg,
-- Estonia and Finland. A set ends (GueltigBis) the day before the next set of its country.
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 0, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'BE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 6, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'BE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 12, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'BE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 21, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'BE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 9, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'BG'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 20, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'BG'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 0, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'DK'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 25, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'DK'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 7, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'DE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 19, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'DE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 9, '01.07.2021', '31.12.2023' FROM dbo.Land WHERE dcISO2 = N'EE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 20, '01.07.2021', '31.12.2023' FROM dbo.Land WHERE dcISO2 = N'EE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 10, '01.07.2021', '31.08.2024' FROM dbo.Land WHERE dcISO2 = N'FI'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 14, '01.07.2021', '31.08.2024' FROM dbo.Land WHERE dcISO2 = N'FI'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 24, '01.07.2021', '31.08.2024' FROM dbo.Land WHERE dcISO2 = N'FI'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 0, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'FR'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 2.1, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'FR'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 5.5, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'FR'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 10, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'FR'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 20, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'FR'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 6, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'GR'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 13, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'GR'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 17, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'GR'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 24, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'GR'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 0, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'IE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 4.8, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'IE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 9, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'IE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 13.5, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'IE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 23, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'IE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 4, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'IT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 5, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'IT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 10, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'IT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 22, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'IT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 5, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'HR'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 13, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'HR'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 25, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'HR'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 5, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'LV'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 12, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'LV'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 21, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'LV'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 5, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'LT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 9, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'LT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 21, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'LT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 3, '01.07.2021', '31.12.2022' FROM dbo.Land WHERE dcISO2 = N'LU'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 8, '01.07.2021', '31.12.2022' FROM dbo.Land WHERE dcISO2 = N'LU'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 14, '01.07.2021', '31.12.2022' FROM dbo.Land WHERE dcISO2 = N'LU'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 17, '01.07.2021', '31.12.2022' FROM dbo.Land WHERE dcISO2 = N'LU'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 5, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'MT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 7, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'MT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 18, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'MT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 9, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'NL'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 21, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'NL'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 5, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'AT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 10, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'AT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 13, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'AT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 19, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'AT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 20, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'AT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 5, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'PL'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 8, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'PL'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 23, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'PL'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 6, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'PT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 13, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'PT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 18, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'PT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 22, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'PT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 23, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'PT'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 5, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'RO'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 9, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'RO'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 19, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'RO'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 0, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'SE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 6, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'SE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 12, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'SE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 25, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'SE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 10, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'SK'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 20, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'SK'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 5, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'SI'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 9.5, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'SI'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 22, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'SI'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 4, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'ES'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 10, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'ES'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 21, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'ES'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 10, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'CZ'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 15, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'CZ'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 21, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'CZ'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 5, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'HU'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 18, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'HU'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 27, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'HU'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 5, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'CY'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 9, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'CY'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 19, '01.07.2021', NULL FROM dbo.Land WHERE dcISO2 = N'CY'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 3, '01.01.2023', '31.12.2023' FROM dbo.Land WHERE dcISO2 = N'LU'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 7, '01.01.2023', '31.12.2023' FROM dbo.Land WHERE dcISO2 = N'LU'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 13, '01.01.2023', '31.12.2023' FROM dbo.Land WHERE dcISO2 = N'LU'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 16, '01.01.2023', '31.12.2023' FROM dbo.Land WHERE dcISO2 = N'LU'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 3, '01.01.2024', NULL FROM dbo.Land WHERE dcISO2 = N'LU'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 8, '01.01.2024', NULL FROM dbo.Land WHERE dcISO2 = N'LU'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 14, '01.01.2024', NULL FROM dbo.Land WHERE dcISO2 = N'LU'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 17, '01.01.2024', NULL FROM dbo.Land WHERE dcISO2 = N'LU'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 5, '01.01.2024', NULL FROM dbo.Land WHERE dcISO2 = N'EE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 9, '01.01.2024', NULL FROM dbo.Land WHERE dcISO2 = N'EE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 22, '01.01.2024', NULL FROM dbo.Land WHERE dcISO2 = N'EE'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 10, '01.09.2024', NULL FROM dbo.Land WHERE dcISO2 = N'FI'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 14, '01.09.2024', NULL FROM dbo.Land WHERE dcISO2 = N'FI'
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT La_Id, 25.5, '01.09.2024', NULL FROM dbo.Land WHERE dcISO2 = N'FI'
