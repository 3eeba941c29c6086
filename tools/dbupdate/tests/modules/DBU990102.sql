-- Build 2 of the host's test module: fails while a row with its key is in the way.
INSERT INTO dbo.Einstellungen (Ein_Id, Ein_Schluessel, Ein_Long) VALUES (990102, 'HOSTTEST-Build2', 2)
GO
