// Schemas other than dbo: CREATE SCHEMA (also through EXEC), tables, procedures and indexes in
// them, the catalogue's answers (sys.schemas, SCHEMA_ID, OBJECT_ID('S.T'), INFORMATION_SCHEMA),
// SQL Server's errors, and an identity column widened from INT to BIGINT.
#include "test_support.h"

namespace tsql::testing {
namespace {

const char* kSchema = R"(
IF SCHEMA_ID(N'Jobs') IS NULL EXEC(N'CREATE SCHEMA [Jobs] AUTHORIZATION [dbo]')
GO
CREATE TABLE [Jobs].[Queue] ([Id] INT IDENTITY(1,1) NOT NULL CONSTRAINT [PK_Jobs_Queue] PRIMARY KEY,
                             [Name] NVARCHAR(50) NOT NULL)
CREATE INDEX [IX_Queue_Name] ON [Jobs].[Queue] ([Name])
CREATE TABLE Queue (Id INT NOT NULL PRIMARY KEY, Note NVARCHAR(20) NULL)
GO
CREATE PROCEDURE Jobs.Enqueue @name NVARCHAR(50) AS
  INSERT INTO Jobs.Queue (Name) VALUES (@name)
GO
EXEC Jobs.Enqueue @name = N'first'
EXEC [Jobs].[Enqueue] N'second'
INSERT INTO dbo.Queue VALUES (7, 'dbo''s own')
)";

struct SchemaCase {
  const char* query;
  Rows expected;  // SQL Server's answer
};

void PrintTo(const SchemaCase& c, std::ostream* os) { *os << c.query; }

const SchemaCase kCases[] = {
    {"SELECT name, schema_id FROM sys.schemas WHERE schema_id < 5 OR name = 'Jobs' ORDER BY "
     "schema_id",
     {{"dbo", "1"}, {"guest", "2"}, {"INFORMATION_SCHEMA", "3"}, {"sys", "4"}, {"Jobs", "5"}}},
    {"SELECT SCHEMA_ID('jobs') - SCHEMA_ID('dbo'), SCHEMA_NAME(SCHEMA_ID('Jobs')), SCHEMA_ID(), "
     "SCHEMA_NAME(), "
     "SCHEMA_ID('Nope')",
     {{"4", "Jobs", "1", "dbo", "NULL"}}},
    // the same name in two schemas is two tables
    {"SELECT Id, Name FROM Jobs.Queue ORDER BY Id", {{"1", "first"}, {"2", "second"}}},
    {"SELECT Id, Note FROM Queue", {{"7", "dbo's own"}}},
    {"SELECT CASE WHEN OBJECT_ID('Jobs.Queue') = OBJECT_ID('[Jobs].[Queue]', 'U') THEN 1 END, "
     "CASE WHEN OBJECT_ID('Jobs.Queue') <> OBJECT_ID('dbo.Queue') THEN 1 END, "
     "OBJECT_ID('Jobs.Nope'), OBJECT_ID('Jobs')",
     {{"1", "1", "NULL", "NULL"}}},
    {"SELECT OBJECT_NAME(OBJECT_ID('Jobs.Queue')), OBJECT_SCHEMA_NAME(OBJECT_ID('Jobs.Queue')), "
     "OBJECT_SCHEMA_NAME(OBJECT_ID('Queue'))",
     {{"Queue", "Jobs", "dbo"}}},
    {"SELECT s.name, t.name FROM sys.tables t JOIN sys.schemas s ON s.schema_id = t.schema_id "
     "ORDER BY s.name",
     {{"dbo", "Queue"}, {"Jobs", "Queue"}}},
    {"SELECT o.name, o.type FROM sys.objects o WHERE o.schema_id = SCHEMA_ID('Jobs') ORDER BY "
     "o.name",
     {{"Enqueue", "P"}, {"PK_Jobs_Queue", "PK"}, {"Queue", "U"}}},
    {"SELECT TABLE_SCHEMA, TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = 'Queue' "
     "ORDER BY TABLE_SCHEMA",
     {{"dbo", "Queue"}, {"Jobs", "Queue"}}},
    {"SELECT COUNT(*) FROM INFORMATION_SCHEMA.SCHEMATA WHERE SCHEMA_NAME = 'Jobs'", {{"1"}}},
    {"SELECT COUNT(*) FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = 'Jobs' AND TABLE_NAME = "
     "'Queue'",
     {{"2"}}},
    {"SELECT ROUTINE_SCHEMA, ROUTINE_NAME FROM INFORMATION_SCHEMA.ROUTINES", {{"Jobs", "Enqueue"}}},
    {"SELECT name FROM sys.indexes WHERE object_id = OBJECT_ID('Jobs.Queue') ORDER BY index_id",
     {{"PK_Jobs_Queue"}, {"IX_Queue_Name"}}},
    {"SELECT IDENT_CURRENT('Jobs.Queue'), COL_LENGTH('Jobs.Queue', 'Name'), COL_LENGTH('Queue', "
     "'Name')",
     {{"2", "100", "NULL"}}},
    // a table of another schema is named by its own name (or its alias) in a query
    {"SELECT Queue.Name FROM Jobs.Queue WHERE Queue.Id = 2", {{"second"}}},
    {"SELECT q.Name, d.Note FROM Jobs.Queue q JOIN dbo.Queue d ON d.Id = q.Id + 5",
     {{"second", "dbo's own"}}},
};

class Schemas : public ::testing::TestWithParam<SchemaCase> {};

TEST_P(Schemas, AnswerAsSqlServerDoes) {
  auto db = Database::open(":memory:");
  db->execute(kSchema);
  EXPECT_EQ(query(*db, GetParam().query), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Schemas, ::testing::ValuesIn(kCases));

const ErrorCase kErrors[] = {
    {"CREATE SCHEMA Jobs", 2714, "There is already an object named 'Jobs' in the database."},
    {"CREATE SCHEMA dbo", 2714, "There is already an object named 'dbo' in the database."},
    {"CREATE TABLE Nope.T (x INT)", 2760,
     "The specified schema name \"Nope\" either does not exist or you do not have permission to "
     "use it."},
    {"CREATE PROCEDURE Nope.P AS SELECT 1 AS one", 2760,
     "The specified schema name \"Nope\" either does not exist or you do not have permission to "
     "use it."},
    {"SELECT * FROM Jobs.Nope", 208, "Invalid object name 'Jobs.Nope'."},
    {"DROP SCHEMA Jobs", 3729,
     "Cannot drop schema 'Jobs' because it is being referenced by object 'Queue'."},
    {"DROP SCHEMA Nope", 3701,
     "Cannot drop the schema 'Nope', because it does not exist or you do not have permission."},
    {"DROP SCHEMA sys", 3708, "Cannot drop the schema 'sys' because it is a system schema."},
    {"ALTER TABLE Jobs.Queue ALTER COLUMN Id NVARCHAR(10) NOT NULL", 4928,
     "Cannot alter column 'Id' because it is 'IDENTITY'."},
};

class SchemaErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SchemaErrors, AreSqlServers) {
  auto db = Database::open(":memory:");
  db->execute(kSchema);
  expectAnswer(*db, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Statements, SchemaErrors, ::testing::ValuesIn(kErrors));

TEST(SchemaObjects, AreChangedAndDroppedByTheirSchemaName) {
  auto db = Database::open(":memory:");
  db->execute(kSchema);
  db->execute(
      "CREATE TABLE Jobs.Step (QueueId INT NOT NULL CONSTRAINT FK_Step_Queue REFERENCES Jobs.Queue "
      "(Id), No INT NOT NULL)\n"
      "ALTER TABLE Jobs.Step ADD Done BIT NOT NULL CONSTRAINT DF_Step_Done DEFAULT (0)\n"
      "INSERT INTO Jobs.Step (QueueId, No) VALUES (1, 1)\n"
      "UPDATE Jobs.Step SET Done = 1 WHERE No = 1");
  EXPECT_EQ(query(*db, "SELECT QueueId, No, Done FROM Jobs.Step"), (Rows{{"1", "1", "1"}}));
  EXPECT_EQ(errorOf(*db, "INSERT INTO Jobs.Step (QueueId, No) VALUES (9, 1)").number(), 547);
  db->execute(
      "DELETE FROM Jobs.Step\nDROP TABLE Jobs.Step\nDROP PROCEDURE Jobs.Enqueue\nDROP INDEX "
      "IX_Queue_Name ON Jobs.Queue");
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM sys.objects WHERE schema_id = SCHEMA_ID('Jobs')"),
            (Rows{{"2"}}));
  db->execute("DROP TABLE Jobs.Queue\nDROP SCHEMA Jobs\nDROP SCHEMA IF EXISTS Jobs");
  EXPECT_EQ(query(*db, "SELECT SCHEMA_ID('Jobs'), COUNT(*) FROM sys.tables"),
            (Rows{{"NULL", "1"}}));
}

TEST(SchemaObjects, AnIdentityWidenedToBigintKeepsItsValuesAndCounter) {
  auto db = Database::open(":memory:");
  db->execute(kSchema);
  db->execute(
      "ALTER TABLE Jobs.Queue ALTER COLUMN Id BIGINT NOT NULL\nINSERT INTO Jobs.Queue (Name) "
      "VALUES ('third')");
  EXPECT_EQ(query(*db, "SELECT Id, Name FROM Jobs.Queue ORDER BY Id"),
            (Rows{{"1", "first"}, {"2", "second"}, {"3", "third"}}));
  EXPECT_EQ(query(*db,
                  "SELECT SCOPE_IDENTITY(), IDENT_CURRENT('Jobs.Queue'), "
                  "COLUMNPROPERTY(OBJECT_ID('Jobs.Queue'), "
                  "'Id', 'IsIdentity')"),
            (Rows{{"3", "3", "1"}}));
}

}  // namespace
}  // namespace tsql::testing
