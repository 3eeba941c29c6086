-- The mapping between own tax keys and foreign tax keys. The suite keeps no foreign keys here:
-- the lists tolerate mappings whose keys are gone.
CREATE TABLE dbo.tSteuerschluesselRelation (
  Rel_ID INT IDENTITY(1,1) NOT NULL,
  Rel_TalvexID INT NOT NULL,
  Rel_ForeignID INT NOT NULL,
  CONSTRAINT PK_tSteuerschluesselRelation PRIMARY KEY CLUSTERED (Rel_ID)
)
CREATE INDEX IDX_tSteuerschluesselRelation_Rel_TalvexID ON dbo.tSteuerschluesselRelation (Rel_TalvexID)
CREATE INDEX IDX_tSteuerschluesselRelation_Rel_ForeignID ON dbo.tSteuerschluesselRelation (Rel_ForeignID)
