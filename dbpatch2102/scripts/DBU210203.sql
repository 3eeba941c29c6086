-- Release 21.02, build 3
-- Portal message type 153 in category 25.

IF NOT EXISTS (SELECT * FROM dbo.PortalMsgTypesAssign WHERE MsgTypeId = 153)
  INSERT INTO dbo.PortalMsgTypesAssign (MsgTypeId, MsgCategoryId, MsgDirection) VALUES (153, 25, 0)
GO
