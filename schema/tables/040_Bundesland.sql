-- The federal states.
CREATE TABLE dbo.Bundesland (
  Bul_Id INT IDENTITY(1,1) NOT NULL,
  Bul_Name NVARCHAR(50) NOT NULL,
  dcKey NVARCHAR(5) NULL,
  CONSTRAINT PK_Bundesland PRIMARY KEY CLUSTERED (Bul_Id)
)
