-- Testskript mit einer CREATE-Zeile ohne dbo (nicht im Bereich der Builds dieses Moduls)
UPDATE dbo.tTest SET dlNr = dlNr
GO
CREATE PROCEDURE pTest AS SELECT 1
GO
UPDATE dbo.tTest SET dlNr = 0
GO
