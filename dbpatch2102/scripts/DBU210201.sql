-- Release 21.02, build 1
-- 1. Portal messages of the new category KVT; invoice-list templates with the tab "Rg-Status".
-- 2. Table eBescheidDaten (the data of tax assessments received through the portal).

IF NOT EXISTS (SELECT * FROM dbo.PortalMsgCategories WHERE MsgCategoryValue = 'KVT')
BEGIN
  DECLARE @MsgCategoryId INT
  SELECT @MsgCategoryId = ISNULL(MAX(MsgCategoryId), 0) + 1 FROM dbo.PortalMsgCategories
  INSERT INTO dbo.PortalMsgCategories (MsgCategoryId, MsgCategoryValue, IsCommonType)
    VALUES (@MsgCategoryId, 'KVT', 0)
  UPDATE dbo.PortalMsgTypesAssign SET MsgCategoryId = @MsgCategoryId WHERE MsgTypeId IN (150, 151)
  IF NOT EXISTS (SELECT * FROM dbo.PortalMsgTypesAssign WHERE MsgTypeId = 152)
    INSERT INTO dbo.PortalMsgTypesAssign (MsgTypeId, MsgCategoryId, MsgDirection)
      VALUES (152, @MsgCategoryId, 0)
END

UPDATE dbo.Dokumentvorlagen
   SET DokV_DocPropTabCaptions = 'Auswahl|Dokument|Ausgabe|Sortierung|Rg-Status',
       DokV_PropTabCaptions = 'Auswahl|Dokument|Ausgabe|Sortierung|Rg-Status'
 WHERE App_Id IN (1830, 1840, 1860)
   AND DokV_Key = 1
   AND ISNULL(DokV_PropTabCaptions, '') NOT LIKE '%Rg-Status%'
GO

IF NOT EXISTS (SELECT * FROM sys.tables WHERE name = 'eBescheidDaten')
BEGIN
  CREATE TABLE dbo.eBescheidDaten (
    Id INT IDENTITY(1,1) NOT NULL,
    PostbuchId INT NULL,
    PortalMsgGuid VARCHAR(40) NOT NULL,
    MeldungsId VARCHAR(40) NOT NULL,
    Vorgang NVARCHAR(50) NOT NULL CONSTRAINT DF_eBescheidDaten_Vorgang DEFAULT '01',
    Bescheiddatum DATETIME NOT NULL,
    PdfBlob VARBINARY(MAX) NULL,
    CONSTRAINT PK_eBescheidDaten PRIMARY KEY CLUSTERED (Id ASC)
  )

  EXEC dbo.SYSp_MetaTable_Persist @TableName = 'eBescheidDaten', @TableDescription = 'v21.02 - Bescheid-Daten'
  EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eBescheidDaten', @ColumnName = 'Id', @ColumnDescription = 'Primärschlüssel, Eindeutige Id', @ColumnIDType = 4, @ColumnAnonymisieren = 0
  EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eBescheidDaten', @ColumnName = 'PostbuchId', @ColumnDescription = 'Id des Postbucheintrages', @ColumnIDType = 0, @ColumnAnonymisieren = 0
  EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eBescheidDaten', @ColumnName = 'PortalMsgGuid', @ColumnDescription = 'Guid der PortalMessage', @ColumnIDType = 0, @ColumnAnonymisieren = 0
  EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eBescheidDaten', @ColumnName = 'MeldungsId', @ColumnDescription = 'Guid zum ADS', @ColumnIDType = 0, @ColumnAnonymisieren = 0
  EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eBescheidDaten', @ColumnName = 'Vorgang', @ColumnDescription = 'Steuervorgang', @ColumnIDType = 0, @ColumnAnonymisieren = 0
  EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eBescheidDaten', @ColumnName = 'Bescheiddatum', @ColumnDescription = 'Bescheiddatum aus Portalnachricht', @ColumnIDType = 0, @ColumnAnonymisieren = 0
  EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eBescheidDaten', @ColumnName = 'PdfBlob', @ColumnDescription = 'Pdf-Datei', @ColumnIDType = 0, @ColumnAnonymisieren = 0
  EXEC dbo.SYSp_MetaIndex_Persist @TableName = 'eBescheidDaten', @ColumnName = 'Id', @IndexName = 'PK_eBescheidDaten', @ColumnOrder = 0, @IndexOrder = 1, @IndexType = 2, @Description = 'Primärindex'
END

-- Not entered in the metadata: the database reorganisation would drop it and make it again
-- without the INCLUDE columns. The prefix UD keeps the administration tools from deleting it.
IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = 'UD_NCI_MeldungsId_Vorgang' AND object_id = OBJECT_ID('dbo.eBescheidDaten'))
  CREATE NONCLUSTERED INDEX UD_NCI_MeldungsId_Vorgang ON dbo.eBescheidDaten (Vorgang ASC, MeldungsId ASC)
    INCLUDE (PostbuchId, Bescheiddatum, PdfBlob)
GO
