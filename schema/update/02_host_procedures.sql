-- The procedures of the schema catalogue that update scripts call, and dbo.ConstraintExists.
-- Each Persist procedure inserts the entry or, when it exists, replaces its values, so a
-- script can run them again.

CREATE PROCEDURE dbo.SYSp_MetaTable_Persist
  @TableName NVARCHAR(128),
  @TableDescription NVARCHAR(500) = ''
AS
BEGIN
  SET NOCOUNT ON
  IF EXISTS (SELECT idSysQarnTable FROM dbo.tSysQarnTables WHERE dcTableName = @TableName)
    UPDATE dbo.tSysQarnTables SET dcDescription = ISNULL(@TableDescription, '') WHERE dcTableName = @TableName
  ELSE
    INSERT INTO dbo.tSysQarnTables (dcTableName, dcDescription) VALUES (@TableName, ISNULL(@TableDescription, ''))
END
GO

-- A column of a table that the catalogue does not know yet enters the table with an empty
-- description.
CREATE PROCEDURE dbo.SYSp_MetaColumn_Persist
  @TableName NVARCHAR(128),
  @ColumnName NVARCHAR(128),
  @ColumnDescription NVARCHAR(500) = '',
  @ColumnIDType INT = 0,
  @ColumnAnonymisieren SMALLINT = 0
AS
BEGIN
  SET NOCOUNT ON
  DECLARE @TableId INT
  IF NOT EXISTS (SELECT idSysQarnTable FROM dbo.tSysQarnTables WHERE dcTableName = @TableName)
    INSERT INTO dbo.tSysQarnTables (dcTableName, dcDescription) VALUES (@TableName, '')
  SELECT @TableId = idSysQarnTable FROM dbo.tSysQarnTables WHERE dcTableName = @TableName
  IF EXISTS (SELECT idSysQarnColumn FROM dbo.tSysQarnColumns WHERE flSysQarnTable = @TableId AND dcColumnName = @ColumnName)
    UPDATE dbo.tSysQarnColumns
       SET dcDescription = ISNULL(@ColumnDescription, ''), dlIDType = ISNULL(@ColumnIDType, 0),
           dbAnonymisieren = ISNULL(@ColumnAnonymisieren, 0)
     WHERE flSysQarnTable = @TableId AND dcColumnName = @ColumnName
  ELSE
    INSERT INTO dbo.tSysQarnColumns (flSysQarnTable, dcColumnName, dcDescription, dlIDType, dbAnonymisieren)
    VALUES (@TableId, @ColumnName, ISNULL(@ColumnDescription, ''), ISNULL(@ColumnIDType, 0), ISNULL(@ColumnAnonymisieren, 0))
END
GO

-- One call per index column: @IndexOrder is the column's position in the index (from 1),
-- @ColumnOrder 0 ascending or 1 descending, @IndexType 1 index, 2 primary index, 3 unique.
CREATE PROCEDURE dbo.SYSp_MetaIndex_Persist
  @TableName NVARCHAR(128),
  @ColumnName NVARCHAR(128),
  @IndexName NVARCHAR(128),
  @ColumnOrder INT = 0,
  @IndexOrder INT = 1,
  @IndexType INT = 1,
  @Description NVARCHAR(500) = ''
AS
BEGIN
  SET NOCOUNT ON
  DECLARE @TableId INT
  IF NOT EXISTS (SELECT idSysQarnTable FROM dbo.tSysQarnTables WHERE dcTableName = @TableName)
    INSERT INTO dbo.tSysQarnTables (dcTableName, dcDescription) VALUES (@TableName, '')
  SELECT @TableId = idSysQarnTable FROM dbo.tSysQarnTables WHERE dcTableName = @TableName
  IF EXISTS (SELECT idSysQarnIndex FROM dbo.tSysQarnIndexes
              WHERE flSysQarnTable = @TableId AND dcIndexName = @IndexName AND dcColumnName = @ColumnName)
    UPDATE dbo.tSysQarnIndexes
       SET dlColumnOrder = ISNULL(@ColumnOrder, 0), dlIndexOrder = ISNULL(@IndexOrder, 1),
           dlIndexType = ISNULL(@IndexType, 1), dcDescription = ISNULL(@Description, '')
     WHERE flSysQarnTable = @TableId AND dcIndexName = @IndexName AND dcColumnName = @ColumnName
  ELSE
    INSERT INTO dbo.tSysQarnIndexes (flSysQarnTable, dcIndexName, dcColumnName, dlColumnOrder, dlIndexOrder, dlIndexType, dcDescription)
    VALUES (@TableId, @IndexName, @ColumnName, ISNULL(@ColumnOrder, 0), ISNULL(@IndexOrder, 1), ISNULL(@IndexType, 1), ISNULL(@Description, ''))
END
GO

-- @RelationType: 1 normal, 4 delete cascade, 6 set null.
CREATE PROCEDURE dbo.SYSp_MetaRelation_Persist
  @MasterTableName NVARCHAR(128),
  @MasterColumnName NVARCHAR(128),
  @DetailTableName NVARCHAR(128),
  @DetailColumnName NVARCHAR(128),
  @RelationName NVARCHAR(128),
  @RelationType INT = 1
AS
BEGIN
  SET NOCOUNT ON
  IF EXISTS (SELECT idSysQarnRelation FROM dbo.tSysQarnRelations WHERE dcRelationName = @RelationName)
    UPDATE dbo.tSysQarnRelations
       SET dcMasterTable = @MasterTableName, dcMasterColumn = @MasterColumnName,
           dcDetailTable = @DetailTableName, dcDetailColumn = @DetailColumnName,
           dlRelationType = ISNULL(@RelationType, 1)
     WHERE dcRelationName = @RelationName
  ELSE
    INSERT INTO dbo.tSysQarnRelations (dcRelationName, dcMasterTable, dcMasterColumn, dcDetailTable, dcDetailColumn, dlRelationType)
    VALUES (@RelationName, @MasterTableName, @MasterColumnName, @DetailTableName, @DetailColumnName, ISNULL(@RelationType, 1))
END
GO

-- 1 when the table has a constraint (primary key, unique, foreign key, default or check) of
-- that name, 0 when it has none.
CREATE FUNCTION dbo.ConstraintExists (@TableName NVARCHAR(128), @ConstraintName NVARCHAR(128))
RETURNS INT
AS
BEGIN
  IF EXISTS (SELECT name FROM sys.objects
              WHERE name = @ConstraintName AND parent_object_id = OBJECT_ID(@TableName)
                AND type IN ('PK', 'UQ', 'F', 'D', 'C'))
    RETURN 1
  RETURN 0
END
GO
