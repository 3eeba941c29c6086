-- Demo rows at version 21.01 for the System area's migrations of release 21.2, beside those of
-- 01_update_demo.sql: a client with a current year but no bank account (nothing to decide), a
-- message template whose kinds hold an element that is no kind number, and one without any
-- property string.

INSERT INTO dbo.Person_v4 (Ps_Id, Ps_Nr, Ps_KurzName, Ps_Name) VALUES
  (7, 10005, 'NEUMANN', 'Nora Neumann, Gründung 2021')
GO
INSERT INTO dbo.Personalie (Pl_Id, Ps_Id, Pl_Art) VALUES (7, 7, 1)
GO
INSERT INTO dbo.Mandant_Zeit (Mzt_Id, Pl_Id, Zt_Id, dbCurrentYear) VALUES (7, 7, 2, -1)
GO

-- "Fax" is no kind number: it stays, and kind 26 is added after it.
INSERT INTO dbo.Dokumentvorlagen (DokV_Id, Reg_Id, App_Id, DokV_Original, DokV_Titel, DokV_Key, DokV_PropTabCaptions, DokV_DocPropTabCaptions, DokV_PropString) VALUES
  (1631, 113, 163, -1, 'Nachricht an Behörde', 1, 'Auswahl', 'Auswahl', 'Nachrichtenart=8:12,Fax;bSignatur=11:-1'),
  (1632, 113, 163, -1, 'Nachricht (frei)', 1, 'Auswahl', 'Auswahl', NULL)
GO
