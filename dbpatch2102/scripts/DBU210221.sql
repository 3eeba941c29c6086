-- Release 21.02, build 21
-- Electronic messages and objections: when and by whom last changed, reminder and due date.

IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'LetzteAenderungAm' AND id = OBJECT_ID('dbo.eNachricht'))
  ALTER TABLE dbo.eNachricht ADD LetzteAenderungAm DATETIME NOT NULL CONSTRAINT DF_eNachricht_LetzteAenderungAm DEFAULT GETDATE()
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eNachricht', @ColumnName = 'LetzteAenderungAm', @ColumnDescription = 'Letzte Aenderung Am', @ColumnIDType = 0, @ColumnAnonymisieren = 0
GO

IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'LetzteAenderungVon' AND id = OBJECT_ID('dbo.eNachricht'))
  ALTER TABLE dbo.eNachricht ADD LetzteAenderungVon INT NULL
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eNachricht', @ColumnName = 'LetzteAenderungVon', @ColumnDescription = 'Letzte Aenderung Von', @ColumnIDType = 0, @ColumnAnonymisieren = 0
GO

IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'LetzteAenderungAm' AND id = OBJECT_ID('dbo.eEinspruch'))
  ALTER TABLE dbo.eEinspruch ADD LetzteAenderungAm DATETIME NOT NULL CONSTRAINT DF_eEinspruch_LetzteAenderungAm DEFAULT GETDATE()
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eEinspruch', @ColumnName = 'LetzteAenderungAm', @ColumnDescription = 'Letzte Aenderung Am', @ColumnIDType = 0, @ColumnAnonymisieren = 0
GO

IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'LetzteAenderungVon' AND id = OBJECT_ID('dbo.eEinspruch'))
  ALTER TABLE dbo.eEinspruch ADD LetzteAenderungVon INT NULL
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eEinspruch', @ColumnName = 'LetzteAenderungVon', @ColumnDescription = 'Letzte Aenderung Von', @ColumnIDType = 0, @ColumnAnonymisieren = 0
GO

IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'ErinnerungAm' AND id = OBJECT_ID('dbo.eNachricht'))
  ALTER TABLE dbo.eNachricht ADD ErinnerungAm DATETIME NULL
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eNachricht', @ColumnName = 'ErinnerungAm', @ColumnDescription = 'Erinnerung Am', @ColumnIDType = 0, @ColumnAnonymisieren = 0
GO

IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'ZuErledigenBis' AND id = OBJECT_ID('dbo.eNachricht'))
  ALTER TABLE dbo.eNachricht ADD ZuErledigenBis DATETIME NULL
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eNachricht', @ColumnName = 'ZuErledigenBis', @ColumnDescription = 'ZuErledigen Bis', @ColumnIDType = 0, @ColumnAnonymisieren = 0
GO

IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'ErinnerungAm' AND id = OBJECT_ID('dbo.eEinspruch'))
  ALTER TABLE dbo.eEinspruch ADD ErinnerungAm DATETIME NULL
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eEinspruch', @ColumnName = 'ErinnerungAm', @ColumnDescription = 'Erinnerung Am', @ColumnIDType = 0, @ColumnAnonymisieren = 0
GO

IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'ZuErledigenBis' AND id = OBJECT_ID('dbo.eEinspruch'))
  ALTER TABLE dbo.eEinspruch ADD ZuErledigenBis DATETIME NULL
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eEinspruch', @ColumnName = 'ZuErledigenBis', @ColumnDescription = 'ZuErledigen Bis', @ColumnIDType = 0, @ColumnAnonymisieren = 0
GO
