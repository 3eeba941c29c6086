-- Release 21.02, build 6
-- 1. RcSyncTime.SyncVersion.
-- 2. Order texts of type 3: empty ones and duplicates removed.

IF NOT EXISTS (SELECT * FROM syscolumns WHERE name = 'SyncVersion' AND id = OBJECT_ID('dbo.RcSyncTime'))
  ALTER TABLE dbo.RcSyncTime ADD SyncVersion SMALLINT NOT NULL CONSTRAINT DF_RcSyncTime_SyncVersion DEFAULT 0
GO

DELETE FROM dbo.AuftragTeilText_v4
 WHERE dlAufTextTyp = 3 AND Txt_Text = ''

-- Of texts that agree in text, order and type, the one with the smallest id stays.
DELETE t1
  FROM dbo.AuftragTeilText_v4 t1
 WHERE t1.dlAufTextTyp = 3
   AND EXISTS (SELECT * FROM dbo.AuftragTeilText_v4 t2
                WHERE t2.Txt_Text = t1.Txt_Text
                  AND t2.flAuftrag = t1.flAuftrag
                  AND t2.dlAufTextTyp = t1.dlAufTextTyp
                  AND t2.Txt_Id < t1.Txt_Id)
GO
