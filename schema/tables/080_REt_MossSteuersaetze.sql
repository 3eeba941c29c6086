-- The one-stop-shop rates per country, each set valid from a day; at most one row per country,
-- day and rate. Same shape, names and constraints as the release 21.2 update creates when the
-- table is missing, so that the update finds it present.
CREATE TABLE dbo.REt_MossSteuersaetze (
  REt_MossSteuersaetze_Id INT IDENTITY(1,1) NOT NULL,
  La_Id INT NOT NULL,
  Steuersatz DECIMAL(9,2) NOT NULL,
  GueltigAb DATETIME NOT NULL,
  GueltigBis DATETIME NULL,
  RowVersion TIMESTAMP NOT NULL,
  CONSTRAINT PK_REt_MossSteuersaetze_Id PRIMARY KEY CLUSTERED (REt_MossSteuersaetze_Id),
  CONSTRAINT REt_MossSteuersaetze_Land_La_Id_La_Id FOREIGN KEY (La_Id) REFERENCES dbo.Land (La_Id) ON DELETE CASCADE
)
CREATE UNIQUE NONCLUSTERED INDEX IDX_UNIQUE_REt_MossSteuersaetze_La_ID_GueltigAb_Steuersatz
  ON dbo.REt_MossSteuersaetze (La_Id, GueltigAb, Steuersatz)
