-- Test rows on top of the demo data.
-- Norway in country group 0 from 2022 on: a tax country whose group was above 0 only in an
-- older details row.
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2022', 0, 0 FROM dbo.Land WHERE dcISO2 = N'NO'
-- An entry for addresses abroad, added after the sixteen states, whose name sorts first: the
-- name order differs from the id order.
INSERT INTO dbo.Bundesland (Bul_Name, dcKey) VALUES (N'Ausland', N'AUS')
-- Malta in country group 4 from 2099 on: a change entered long before its day, so that the
-- latest details row of a country lies in the future.
INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, '01.01.2099', 4, 18 FROM dbo.Land WHERE dcISO2 = N'MT'
