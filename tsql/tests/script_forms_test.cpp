// Forms that install and upgrade scripts written for SQL Server use, with SQL Server's answers:
// a line comment ends at CR too, a table constraint may follow the last column without a comma,
// an unnamed result column has no name, USE names the one database, and ALTER DATABASE … SET
// takes only the options that describe the embedded database.
#include "test_support.h"

namespace tsql::testing {
namespace {

TEST(ScriptForms, ALineCommentEndsAtACarriageReturnAsAtALineFeed) {
  auto db = Database::open(":memory:");
  // classic Mac line ends: the statement after the comment is not part of it
  auto r =
      db->execute("SELECT 1 AS a -- the first\rSELECT 2 AS b\r\n-- and a last one\rSELECT 3 AS c");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(cells(r[1]), (Rows{{"2"}}));
  EXPECT_EQ(cells(r[2]), (Rows{{"3"}}));
}

TEST(ScriptForms, ATableConstraintMayFollowTheLastColumnWithoutAComma) {
  auto db = Database::open(":memory:");
  db->execute(
      "CREATE TABLE [dbo].[Log] ([Id] INT NOT NULL, [Message] NVARCHAR(MAX) NULL "
      "CONSTRAINT [PK_Log] PRIMARY KEY CLUSTERED ([Id] ASC))\n"
      "CREATE TABLE [dbo].[Entry] ([LogId] INT NOT NULL, [Line] INT NOT NULL "
      "CONSTRAINT [UQ_Entry] UNIQUE NONCLUSTERED ([LogId], [Line]) "
      "CONSTRAINT [FK_Entry_Log] FOREIGN KEY ([LogId]) REFERENCES [dbo].[Log] ([Id]))");
  EXPECT_EQ(
      query(*db,
            "SELECT name, type FROM sys.objects WHERE type IN ('PK', 'UQ', 'F') ORDER BY name"),
      (Rows{{"FK_Entry_Log", "F"}, {"PK_Log", "PK"}, {"UQ_Entry", "UQ"}}));
  // a column's own constraint still belongs to the column
  db->execute(
      "CREATE TABLE Single (Id INT NOT NULL CONSTRAINT PK_Single PRIMARY KEY, Code INT NULL "
      "UNIQUE)");
  EXPECT_EQ(query(*db,
                  "SELECT COUNT(*) AS n FROM sys.key_constraints WHERE parent_object_id = "
                  "OBJECT_ID('Single')"),
            (Rows{{"2"}}));
  EXPECT_EQ(errorOf(*db, "INSERT INTO Entry VALUES (9, 1)").number(), 547);
}

TEST(ScriptForms, AResultColumnWithoutANameHasNone) {
  auto db = Database::open(":memory:");
  db->execute("CREATE TABLE t (Id INT IDENTITY(1,1) PRIMARY KEY, Name NVARCHAR(20))");
  auto r = db->execute(
      "INSERT INTO t (Name) VALUES ('a')\n"
      "SELECT SCOPE_IDENTITY(), Name, Id + 1, COUNT(*) OVER () AS total, x = 5 FROM t\n"
      "SELECT n FROM (SELECT COUNT(*) AS n FROM t) AS c");
  ASSERT_EQ(r.size(), 2u);
  std::vector<std::string> names;
  for (const auto& c : r[0].columns) names.push_back(c.name);
  // SQL Server's client shows "(No column name)" for the empty names
  EXPECT_EQ(names, (std::vector<std::string>{"", "Name", "", "total", "x"}));
  EXPECT_EQ(cells(r[0]), (Rows{{"1", "a", "2", "1", "5"}}));
  EXPECT_EQ(r[1].columns[0].name, "n");
  // the cursor of the record-set service sees the same names
  auto c = db->openCursor("SELECT MAX(Id), Name FROM t GROUP BY Name");
  EXPECT_EQ(c->columns()[0].name, "");
  EXPECT_EQ(c->columns()[1].name, "Name");
  // a table or a view needs a name for each column, as SQL Server says
  com::Error e = errorOf(*db, "SELECT Id * 2 INTO Doubled FROM t");
  EXPECT_EQ(e.number(), 1038);
  EXPECT_EQ(e.description().rfind(
                "An object or column name is missing or empty. For SELECT INTO statements, verify "
                "each column has a name.",
                0),
            0u);
  e = errorOf(*db, "CREATE VIEW v AS SELECT Name, LEN(Name) FROM t");
  EXPECT_EQ(e.number(), 4511);
  EXPECT_EQ(
      e.description().rfind(
          "Create View or Function failed because no column name was specified for column 2.", 0),
      0u);
  db->execute("CREATE VIEW v (Name, Length) AS SELECT Name, LEN(Name) FROM t");
  EXPECT_EQ(query(*db, "SELECT Name, Length FROM v"), (Rows{{"a", "1"}}));
}

const ErrorCase kDatabaseStatements[] = {
    {"USE main", 0, ""},
    {"USE [main]", 0, ""},
    {"USE [master]", 911,
     "Database 'master' does not exist. Make sure that the name is entered correctly."},
    {"USE Suite", 911,
     "Database 'Suite' does not exist. Make sure that the name is entered correctly."},
    // readers see the last committed state without waiting for writers: what the write-ahead log
    // does
    {"ALTER DATABASE CURRENT SET READ_COMMITTED_SNAPSHOT ON WITH ROLLBACK IMMEDIATE", 0, ""},
    {"ALTER DATABASE [main] SET ALLOW_SNAPSHOT_ISOLATION ON", 0, ""},
    {"ALTER DATABASE main SET READ_COMMITTED_SNAPSHOT OFF", 5058,
     "Option 'READ_COMMITTED_SNAPSHOT' cannot be set in database 'main'."},
    {"ALTER DATABASE main SET COMPATIBILITY_LEVEL = 130", 0, ""},
    {"ALTER DATABASE main SET COMPATIBILITY_LEVEL = 110", 5058,
     "Option 'COMPATIBILITY_LEVEL' cannot be set in database 'main'."},
    {"ALTER DATABASE main SET COMPATIBILITY_LEVEL = 90", 15048,
     "Valid values of the database compatibility level are 100, 110, 120, or 130."},
    {"ALTER DATABASE main SET MULTI_USER", 0, ""},
    {"ALTER DATABASE main SET ANSI_NULLS ON, QUOTED_IDENTIFIER OFF, ANSI_WARNINGS ON", 0, ""},
    {"ALTER DATABASE main SET SINGLE_USER WITH ROLLBACK IMMEDIATE", 5058,
     "Option 'SINGLE_USER' cannot be set in database 'main'."},
    {"ALTER DATABASE main SET READ_ONLY", 5058,
     "Option 'READ_ONLY' cannot be set in database 'main'."},
    {"ALTER DATABASE main SET RECOVERY SIMPLE", 0, ""},
    {"ALTER DATABASE main SET RECOVERY FULL", 5058,
     "Option 'RECOVERY' cannot be set in database 'main'."},
    {"ALTER DATABASE main SET AUTO_CLOSE OFF", 5058,
     "Option 'AUTO_CLOSE' cannot be set in database 'main'."},
    {"ALTER DATABASE main SET TARGET_RECOVERY_TIME = 60 SECONDS", 5058,
     "Option 'TARGET_RECOVERY_TIME' cannot be set in database 'main'."},
    {"ALTER DATABASE main SET MULTI_USER, PAGE_VERIFY CHECKSUM", 5058,
     "Option 'PAGE_VERIFY' cannot be set in database 'main'."},
    {"ALTER DATABASE main COLLATE Latin1_General_CS_AS", 5058,
     "Option 'COLLATE' cannot be set in database 'main'."},
    {"ALTER DATABASE main MODIFY FILE (NAME = main, SIZE = 10MB)", 5058,
     "Option 'MODIFY FILE' cannot be set in database 'main'."},
    {"ALTER DATABASE Other SET MULTI_USER", 5011,
     "User does not have permission to alter database 'Other', the database does not exist, or the "
     "database is not in a "
     "state that allows access checks."},
};

class DatabaseStatements : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DatabaseStatements, AreTakenOrRefusedAsSqlServerDoes) {
  auto db = Database::open(":memory:");
  expectAnswer(*db, GetParam());
  EXPECT_EQ(query(*db, "SELECT DB_NAME() AS name"), (Rows{{"main"}}));
}

INSTANTIATE_TEST_SUITE_P(UseAndAlterDatabase, DatabaseStatements,
                         ::testing::ValuesIn(kDatabaseStatements));

TEST(ScriptForms, ARefusedUseEndsTheScriptBeforeItsStatementsRun) {
  auto db = Database::open(":memory:");
  EXPECT_EQ(errorOf(*db, "USE [Elsewhere]\nGO\nCREATE TABLE Meant (x INT)").number(), 911);
  EXPECT_EQ(query(*db, "SELECT COUNT(*) AS n FROM sys.tables WHERE name = 'Meant'"), (Rows{{"0"}}));
}

}  // namespace
}  // namespace tsql::testing
