-- Release 21.02, build 22
-- The OSS rates (REt_MossSteuersaetze) and their references from bookings, booking lines and open
-- items; Northern Ireland; the data of tax assessments and electronic messages.

-- 1. eBescheidDaten: the lock flag
IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'isLocked' AND id = OBJECT_ID('dbo.eBescheidDaten'))
  ALTER TABLE dbo.eBescheidDaten ADD isLocked BIT NOT NULL CONSTRAINT DF_eBescheidDaten_isLocked DEFAULT 0
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eBescheidDaten', @ColumnName = 'isLocked', @ColumnDescription = 'Daten aktuell in Bearbeitung', @ColumnIDType = 0, @ColumnAnonymisieren = 0
GO

IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'GesendetAm' AND id = OBJECT_ID('dbo.eNachricht'))
  ALTER TABLE dbo.eNachricht ADD GesendetAm DATETIME NULL
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eNachricht', @ColumnName = 'GesendetAm', @ColumnDescription = 'An Elster gesendet am', @ColumnIDType = 0, @ColumnAnonymisieren = 0
GO

IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'GesendetAm' AND id = OBJECT_ID('dbo.eEinspruch'))
  ALTER TABLE dbo.eEinspruch ADD GesendetAm DATETIME NULL
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eEinspruch', @ColumnName = 'GesendetAm', @ColumnDescription = 'An Elster gesendet am', @ColumnIDType = 0, @ColumnAnonymisieren = 0
GO

-- 4. Open items without a cash-discount number
DELETE FROM dbo.Offener_Posten WHERE OP_SkNr = 0
GO

-- 5. The OSS and MOSS rates per country and day
IF NOT EXISTS (SELECT * FROM sys.tables WHERE name = 'REt_MossSteuersaetze')
  CREATE TABLE dbo.REt_MossSteuersaetze (
    REt_MossSteuersaetze_Id INT IDENTITY(1,1) NOT NULL,
    La_Id INT NOT NULL,
    Steuersatz DECIMAL(9,2) NOT NULL,
    GueltigAb DATETIME NOT NULL,
    GueltigBis DATETIME NULL,
    RowVersion TIMESTAMP NOT NULL,
    CONSTRAINT PK_REt_MossSteuersaetze_Id PRIMARY KEY CLUSTERED (REt_MossSteuersaetze_Id ASC)
  )
GO

EXEC dbo.SYSp_MetaTable_Persist @TableName = 'REt_MossSteuersaetze', @TableDescription = 'v21.02 - Prozentsätze für MOSS/OSS, pro GueltigAb, Land und Prozentsatz ist nur ein Eintrag möglich'
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'REt_MossSteuersaetze', @ColumnName = 'REt_MossSteuersaetze_Id', @ColumnDescription = 'Primärschlüssel, Eindeutige INT (AutoId)', @ColumnIDType = 0, @ColumnAnonymisieren = 0
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'REt_MossSteuersaetze', @ColumnName = 'La_Id', @ColumnDescription = 'Verweis auf Land', @ColumnIDType = 0, @ColumnAnonymisieren = 0
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'REt_MossSteuersaetze', @ColumnName = 'Steuersatz', @ColumnDescription = 'MOSS/OSS Steuersatz', @ColumnIDType = 0, @ColumnAnonymisieren = 0
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'REt_MossSteuersaetze', @ColumnName = 'GueltigAb', @ColumnDescription = 'Gültigkeit ab Datum', @ColumnIDType = 0, @ColumnAnonymisieren = 0
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'REt_MossSteuersaetze', @ColumnName = 'GueltigBis', @ColumnDescription = 'Gültigkeit bis Datum', @ColumnIDType = 0, @ColumnAnonymisieren = 0
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'REt_MossSteuersaetze', @ColumnName = 'RowVersion', @ColumnDescription = 'RowVersion', @ColumnIDType = 0, @ColumnAnonymisieren = 0
EXEC dbo.SYSp_MetaIndex_Persist @TableName = 'REt_MossSteuersaetze', @ColumnName = 'REt_MossSteuersaetze_Id', @IndexName = 'PK_REt_MossSteuersaetze', @ColumnOrder = 0, @IndexOrder = 1, @IndexType = 2, @Description = 'Primärindex'
GO

-- 7. One row per country, day and rate; the rates go with their country
IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = 'IDX_UNIQUE_REt_MossSteuersaetze_La_ID_GueltigAb_Steuersatz' AND object_id = OBJECT_ID('dbo.REt_MossSteuersaetze'))
BEGIN
  CREATE UNIQUE NONCLUSTERED INDEX IDX_UNIQUE_REt_MossSteuersaetze_La_ID_GueltigAb_Steuersatz
    ON dbo.REt_MossSteuersaetze (La_Id ASC, GueltigAb ASC, Steuersatz ASC)
  EXEC dbo.SYSp_MetaIndex_Persist @TableName = 'REt_MossSteuersaetze', @ColumnName = 'La_Id', @IndexName = 'IDX_UNIQUE_REt_MossSteuersaetze_La_ID_GueltigAb_Steuersatz', @ColumnOrder = 0, @IndexOrder = 1, @IndexType = 3, @Description = ''
  EXEC dbo.SYSp_MetaIndex_Persist @TableName = 'REt_MossSteuersaetze', @ColumnName = 'GueltigAb', @IndexName = 'IDX_UNIQUE_REt_MossSteuersaetze_La_ID_GueltigAb_Steuersatz', @ColumnOrder = 0, @IndexOrder = 2, @IndexType = 3, @Description = ''
  EXEC dbo.SYSp_MetaIndex_Persist @TableName = 'REt_MossSteuersaetze', @ColumnName = 'Steuersatz', @IndexName = 'IDX_UNIQUE_REt_MossSteuersaetze_La_ID_GueltigAb_Steuersatz', @ColumnOrder = 0, @IndexOrder = 3, @IndexType = 3, @Description = ''
END

IF NOT EXISTS (SELECT * FROM sys.foreign_keys WHERE name = 'REt_MossSteuersaetze_Land_La_Id_La_Id' AND parent_object_id = OBJECT_ID('dbo.REt_MossSteuersaetze'))
BEGIN
  ALTER TABLE dbo.REt_MossSteuersaetze WITH CHECK ADD CONSTRAINT REt_MossSteuersaetze_Land_La_Id_La_Id
    FOREIGN KEY (La_Id) REFERENCES dbo.Land (La_Id) ON DELETE CASCADE
  EXEC dbo.SYSp_MetaRelation_Persist @MasterTableName = 'Land', @MasterColumnName = 'La_Id',
       @DetailTableName = 'REt_MossSteuersaetze', @DetailColumnName = 'La_Id', @RelationName = 'REt_MossSteuersaetze_Land_La_Id_La_Id', @RelationType = 4
END
GO

-- 8. The standard rates of the country details, each valid until the day before the next one
INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
SELECT l.La_Id, ld.dwStandardsteuersatz, ld.ddGueltigAb,
       (SELECT DATEADD(day, -1, MIN(n.ddGueltigAb)) FROM dbo.tLandDetails n
         WHERE n.flLand = ld.flLand AND n.ddGueltigAb > ld.ddGueltigAb)
  FROM dbo.tLandDetails ld
 INNER JOIN dbo.Land l ON l.La_Id = ld.flLand
 WHERE ISNULL(ld.dwStandardsteuersatz, 0) > 0
   AND NOT EXISTS (SELECT * FROM dbo.REt_MossSteuersaetze r
                    WHERE r.La_Id = l.La_Id AND r.Steuersatz = ld.dwStandardsteuersatz AND r.GueltigAb = ld.ddGueltigAb)
GO

-- 9. Bookings: the OSS rate of debit, credit and cash discount
IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'flOssStSatzId_Soll' AND id = OBJECT_ID('dbo.Buchungssatz'))
  ALTER TABLE dbo.Buchungssatz ADD flOssStSatzId_Soll INT NULL
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'Buchungssatz', @ColumnName = 'flOssStSatzId_Soll', @ColumnDescription = 'Fremdschlüssel auf die Tabelle REt_MossSteuersaetze', @ColumnIDType = 0, @ColumnAnonymisieren = 0
GO

IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'flOssStSatzId_Haben' AND id = OBJECT_ID('dbo.Buchungssatz'))
  ALTER TABLE dbo.Buchungssatz ADD flOssStSatzId_Haben INT NULL
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'Buchungssatz', @ColumnName = 'flOssStSatzId_Haben', @ColumnDescription = 'Fremdschlüssel auf die Tabelle REt_MossSteuersaetze', @ColumnIDType = 0, @ColumnAnonymisieren = 0
GO

IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'flOssStSatzId_Skonto' AND id = OBJECT_ID('dbo.Buchungssatz'))
  ALTER TABLE dbo.Buchungssatz ADD flOssStSatzId_Skonto INT NULL
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'Buchungssatz', @ColumnName = 'flOssStSatzId_Skonto', @ColumnDescription = 'Fremdschlüssel auf die Tabelle REt_MossSteuersaetze', @ColumnIDType = 0, @ColumnAnonymisieren = 0
GO

IF NOT EXISTS (SELECT * FROM sys.foreign_keys WHERE name = 'UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_Soll' AND parent_object_id = OBJECT_ID('dbo.Buchungssatz'))
BEGIN
  ALTER TABLE dbo.Buchungssatz WITH CHECK ADD CONSTRAINT UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_Soll
    FOREIGN KEY (flOssStSatzId_Soll) REFERENCES dbo.REt_MossSteuersaetze (REt_MossSteuersaetze_ID)
  EXEC dbo.SYSp_MetaRelation_Persist @MasterTableName = 'REt_MossSteuersaetze', @MasterColumnName = 'REt_MossSteuersaetze_ID',
       @DetailTableName = 'Buchungssatz', @DetailColumnName = 'flOssStSatzId_Soll', @RelationName = 'UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_Soll', @RelationType = 1
END
GO

IF NOT EXISTS (SELECT * FROM sys.foreign_keys WHERE name = 'UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_Haben' AND parent_object_id = OBJECT_ID('dbo.Buchungssatz'))
BEGIN
  ALTER TABLE dbo.Buchungssatz WITH CHECK ADD CONSTRAINT UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_Haben
    FOREIGN KEY (flOssStSatzId_Haben) REFERENCES dbo.REt_MossSteuersaetze (REt_MossSteuersaetze_ID)
  EXEC dbo.SYSp_MetaRelation_Persist @MasterTableName = 'REt_MossSteuersaetze', @MasterColumnName = 'REt_MossSteuersaetze_ID',
       @DetailTableName = 'Buchungssatz', @DetailColumnName = 'flOssStSatzId_Haben', @RelationName = 'UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_Haben', @RelationType = 1
END
GO

IF NOT EXISTS (SELECT * FROM sys.foreign_keys WHERE name = 'UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_Skonto' AND parent_object_id = OBJECT_ID('dbo.Buchungssatz'))
BEGIN
  ALTER TABLE dbo.Buchungssatz WITH CHECK ADD CONSTRAINT UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_Skonto
    FOREIGN KEY (flOssStSatzId_Skonto) REFERENCES dbo.REt_MossSteuersaetze (REt_MossSteuersaetze_ID)
  EXEC dbo.SYSp_MetaRelation_Persist @MasterTableName = 'REt_MossSteuersaetze', @MasterColumnName = 'REt_MossSteuersaetze_ID',
       @DetailTableName = 'Buchungssatz', @DetailColumnName = 'flOssStSatzId_Skonto', @RelationName = 'UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_Skonto', @RelationType = 1
END
GO

-- 15. The columns were first made with the default 0, which clashes with the foreign keys
IF EXISTS (SELECT * FROM dbo.tSysQarnColumns c
             INNER JOIN dbo.tSysQarnTables t ON t.idSysQarnTable = c.flSysQarnTable
            WHERE t.dcTableName = 'Buchungssatz' AND c.dcColumnName = 'flOssStSatzId_Soll')
BEGIN
  IF dbo.ConstraintExists('Buchungssatz', 'DF_Buchungssatz_flOssStSatzId_Soll') <> 0
    ALTER TABLE dbo.Buchungssatz DROP CONSTRAINT DF_Buchungssatz_flOssStSatzId_Soll
END
GO

IF EXISTS (SELECT * FROM dbo.tSysQarnColumns c
             INNER JOIN dbo.tSysQarnTables t ON t.idSysQarnTable = c.flSysQarnTable
            WHERE t.dcTableName = 'Buchungssatz' AND c.dcColumnName = 'flOssStSatzId_Haben')
BEGIN
  IF dbo.ConstraintExists('Buchungssatz', 'DF_Buchungssatz_flOssStSatzId_Haben') <> 0
    ALTER TABLE dbo.Buchungssatz DROP CONSTRAINT DF_Buchungssatz_flOssStSatzId_Haben
END
GO

IF EXISTS (SELECT * FROM dbo.tSysQarnColumns c
             INNER JOIN dbo.tSysQarnTables t ON t.idSysQarnTable = c.flSysQarnTable
            WHERE t.dcTableName = 'Buchungssatz' AND c.dcColumnName = 'flOssStSatzId_Skonto')
BEGIN
  IF dbo.ConstraintExists('Buchungssatz', 'DF_Buchungssatz_flOssStSatzId_Skonto') <> 0
    ALTER TABLE dbo.Buchungssatz DROP CONSTRAINT DF_Buchungssatz_flOssStSatzId_Skonto
END
GO

-- 18. Open items: the OSS rate
IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'flOssStSatzId' AND id = OBJECT_ID('dbo.Offener_Posten'))
  ALTER TABLE dbo.Offener_Posten ADD flOssStSatzId INT NULL
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'Offener_Posten', @ColumnName = 'flOssStSatzId', @ColumnDescription = 'Fremdschlüssel auf die Tabelle REt_MossSteuersaetze', @ColumnIDType = 0, @ColumnAnonymisieren = 0
GO

IF NOT EXISTS (SELECT * FROM sys.foreign_keys WHERE name = 'UDOP_REt_MossSteuersaetze_ID_flOssStSatzId' AND parent_object_id = OBJECT_ID('dbo.Offener_Posten'))
BEGIN
  ALTER TABLE dbo.Offener_Posten WITH CHECK ADD CONSTRAINT UDOP_REt_MossSteuersaetze_ID_flOssStSatzId
    FOREIGN KEY (flOssStSatzId) REFERENCES dbo.REt_MossSteuersaetze (REt_MossSteuersaetze_ID)
  EXEC dbo.SYSp_MetaRelation_Persist @MasterTableName = 'REt_MossSteuersaetze', @MasterColumnName = 'REt_MossSteuersaetze_ID',
       @DetailTableName = 'Offener_Posten', @DetailColumnName = 'flOssStSatzId', @RelationName = 'UDOP_REt_MossSteuersaetze_ID_flOssStSatzId', @RelationType = 1
END
GO

-- 20. A rate persisted by country code
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'REp_MossSteuersaetzePersist' AND type IN ('P', 'PC'))
  DROP PROCEDURE dbo.REp_MossSteuersaetzePersist
GO

CREATE PROCEDURE dbo.REp_MossSteuersaetzePersist
  @La_Kurz NVARCHAR(4),
  @Steuersatz DECIMAL(9,2),
  @GueltigAb DATETIME,
  @GueltigBis DATETIME,
  @Delete SMALLINT,
  @ErrorMsg NVARCHAR(255) OUTPUT
AS
BEGIN
  SET NOCOUNT ON

  DECLARE @La_Id INT
  DECLARE @Id INT
  DECLARE @Text NVARCHAR(100)

  SET @ErrorMsg = ''
  BEGIN TRY
    SELECT @La_Id = La_Id FROM dbo.Land WHERE La_Kurz = @La_Kurz
  END TRY
  BEGIN CATCH
    SET @ErrorMsg = 'Beim Ermitteln des Landes ist der Fehler mit der Nummer  ' + CAST(ERROR_NUMBER() AS NVARCHAR(10)) + 'aufgetreten.'
    RETURN
  END CATCH
  IF @La_Id IS NULL
  BEGIN
    SET @ErrorMsg = 'Für das Land "' + ISNULL(@La_Kurz, '') + '" konnte kein Eintrag in der Tabelle "Land" gefunden werden.'
    RETURN
  END

  SET @Text = @La_Kurz + ', ' + CAST(@Steuersatz AS NVARCHAR(20)) + ', ' + CONVERT(NVARCHAR(10), @GueltigAb, 104)

  SELECT @Id = REt_MossSteuersaetze_Id FROM dbo.REt_MossSteuersaetze
   WHERE La_Id = @La_Id AND Steuersatz = @Steuersatz AND GueltigAb = @GueltigAb

  IF @Id IS NOT NULL AND @Delete = 1
  BEGIN
    BEGIN TRY
      DELETE FROM dbo.REt_MossSteuersaetze WHERE REt_MossSteuersaetze_Id = @Id
      SET @ErrorMsg = 'Der Steuersatz wurde erfolgreich gelöscht (' + @Text + ').'
    END TRY
    BEGIN CATCH
      SET @ErrorMsg = 'Beim Löschen des Steuersatzes (' + @Text + ') ist der Fehler mit der Nummer  ' + CAST(ERROR_NUMBER() AS NVARCHAR(10)) + ' aufgetreten.'
    END CATCH
  END
  ELSE IF @Id IS NOT NULL
  BEGIN
    BEGIN TRY
      UPDATE dbo.REt_MossSteuersaetze SET GueltigBis = @GueltigBis, Steuersatz = @Steuersatz WHERE REt_MossSteuersaetze_Id = @Id
      SET @ErrorMsg = 'Der Steuersatz wurde erfolgreich geändert (' + @Text + ').'
    END TRY
    BEGIN CATCH
      SET @ErrorMsg = 'Beim Ändern des Steuersatzes (' + @Text + ') ist der Fehler mit der Nummer  ' + CAST(ERROR_NUMBER() AS NVARCHAR(10)) + ' aufgetreten.'
    END CATCH
  END
  ELSE IF @Delete = 1
    SET @ErrorMsg = 'Beim Einfügen eines Steuersatzes muss der Parameter @Delete ungleich 1 sein. (' + @Text + ') Der Steuersatz wird nicht eingefügt.'
  ELSE
  BEGIN
    BEGIN TRY
      INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis) VALUES (@La_Id, @Steuersatz, @GueltigAb, @GueltigBis)
      SET @ErrorMsg = 'Der Steuersatz wurde erfolgreich eingefügt (' + @Text + ').'
    END TRY
    BEGIN CATCH
      SET @ErrorMsg = 'Beim Einfügen des Steuersatzes (' + @Text + ') ist der Fehler mit der Nummer  ' + CAST(ERROR_NUMBER() AS NVARCHAR(10)) + ' aufgetreten.'
    END CATCH
  END
END
GO

-- 22. Northern Ireland (XI), a country of its own for the OSS since 01.01.2021
IF NOT EXISTS (SELECT * FROM dbo.Land WHERE dcISO2 = 'XI' OR La_Name = 'Nordirland')
BEGIN
  DECLARE @La_Id INT
  DECLARE @Identity INT
  SELECT @La_Id = MAX(La_Id) + 1 FROM dbo.Land
  SET @Identity = ISNULL(COLUMNPROPERTY(OBJECT_ID('dbo.Land'), 'La_Id', 'IsIdentity'), 0)
  IF @La_Id > 0
  BEGIN
    IF @Identity = 1
      SET IDENTITY_INSERT dbo.Land ON
    INSERT INTO dbo.Land (La_Id, La_Kurz, La_Name, La_KZ, La_WaehrungBez, La_WaehrungKz, La_EUR_Kurs, dcLandtyp, dcKFZ, dcISO2, dlLaendernummer, dcKurzbez)
      VALUES (@La_Id, 'NIR', 'Nordirland', 2, 'Pfund Sterling', 'GBP', 0.0, 'PS', 'NI', 'XI', 6, 'NORDIR')
    IF @Identity = 1
      SET IDENTITY_INSERT dbo.Land OFF
  END
END
GO

-- 23. The OSS rates from 01.07.2021
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'REp_MossSteuersaetzePersist' AND type IN ('P', 'PC'))
BEGIN
  DECLARE @La_Kurz NVARCHAR(4)
  DECLARE @ErrorMsg NVARCHAR(255)
  DECLARE @GueltigAb DATETIME
  SET @GueltigAb = CAST('01.07.2021' AS DATETIME)

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'BE'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 0, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 6, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 12, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 21, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'BG'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 9, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 20, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'DK'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 0, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 25, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'DE'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 7, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 19, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'EE'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 9, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 14, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 20, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'FI'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 10, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 14, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 24, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'FR'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 0, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 2.1, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5.5, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 10, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 20, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'GR'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 6, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 13, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 16, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 24, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'IE'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 0, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 4.8, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 9, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 13.5, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 23, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'IT'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 4, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 10, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 22, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'HR'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 13, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 24, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'LV'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 12, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 21, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'LT'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 9, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 21, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'LU'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 3, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 8, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 14, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 17, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'MT'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 7, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 18, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'NL'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 9, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 21, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'XI'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 20, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'AT'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 10, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 13, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 19, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 20, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'PL'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 8, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 23, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'PT'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 6, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 13, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 18, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 22, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 23, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'RO'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 9, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 19, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'SE'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 0, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 6, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 12, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 25, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'SK'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 10, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 20, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'SI'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 9.5, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 22, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'ES'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 4, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 10, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 21, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'CZ'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 10, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 15, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 21, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'HU'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 18, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 27, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'CY'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 9, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 19, @GueltigAb, NULL, 0, @ErrorMsg OUTPUT
  END
END
GO

-- 24. Rates of an earlier rate list that do not hold from 01.07.2021
IF EXISTS (SELECT * FROM sysobjects WHERE name = 'REp_MossSteuersaetzePersist' AND type IN ('P', 'PC'))
BEGIN
  DECLARE @La_Kurz NVARCHAR(4)
  DECLARE @ErrorMsg NVARCHAR(255)
  DECLARE @GueltigAb DATETIME
  SET @GueltigAb = CAST('01.07.2021' AS DATETIME)

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'BE'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 1, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'BG'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 7, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'FR'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 6, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 13, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 16, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 23, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 24, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'GR'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 23, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'IE'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 2.5, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 21, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'IT'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 16, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'HR'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 25, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'NL'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 5, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 20, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'PT'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 30, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
  END

  SET @La_Kurz = NULL
  SELECT @La_Kurz = La_Kurz FROM dbo.Land WHERE dcISO2 = 'RO'
  IF @La_Kurz IS NOT NULL
  BEGIN
    EXEC dbo.REp_MossSteuersaetzePersist @La_Kurz, 20, @GueltigAb, NULL, 1, @ErrorMsg OUTPUT
  END
END
GO

-- 25. Booking lines: the OSS rate
IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'flOssStSatzId' AND id = OBJECT_ID('dbo.Buchung'))
  ALTER TABLE dbo.Buchung ADD flOssStSatzId INT NULL
EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'Buchung', @ColumnName = 'flOssStSatzId', @ColumnDescription = 'Fremdschlüssel auf die Tabelle REt_MossSteuersaetze', @ColumnIDType = 0, @ColumnAnonymisieren = 0
GO

IF NOT EXISTS (SELECT * FROM sys.foreign_keys WHERE name = 'UDBuch_REt_MossSteuersaetze_ID_flOssStSatzId' AND parent_object_id = OBJECT_ID('dbo.Buchung'))
BEGIN
  ALTER TABLE dbo.Buchung WITH CHECK ADD CONSTRAINT UDBuch_REt_MossSteuersaetze_ID_flOssStSatzId
    FOREIGN KEY (flOssStSatzId) REFERENCES dbo.REt_MossSteuersaetze (REt_MossSteuersaetze_ID)
  EXEC dbo.SYSp_MetaRelation_Persist @MasterTableName = 'REt_MossSteuersaetze', @MasterColumnName = 'REt_MossSteuersaetze_ID',
       @DetailTableName = 'Buchung', @DetailColumnName = 'flOssStSatzId', @RelationName = 'UDBuch_REt_MossSteuersaetze_ID_flOssStSatzId', @RelationType = 1
END
GO

-- 27. Ireland's standard rate of 21 % from 01.09.2020 and 23 % again from 01.03.2021. A detail row added
-- here is copied to the rates at once (the copy of statement 8 ran before it), and the copied rates
-- of Ireland end the day before their next detail row, as statement 8 would have made them.
IF NOT EXISTS (SELECT * FROM dbo.tLandDetails d INNER JOIN dbo.Land l ON l.La_Id = d.flLand
                WHERE l.dcISO2 = 'IE' AND d.ddGueltigAb = CAST('01.09.2020' AS DATETIME))
BEGIN
  INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, CAST('01.09.2020' AS DATETIME), 1, 21 FROM dbo.Land WHERE dcISO2 = 'IE'

  INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT l.La_Id, 21, CAST('01.09.2020' AS DATETIME), NULL
    FROM dbo.Land l
   WHERE l.dcISO2 = 'IE'
     AND NOT EXISTS (SELECT * FROM dbo.REt_MossSteuersaetze r
                      WHERE r.La_Id = l.La_Id AND r.Steuersatz = 21 AND r.GueltigAb = CAST('01.09.2020' AS DATETIME))

  UPDATE r SET GueltigBis = (SELECT DATEADD(day, -1, MIN(n.ddGueltigAb)) FROM dbo.tLandDetails n
                              WHERE n.flLand = ld.flLand AND n.ddGueltigAb > ld.ddGueltigAb)
    FROM dbo.REt_MossSteuersaetze r
   INNER JOIN dbo.tLandDetails ld ON ld.flLand = r.La_Id AND ld.ddGueltigAb = r.GueltigAb AND ld.dwStandardsteuersatz = r.Steuersatz
   INNER JOIN dbo.Land l ON l.La_Id = ld.flLand
   WHERE l.dcISO2 = 'IE'
END
GO

IF NOT EXISTS (SELECT * FROM dbo.tLandDetails d INNER JOIN dbo.Land l ON l.La_Id = d.flLand
                WHERE l.dcISO2 = 'IE' AND d.ddGueltigAb = CAST('01.03.2021' AS DATETIME))
BEGIN
  INSERT INTO dbo.tLandDetails (flLand, ddGueltigAb, dlLaendergruppe, dwStandardsteuersatz)
  SELECT La_Id, CAST('01.03.2021' AS DATETIME), 1, 23 FROM dbo.Land WHERE dcISO2 = 'IE'

  INSERT INTO dbo.REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb, GueltigBis)
  SELECT l.La_Id, 23, CAST('01.03.2021' AS DATETIME), NULL
    FROM dbo.Land l
   WHERE l.dcISO2 = 'IE'
     AND NOT EXISTS (SELECT * FROM dbo.REt_MossSteuersaetze r
                      WHERE r.La_Id = l.La_Id AND r.Steuersatz = 23 AND r.GueltigAb = CAST('01.03.2021' AS DATETIME))

  UPDATE r SET GueltigBis = (SELECT DATEADD(day, -1, MIN(n.ddGueltigAb)) FROM dbo.tLandDetails n
                              WHERE n.flLand = ld.flLand AND n.ddGueltigAb > ld.ddGueltigAb)
    FROM dbo.REt_MossSteuersaetze r
   INNER JOIN dbo.tLandDetails ld ON ld.flLand = r.La_Id AND ld.ddGueltigAb = r.GueltigAb AND ld.dwStandardsteuersatz = r.Steuersatz
   INNER JOIN dbo.Land l ON l.La_Id = ld.flLand
   WHERE l.dcISO2 = 'IE'
END
GO

-- 29. The UD relations are kept out of the metadata, so that the database reorganisation leaves them
DELETE FROM dbo.tSysQarnRelations WHERE dcRelationName LIKE '%UDBusSatz%'
GO
