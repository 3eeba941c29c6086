// A realistic install script in many GO batches, as scripts written for SQL Server guard each
// step with the catalogue: run twice on one database file, the second run changes nothing.
#include <unistd.h>

#include <filesystem>

#include "test_support.h"

namespace tsql::testing {
namespace {

const char* kInstallScript = R"(-- Job queue: install or bring up to date; safe to run again
USE [main]
GO
SET NOCOUNT ON
SET ANSI_NULLS ON
SET QUOTED_IDENTIFIER ON
SET ANSI_WARNINGS ON
GO
IF NOT EXISTS (SELECT name FROM master.dbo.sysdatabases WHERE name = DB_NAME())
  RAISERROR('The database is missing.', 16, 1)
IF (SELECT compatibility_level FROM sys.databases WHERE name = DB_NAME()) < 130
  RAISERROR('The database needs compatibility level 130.', 16, 1)
IF (SELECT is_read_committed_snapshot_on FROM sys.databases WHERE name = DB_NAME()) = 0
  ALTER DATABASE CURRENT SET READ_COMMITTED_SNAPSHOT ON WITH ROLLBACK IMMEDIATE
GO
DECLARE @rc INT
EXEC @rc = sp_getapplock @Resource = N'JobsInstall', @LockMode = 'Exclusive', @LockOwner = 'Session', @LockTimeout = 0
IF @rc < 0 RAISERROR('Another install is running.', 16, 1)
GO
IF NOT EXISTS (SELECT * FROM sys.schemas WHERE name = N'Jobs')
  EXEC(N'CREATE SCHEMA [Jobs] AUTHORIZATION [dbo]')
GO
IF NOT EXISTS (SELECT * FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = 'Jobs' AND TABLE_NAME = 'Queue')
BEGIN
  CREATE TABLE [Jobs].[Queue] (
    [Id] [int] IDENTITY(1,1) NOT NULL,
    [Name] [nvarchar](100) NOT NULL,
    [Payload] [nvarchar](max) NULL
    CONSTRAINT [PK_Jobs_Queue] PRIMARY KEY CLUSTERED ([Id] ASC) WITH (PAD_INDEX = OFF) ON [PRIMARY]
  ) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]
END
GO
IF NOT EXISTS (SELECT * FROM sysindexes WHERE id = OBJECT_ID(N'[Jobs].[Queue]') AND name = N'IX_Queue_Name')
  CREATE NONCLUSTERED INDEX [IX_Queue_Name] ON [Jobs].[Queue] ([Name])
GO
IF OBJECT_ID(N'[dbo].[JobLog]', N'U') IS NULL
  CREATE TABLE [dbo].[JobLog] ([LogId] INT IDENTITY(1,1) NOT NULL CONSTRAINT [PK_JobLog] PRIMARY KEY,
                               [QueueId] INT NOT NULL, [Message] NVARCHAR(200) NOT NULL)
GO
IF NOT EXISTS (SELECT * FROM sysforeignkeys WHERE constid = OBJECT_ID(N'FK_JobLog_Queue'))
  ALTER TABLE [dbo].[JobLog] ADD CONSTRAINT [FK_JobLog_Queue] FOREIGN KEY ([QueueId]) REFERENCES [Jobs].[Queue] ([Id])
GO
IF NOT EXISTS (SELECT * FROM sysindexkeys k JOIN sysindexes i ON i.id = k.id AND i.indid = k.indid
               WHERE i.name = 'IX_JobLog_QueueId' AND COL_NAME(k.id, k.colid) = 'QueueId')
  CREATE INDEX [IX_JobLog_QueueId] ON [dbo].[JobLog] ([QueueId])
GO
-- the default of a column, found as older scripts find it
IF NOT EXISTS (SELECT * FROM sysconstraints WHERE id = OBJECT_ID('dbo.JobLog') AND COL_NAME(id, colid) = 'Message')
  ALTER TABLE [dbo].[JobLog] ADD CONSTRAINT [DF_JobLog_Message] DEFAULT (N'') FOR [Message]
GO
IF COL_LENGTH('Jobs.Queue', 'Priority') IS NULL
  ALTER TABLE [Jobs].[Queue] ADD [Priority] INT NOT NULL CONSTRAINT [DF_Queue_Priority] DEFAULT (0)
GO
IF NOT EXISTS (SELECT * FROM syscomments WHERE id = OBJECT_ID('Jobs.Enqueue') AND text LIKE '%version 2%')
BEGIN
  IF OBJECT_ID('Jobs.Enqueue', 'P') IS NOT NULL DROP PROCEDURE [Jobs].[Enqueue]
  EXEC(N'CREATE PROCEDURE [Jobs].[Enqueue] @name NVARCHAR(100) AS
  -- version 2
  SET NOCOUNT ON
  INSERT INTO [Jobs].[Queue] ([Name]) VALUES (@name)
  INSERT INTO [dbo].[JobLog] ([QueueId], [Message]) VALUES (SCOPE_IDENTITY(), N''queued'')
  SELECT CAST(IDENT_CURRENT(''Jobs.Queue'') AS INT) AS Id')
END
GO
IF NOT EXISTS (SELECT * FROM sys.sql_modules WHERE object_id = OBJECT_ID('Jobs.Enqueue') AND definition LIKE '%JobLog%')
  RAISERROR('The procedure was not brought up to date.', 16, 1)
GO
IF NOT EXISTS (SELECT * FROM [Jobs].[Queue] WHERE [Name] = N'STRASSE reinigen')
  INSERT INTO [Jobs].[Queue] ([Name]) VALUES (N'Straße reinigen')
GO
EXEC sp_releaseapplock @Resource = N'JobsInstall', @LockOwner = 'Session'
GO
)";

// Everything the database holds that a run could change: the schema, the layer's object table
// (without its dates), the identity counters and the rows.
Rows snapshot(Database& db) {
  Rows all;
  for (const char* sql :
       {"SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name",
        "SELECT object_id, name, type, parent_object_id, ifnull(parent_column, ''), "
        "ifnull(definition, '') FROM "
        "tsql_objects ORDER BY object_id",
        "SELECT name, seq FROM sqlite_sequence ORDER BY name",
        "SELECT * FROM \"Jobs.Queue\" ORDER BY Id", "SELECT * FROM JobLog ORDER BY LogId"}) {
    Rows part = rawQuery(db, sql);
    all.insert(all.end(), part.begin(), part.end());
    all.push_back({"--"});
  }
  return all;
}

TEST(InstallScript, RunsAndASecondRunChangesNothing) {
  auto dir =
      std::filesystem::path(::testing::TempDir()) / ("tsql_install_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string file = (dir / "jobs.db").string();
  std::filesystem::remove(file);
  {
    auto db = Database::open(file);
    db->execute(kInstallScript);
  }
  auto db = Database::open(file);
  const Rows first = snapshot(*db);
  db->execute(kInstallScript);
  EXPECT_EQ(snapshot(*db), first);

  // what was installed works, and the install let go of its lock
  EXPECT_EQ(
      query(
          *db,
          "SELECT s.name, t.name FROM sys.tables t JOIN sys.schemas s ON s.schema_id = t.schema_id "
          "ORDER BY t.name"),
      (Rows{{"dbo", "JobLog"}, {"Jobs", "Queue"}}));
  EXPECT_EQ(query(*db, "EXEC Jobs.Enqueue N'Bericht drucken'"), (Rows{{"2"}}));
  EXPECT_EQ(query(*db,
                  "SELECT q.Name, q.Priority, l.Message FROM Jobs.Queue q LEFT JOIN JobLog l ON "
                  "l.QueueId = q.Id "
                  "ORDER BY q.Id"),
            (Rows{{"Straße reinigen", "0", "NULL"}, {"Bericht drucken", "0", "queued"}}));
  EXPECT_EQ(
      query(*db,
            "SELECT name, indid FROM sysindexes WHERE id = OBJECT_ID('Jobs.Queue') ORDER BY indid"),
      (Rows{{"PK_Jobs_Queue", "1"}, {"IX_Queue_Name", "2"}}));
  auto other = Database::open(file);
  EXPECT_EQ(
      query(*other,
            "DECLARE @rc INT; EXEC @rc = sp_getapplock 'JobsInstall', 'Exclusive', 'Session', 0; "
            "SELECT @rc"),
      (Rows{{"0"}}));
}

}  // namespace
}  // namespace tsql::testing
