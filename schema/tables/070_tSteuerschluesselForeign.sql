-- The tax keys of foreign accounting systems (StSchF_System, a value of the system
-- enumeration), per chart of accounts of that system (empty or NULL: keys without chart).
CREATE TABLE dbo.tSteuerschluesselForeign (
  StSchF_ID INT IDENTITY(1,1) NOT NULL,
  StSchF_KR NVARCHAR(20) NULL,
  StSchF_Art TINYINT NOT NULL,
  StSchF_Nr INT NOT NULL,
  StSchF_Bezeichnung NVARCHAR(50) NULL,
  StSchF_System INT NOT NULL,
  dlSachverhalt13b INT NOT NULL DEFAULT 0,
  CONSTRAINT PK_tSteuerschluesselForeign PRIMARY KEY CLUSTERED (StSchF_ID)
)
