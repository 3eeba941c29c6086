-- Country data that changes over time: the country group and the standard VAT rate, each row
-- valid from its day until the next row of the same country.
CREATE TABLE dbo.tLandDetails (
  idLandDetails INT IDENTITY(1,1) NOT NULL,
  flLand INT NOT NULL,
  ddGueltigAb DATETIME NOT NULL,
  dlLaendergruppe INT NULL,
  dwStandardsteuersatz DECIMAL(9,2) NULL,
  CONSTRAINT PK_tLandDetails PRIMARY KEY CLUSTERED (idLandDetails),
  CONSTRAINT FK_tLandDetails_Land FOREIGN KEY (flLand) REFERENCES dbo.Land (La_Id) ON DELETE CASCADE
)
CREATE INDEX IDX_tLandDetails_flLand_ddGueltigAb ON dbo.tLandDetails (flLand, ddGueltigAb)
