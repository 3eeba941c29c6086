-- Countries: names, short codes, currency and the type letters that decide in which lists a
-- country appears ("P" addresses, "S" tax).
CREATE TABLE dbo.Land (
  La_Id INT IDENTITY(1,1) NOT NULL,
  La_Kurz NVARCHAR(4) NOT NULL,
  La_Name NVARCHAR(50) NOT NULL,
  La_KZ TINYINT NULL,
  La_WaehrungBez NVARCHAR(30) NULL,
  La_WaehrungKz NVARCHAR(5) NULL,
  La_EUR_Kurs FLOAT NULL,
  dcLandtyp NVARCHAR(10) NULL,
  dcKFZ NVARCHAR(5) NULL,
  dcISO2 NCHAR(2) NULL,
  dlLaendernummer INT NULL,
  dcKurzbez NVARCHAR(20) NULL,
  dlLaendergruppe INT NULL,
  CONSTRAINT PK_Land PRIMARY KEY CLUSTERED (La_Id)
)
CREATE UNIQUE INDEX IDX_UNIQUE_Land_La_Kurz ON dbo.Land (La_Kurz)
