-- Build 1 of the host's test module: records that it ran.
IF NOT EXISTS (SELECT Ein_Id FROM dbo.Einstellungen WHERE Ein_Id = 990101)
  INSERT INTO dbo.Einstellungen (Ein_Id, Ein_Schluessel, Ein_Long) VALUES (990101, 'HOSTTEST-Build1', 1)
GO
