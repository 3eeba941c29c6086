-- The rates of a tax key, each valid from a day, with the accounts it posts to and its EU
-- marker (0 to 9).
CREATE TABLE dbo.Steuersatz (
  Stsatz_ID INT IDENTITY(1,1) NOT NULL,
  Stschl_ID INT NOT NULL,
  Stsatz_Bezeichnung NVARCHAR(50) NULL,
  Stsatz_GueltigVon DATETIME NOT NULL,
  Stsatz_GueltigBis DATETIME NULL,
  Stsatz_Prozent DECIMAL(9,2) NOT NULL DEFAULT 0,
  Stsatz_Kto_faellig INT NULL,
  Stsatz_Kto_nicht_faellig INT NULL,
  Stsatz_Skonto_Kto INT NULL,
  Stsatz_Erwerb_Kto INT NULL,
  Stsatz_Kz_EU TINYINT NOT NULL DEFAULT 0,
  Stsatz_Anteil_privat DECIMAL(9,2) NULL,
  Stsatz_Kto_auf INT NULL,
  diVorsteuerBuchungskonto SMALLINT NOT NULL DEFAULT 0,
  dlKtoVStFolgepabz INT NULL,
  dlKtoUStFolgepfaellig INT NULL,
  CONSTRAINT PK_Steuersatz PRIMARY KEY CLUSTERED (Stsatz_ID),
  CONSTRAINT FK_Steuersatz_tSteuerschluessel FOREIGN KEY (Stschl_ID) REFERENCES dbo.tSteuerschluessel (StSchl_Id)
)
CREATE INDEX IDX_Steuersatz_Stschl_ID ON dbo.Steuersatz (Stschl_ID, Stsatz_GueltigVon)
