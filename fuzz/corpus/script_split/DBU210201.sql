-- Testskript für Build 1: drei Anweisungen
/* Blockkommentar über mehrere Zeilen,
GO
   auch mit GO darin */
UPDATE dbo.tTest SET dsText = 'Grüße €' WHERE dlNr = 1
GO
UPDATE STATISTICS dbo.tTest
GO
IF NOT EXISTS (SELECT 1 FROM dbo.tTest WHERE dlNr = 2)
	INSERT INTO dbo.tTest (dlNr) VALUES (2)
GO
-- Ende
