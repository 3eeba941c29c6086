-- Release 21.02, build 7
-- The order group of a matter's orders follows the matter where the matter has one.

UPDATE a SET a.flAuftragsgruppe = g.flAuftragsgruppe
  FROM dbo.tMPAuftrag a
 INNER JOIN dbo.Angelegenheit_v4 g ON g.Ang_Id = a.flAngelegenheit
 WHERE g.flAuftragsgruppe IS NOT NULL
   AND (a.flAuftragsgruppe IS NULL OR a.flAuftragsgruppe <> g.flAuftragsgruppe)
GO
