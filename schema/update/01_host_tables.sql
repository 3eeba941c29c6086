-- The update host's own tables: the database's version, the record of builds, the schema
-- catalogue that DBUDatabase and the SYSp_Meta*_Persist procedures keep, the key counters,
-- the document registers and the validity years of document templates.

-- The version of the database (one row, idDBVersion = 1): dlVersion is
-- major * 10000 + minor * 100 + build, dcVersion its dotted text ("21.02.22").
CREATE TABLE dbo.tSysDBVersion (
  idDBVersion INT NOT NULL,
  dlVersion INT NOT NULL,
  dcVersion NVARCHAR(20) NOT NULL,
  ddtGeaendertAm DATETIME NOT NULL,
  ddtLetztesUpdate DATETIME NULL,
  CONSTRAINT PK_tSysDBVersion PRIMARY KEY (idDBVersion)
)
GO
-- A database built from this schema stands at release 21.01.
INSERT INTO dbo.tSysDBVersion (idDBVersion, dlVersion, dcVersion, ddtGeaendertAm) VALUES (1, 210100, '21.01.0', GETDATE())
GO

-- One row per build that an update completed (DBUDatabase.gRecordBuild): its dotted version
-- and the tag the recording module passed ("2x3"), stored as given.
CREATE TABLE dbo.tSysDBBuilds (
  idDBBuild INT IDENTITY(1,1) NOT NULL,
  dcVersion NVARCHAR(20) NOT NULL,
  dcTag NVARCHAR(20) NOT NULL,
  ddtAm DATETIME NOT NULL DEFAULT GETDATE(),
  CONSTRAINT PK_tSysDBBuilds PRIMARY KEY (idDBBuild)
)
GO

-- The schema catalogue: tables, columns, indexes and relations with their descriptions.
CREATE TABLE dbo.tSysQarnTables (
  idSysQarnTable INT IDENTITY(1,1) NOT NULL,
  dcTableName NVARCHAR(128) NOT NULL,
  dcDescription NVARCHAR(500) NOT NULL DEFAULT '',
  dcApplication NVARCHAR(50) NULL,
  dlRegisterFlags INT NOT NULL DEFAULT 0,
  CONSTRAINT PK_tSysQarnTables PRIMARY KEY (idSysQarnTable)
)
GO
CREATE UNIQUE INDEX UQ_tSysQarnTables_dcTableName ON dbo.tSysQarnTables (dcTableName)
GO

-- dlIDType: 4 primary-key column, 0 any other. dlDataType, dlSize, dlAttribute and dcDefault
-- hold the column definition when DBUDatabase created the column, NULL otherwise.
CREATE TABLE dbo.tSysQarnColumns (
  idSysQarnColumn INT IDENTITY(1,1) NOT NULL,
  flSysQarnTable INT NOT NULL,
  dcColumnName NVARCHAR(128) NOT NULL,
  dcDescription NVARCHAR(500) NOT NULL DEFAULT '',
  dlIDType INT NOT NULL DEFAULT 0,
  dbAnonymisieren SMALLINT NOT NULL DEFAULT 0,
  dlDataType INT NULL,
  dlSize INT NULL,
  dlAttribute INT NULL,
  dcDefault NVARCHAR(255) NULL,
  CONSTRAINT PK_tSysQarnColumns PRIMARY KEY (idSysQarnColumn),
  CONSTRAINT FK_tSysQarnColumns_tSysQarnTables FOREIGN KEY (flSysQarnTable)
    REFERENCES dbo.tSysQarnTables (idSysQarnTable) ON DELETE CASCADE
)
GO
CREATE UNIQUE INDEX UQ_tSysQarnColumns_Table_Column ON dbo.tSysQarnColumns (flSysQarnTable, dcColumnName)
GO

-- One row per index column. dlIndexOrder: position of the column in the index (from 1);
-- dlColumnOrder: 0 ascending, 1 descending; dlIndexType: 1 index, 2 primary index, 3 unique.
CREATE TABLE dbo.tSysQarnIndexes (
  idSysQarnIndex INT IDENTITY(1,1) NOT NULL,
  flSysQarnTable INT NOT NULL,
  dcIndexName NVARCHAR(128) NOT NULL,
  dcColumnName NVARCHAR(128) NOT NULL,
  dlColumnOrder INT NOT NULL DEFAULT 0,
  dlIndexOrder INT NOT NULL DEFAULT 1,
  dlIndexType INT NOT NULL DEFAULT 1,
  dcDescription NVARCHAR(500) NOT NULL DEFAULT '',
  CONSTRAINT PK_tSysQarnIndexes PRIMARY KEY (idSysQarnIndex),
  CONSTRAINT FK_tSysQarnIndexes_tSysQarnTables FOREIGN KEY (flSysQarnTable)
    REFERENCES dbo.tSysQarnTables (idSysQarnTable) ON DELETE CASCADE
)
GO
CREATE UNIQUE INDEX UQ_tSysQarnIndexes_Index_Column ON dbo.tSysQarnIndexes (flSysQarnTable, dcIndexName, dcColumnName)
GO

-- dlRelationType: 1 normal (a master row with details cannot be deleted), 4 delete cascade
-- (the details go with their master), 6 set null (the details stay, their reference becomes
-- NULL).
CREATE TABLE dbo.tSysQarnRelations (
  idSysQarnRelation INT IDENTITY(1,1) NOT NULL,
  dcRelationName NVARCHAR(128) NOT NULL,
  dcMasterTable NVARCHAR(128) NOT NULL,
  dcMasterColumn NVARCHAR(128) NOT NULL,
  dcDetailTable NVARCHAR(128) NOT NULL,
  dcDetailColumn NVARCHAR(128) NOT NULL,
  dlRelationType INT NOT NULL DEFAULT 1,
  CONSTRAINT PK_tSysQarnRelations PRIMARY KEY (idSysQarnRelation)
)
GO
CREATE UNIQUE INDEX UQ_tSysQarnRelations_dcRelationName ON dbo.tSysQarnRelations (dcRelationName)
GO

-- The last key handed out for a table whose keys the applications number themselves
-- (DBUDatabase.gSyncKeyCounter brings it up to the table's highest key).
CREATE TABLE dbo.tSysKeyCounter (
  dcTableName NVARCHAR(128) NOT NULL,
  dlLastKey INT NOT NULL DEFAULT 0,
  CONSTRAINT PK_tSysKeyCounter PRIMARY KEY (dcTableName)
)
GO

-- The registers of the document files: dlRegisterNr in the file area dlAktenbereich
-- (1 permanent file, 2 year file). UpdatePublics.glGetRegisterId reads it.
CREATE TABLE dbo.tDokRegister (
  idDokRegister INT NOT NULL,
  dlRegisterNr INT NOT NULL,
  dlAktenbereich INT NOT NULL,
  dcBezeichnung NVARCHAR(100) NOT NULL DEFAULT '',
  CONSTRAINT PK_tDokRegister PRIMARY KEY (idDokRegister)
)
GO
CREATE UNIQUE INDEX UQ_tDokRegister_Nr_Bereich ON dbo.tDokRegister (dlRegisterNr, dlAktenbereich)
GO

-- The years in which a document template may be used (UpdatePublics.gSetTemplateValidity):
-- from dlJahrVon to dlJahrBis (0 = open end), per application, template key and variant.
CREATE TABLE dbo.tDokVGueltigkeit (
  idDokVGueltigkeit INT IDENTITY(1,1) NOT NULL,
  flIDApp INT NOT NULL,
  dlDokVKey INT NOT NULL,
  dlVariante INT NOT NULL DEFAULT 0,
  dlJahrVon INT NOT NULL,
  dlJahrBis INT NOT NULL DEFAULT 0,
  CONSTRAINT PK_tDokVGueltigkeit PRIMARY KEY (idDokVGueltigkeit)
)
GO
CREATE UNIQUE INDEX UQ_tDokVGueltigkeit ON dbo.tDokVGueltigkeit (flIDApp, dlDokVKey, dlVariante)
GO
