-- Test rows on top of the demo data, for the foreign keys and their mapping.
-- KR1 key 5 (input tax 19 %) mapped to a second own key of chart 1, input key 19, beside key 9.
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT s.StSchl_Id, f.StSchF_ID FROM dbo.tSteuerschluessel s, dbo.tSteuerschluesselForeign f
  WHERE s.Kr_Id = 1 AND s.StSchl_Art = 2 AND s.StSchl_Nr = 19
    AND f.StSchF_System = 1 AND f.StSchF_KR = N'KR1' AND f.StSchF_Art = 2 AND f.StSchF_Nr = 5
-- A key of system 3 whose chart holds a quote, a comment, a semicolon and GO on a line of its
-- own, mapped to own key 3 of chart 1.
INSERT INTO dbo.tSteuerschluesselForeign (StSchF_KR, StSchF_Art, StSchF_Nr, StSchF_Bezeichnung, StSchF_System, dlSachverhalt13b)
  VALUES (N'K''R; --' + CHAR(10) + N'GO', 1, 1, N'USt 19 %', 3, 0)
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT s.StSchl_Id, f.StSchF_ID FROM dbo.tSteuerschluessel s, dbo.tSteuerschluesselForeign f
  WHERE s.Kr_Id = 1 AND s.StSchl_Art = 1 AND s.StSchl_Nr = 3 AND f.StSchF_System = 3
-- A mapping of KR2 key 2 to an own key that is gone (the suite leaves such mappings behind when
-- an own key is deleted): the key counts as unmapped.
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT 9999, f.StSchF_ID FROM dbo.tSteuerschluesselForeign f
  WHERE f.StSchF_System = 1 AND f.StSchF_KR = N'KR2' AND f.StSchF_Art = 1 AND f.StSchF_Nr = 2
