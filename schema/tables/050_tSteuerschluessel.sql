-- The tax keys of the own accounting side, per chart of accounts (Kr_Id); StSchl_Art is the
-- tax type: 1 output tax, 2 input tax.
CREATE TABLE dbo.tSteuerschluessel (
  StSchl_Id INT IDENTITY(1,1) NOT NULL,
  Kr_Id INT NOT NULL,
  StSchl_Art TINYINT NOT NULL,
  StSchl_Nr INT NOT NULL,
  StSchl_Bezeichnung NVARCHAR(50) NULL,
  StSchl_Datum DATETIME NULL,
  StSchl_Mitarbeiter INT NULL,
  CONSTRAINT PK_tSteuerschluessel PRIMARY KEY CLUSTERED (StSchl_Id)
)
CREATE INDEX IDX_tSteuerschluessel_Kr_Id_Art_Nr ON dbo.tSteuerschluessel (Kr_Id, StSchl_Art, StSchl_Nr)
