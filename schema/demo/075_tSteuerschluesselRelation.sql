-- Mappings of own tax keys to foreign ones. Chart 1 maps most keys to system 1 chart KR1; the
-- KR1 key 4 is mapped to a key of chart 2 only, KR1 key 1 to keys of both charts; KR1 key 8,
-- KR2 keys 2 and 6 and the system 2 keys 102 and 201 are not mapped.
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT s.StSchl_Id, f.StSchF_ID FROM dbo.tSteuerschluessel s, dbo.tSteuerschluesselForeign f
  WHERE s.Kr_Id = 1 AND s.StSchl_Art = 1 AND s.StSchl_Nr = 3
    AND f.StSchF_System = 1 AND f.StSchF_KR = N'KR1' AND f.StSchF_Art = 1 AND f.StSchF_Nr = 1
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT s.StSchl_Id, f.StSchF_ID FROM dbo.tSteuerschluessel s, dbo.tSteuerschluesselForeign f
  WHERE s.Kr_Id = 1 AND s.StSchl_Art = 1 AND s.StSchl_Nr = 2
    AND f.StSchF_System = 1 AND f.StSchF_KR = N'KR1' AND f.StSchF_Art = 1 AND f.StSchF_Nr = 2
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT s.StSchl_Id, f.StSchF_ID FROM dbo.tSteuerschluessel s, dbo.tSteuerschluesselForeign f
  WHERE s.Kr_Id = 1 AND s.StSchl_Art = 1 AND s.StSchl_Nr = 10
    AND f.StSchF_System = 1 AND f.StSchF_KR = N'KR1' AND f.StSchF_Art = 1 AND f.StSchF_Nr = 3
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT s.StSchl_Id, f.StSchF_ID FROM dbo.tSteuerschluessel s, dbo.tSteuerschluesselForeign f
  WHERE s.Kr_Id = 1 AND s.StSchl_Art = 2 AND s.StSchl_Nr = 9
    AND f.StSchF_System = 1 AND f.StSchF_KR = N'KR1' AND f.StSchF_Art = 2 AND f.StSchF_Nr = 5
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT s.StSchl_Id, f.StSchF_ID FROM dbo.tSteuerschluessel s, dbo.tSteuerschluesselForeign f
  WHERE s.Kr_Id = 1 AND s.StSchl_Art = 2 AND s.StSchl_Nr = 8
    AND f.StSchF_System = 1 AND f.StSchF_KR = N'KR1' AND f.StSchF_Art = 2 AND f.StSchF_Nr = 6
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT s.StSchl_Id, f.StSchF_ID FROM dbo.tSteuerschluessel s, dbo.tSteuerschluesselForeign f
  WHERE s.Kr_Id = 1 AND s.StSchl_Art = 2 AND s.StSchl_Nr = 19
    AND f.StSchF_System = 1 AND f.StSchF_KR = N'KR1' AND f.StSchF_Art = 2 AND f.StSchF_Nr = 7
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT s.StSchl_Id, f.StSchF_ID FROM dbo.tSteuerschluessel s, dbo.tSteuerschluesselForeign f
  WHERE s.Kr_Id = 1 AND s.StSchl_Art = 2 AND s.StSchl_Nr = 94
    AND f.StSchF_System = 1 AND f.StSchF_KR = N'KR1' AND f.StSchF_Art = 2 AND f.StSchF_Nr = 9
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT s.StSchl_Id, f.StSchF_ID FROM dbo.tSteuerschluessel s, dbo.tSteuerschluesselForeign f
  WHERE s.Kr_Id = 2 AND s.StSchl_Art = 1 AND s.StSchl_Nr = 46
    AND f.StSchF_System = 1 AND f.StSchF_KR = N'KR1' AND f.StSchF_Art = 1 AND f.StSchF_Nr = 4
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT s.StSchl_Id, f.StSchF_ID FROM dbo.tSteuerschluessel s, dbo.tSteuerschluesselForeign f
  WHERE s.Kr_Id = 2 AND s.StSchl_Art = 1 AND s.StSchl_Nr = 3
    AND f.StSchF_System = 1 AND f.StSchF_KR = N'KR1' AND f.StSchF_Art = 1 AND f.StSchF_Nr = 1
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT s.StSchl_Id, f.StSchF_ID FROM dbo.tSteuerschluessel s, dbo.tSteuerschluesselForeign f
  WHERE s.Kr_Id = 2 AND s.StSchl_Art = 1 AND s.StSchl_Nr = 3
    AND f.StSchF_System = 1 AND f.StSchF_KR = N'KR2' AND f.StSchF_Art = 1 AND f.StSchF_Nr = 1
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT s.StSchl_Id, f.StSchF_ID FROM dbo.tSteuerschluessel s, dbo.tSteuerschluesselForeign f
  WHERE s.Kr_Id = 2 AND s.StSchl_Art = 2 AND s.StSchl_Nr = 9
    AND f.StSchF_System = 1 AND f.StSchF_KR = N'KR2' AND f.StSchF_Art = 2 AND f.StSchF_Nr = 5
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT s.StSchl_Id, f.StSchF_ID FROM dbo.tSteuerschluessel s, dbo.tSteuerschluesselForeign f
  WHERE s.Kr_Id = 1 AND s.StSchl_Art = 1 AND s.StSchl_Nr = 3
    AND f.StSchF_System = 2 AND (f.StSchF_KR IS NULL OR f.StSchF_KR = N'') AND f.StSchF_Art = 1 AND f.StSchF_Nr = 100
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT s.StSchl_Id, f.StSchF_ID FROM dbo.tSteuerschluessel s, dbo.tSteuerschluesselForeign f
  WHERE s.Kr_Id = 1 AND s.StSchl_Art = 1 AND s.StSchl_Nr = 2
    AND f.StSchF_System = 2 AND (f.StSchF_KR IS NULL OR f.StSchF_KR = N'') AND f.StSchF_Art = 1 AND f.StSchF_Nr = 101
INSERT INTO dbo.tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID)
  SELECT s.StSchl_Id, f.StSchF_ID FROM dbo.tSteuerschluessel s, dbo.tSteuerschluesselForeign f
  WHERE s.Kr_Id = 1 AND s.StSchl_Art = 2 AND s.StSchl_Nr = 9
    AND f.StSchF_System = 2 AND (f.StSchF_KR IS NULL OR f.StSchF_KR = N'') AND f.StSchF_Art = 2 AND f.StSchF_Nr = 200
