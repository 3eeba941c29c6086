-- Testskript für Build 3: die zweite Anweisung legt eine Prozedur ohne dbo an
UPDATE dbo.tTest SET dlNr = dlNr
GO
CREATE PROCEDURE pTest AS SELECT 1
GO
