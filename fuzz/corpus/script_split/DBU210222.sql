UPDATE dbo.tTest SET dlNr = dlNr
GO
