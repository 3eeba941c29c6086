-- Build 3 of the host's test module: records that it ran.
IF NOT EXISTS (SELECT Ein_Id FROM dbo.Einstellungen WHERE Ein_Id = 990103)
  INSERT INTO dbo.Einstellungen (Ein_Id, Ein_Schluessel, Ein_Long) VALUES (990103, 'HOSTTEST-Build3', 3)
GO
-- A statistics statement that fails is a warning, and the build goes on.
UPDATE STATISTICS dbo.tGibtEsNicht
GO
