CREATE VIEW dbo.vLand AS SELECT La_Id, La_Name FROM dbo.Land WHERE Aktiv = 1
GO
CREATE UNIQUE INDEX IX_Land_Name ON dbo.Land (La_Name)
GO
SELECT v.La_Name, (SELECT MAX(Sa_Wert) FROM dbo.Satz WHERE Sa_La_Id = v.La_Id) FROM dbo.vLand v
DROP VIEW dbo.vLand; DROP INDEX IX_Land_Name ON dbo.Land