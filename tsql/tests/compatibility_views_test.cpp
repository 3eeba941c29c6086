// The compatibility views install scripts test (sysindexes, sysindexkeys, sysforeignkeys,
// sysconstraints, syscomments, master.dbo.sysdatabases) and their newer forms, with the answers
// SQL Server gives for the same schema.
#include "test_support.h"

namespace tsql::testing {
namespace {

const char* kSchema = R"(
CREATE TABLE Queue (Id INT IDENTITY(1,1) CONSTRAINT PK_Queue PRIMARY KEY, Name NVARCHAR(50) NOT NULL
                    CONSTRAINT DF_Queue_Name DEFAULT (N'main'), Due DATETIME NULL)
CREATE INDEX IX_Queue_Due ON Queue (Due DESC, Name)
CREATE TABLE Pair (a INT NOT NULL, b INT NOT NULL, CONSTRAINT UQ_Pair UNIQUE (a, b), CONSTRAINT CK_Pair CHECK (a <= b))
CREATE TABLE Link (x INT, y INT, CONSTRAINT FK_Link_Pair FOREIGN KEY (y, x) REFERENCES Pair (a, b))
INSERT INTO Queue (Name) VALUES ('one'), ('two'), ('three')
GO
CREATE PROCEDURE dbo.NextJob AS
  SELECT TOP 1 Id FROM Queue ORDER BY Due -- version 2
)";

struct ViewCase {
  const char* query;
  Rows expected;  // what SQL Server answers
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.query; }

const ViewCase kCases[] = {
    // one row per index: the primary key is 1, the others follow from 2; a heap is index 0
    {"SELECT name, indid, keycnt, rows FROM sysindexes WHERE id = OBJECT_ID('Queue') ORDER BY "
     "indid",
     {{"PK_Queue", "1", "1", "3"}, {"IX_Queue_Due", "2", "2", "3"}}},
    {"SELECT ISNULL(name, 'heap'), indid FROM dbo.sysindexes WHERE id = OBJECT_ID('Pair') ORDER BY "
     "indid",
     {{"heap", "0"}, {"UQ_Pair", "2"}}},
    {"SELECT COUNT(*) FROM sysindexes WHERE id = OBJECT_ID('Queue') AND name = 'ix_queue_due' AND "
     "indid BETWEEN 1 AND 254",
     {{"1"}}},
    {"SELECT rows FROM sysindexes WHERE id = OBJECT_ID('Queue') AND indid < 2", {{"3"}}},
    {"SELECT COUNT(*) FROM sysindexes WHERE name = 'IX_Nirgends'", {{"0"}}},
    {"SELECT k.keyno, COL_NAME(k.id, k.colid) FROM sysindexkeys k JOIN sysindexes i ON i.id = k.id "
     "AND i.indid = k.indid "
     "WHERE i.name = 'IX_Queue_Due' ORDER BY k.keyno",
     {{"1", "Due"}, {"2", "Name"}}},
    {"SELECT ic.key_ordinal, c.name, ic.is_descending_key FROM sys.index_columns ic JOIN "
     "sys.indexes i ON i.object_id = "
     "ic.object_id AND i.index_id = ic.index_id JOIN sys.columns c ON c.object_id = ic.object_id "
     "AND c.column_id = "
     "ic.column_id WHERE i.name = 'IX_Queue_Due' ORDER BY ic.key_ordinal",
     {{"1", "Due", "1"}, {"2", "Name", "0"}}},
    {"SELECT OBJECT_NAME(constid), OBJECT_NAME(fkeyid), COL_NAME(fkeyid, fkey), "
     "OBJECT_NAME(rkeyid), COL_NAME(rkeyid, rkey), "
     "keyno FROM sysforeignkeys ORDER BY keyno",
     {{"FK_Link_Pair", "Link", "y", "Pair", "a", "1"},
      {"FK_Link_Pair", "Link", "x", "Pair", "b", "2"}}},
    {"SELECT COL_NAME(parent_object_id, parent_column_id), COL_NAME(referenced_object_id, "
     "referenced_column_id) "
     "FROM sys.foreign_key_columns WHERE constraint_object_id = OBJECT_ID('FK_Link_Pair') ORDER BY "
     "constraint_column_id",
     {{"y", "a"}, {"x", "b"}}},
    // the default constraint of a column, as scripts find it before they drop it
    {"SELECT OBJECT_NAME(constid) FROM sysconstraints WHERE id = OBJECT_ID('Queue') AND "
     "COL_NAME(id, colid) = 'Name'",
     {{"DF_Queue_Name"}}},
    {"SELECT OBJECT_NAME(constid), colid, status & 15, status & 48 FROM sysconstraints WHERE id = "
     "OBJECT_ID('Pair') "
     "ORDER BY 1",
     {{"CK_Pair", "0", "4", "32"}, {"UQ_Pair", "0", "2", "32"}}},
    {"SELECT status & 15, status & 48 FROM sysconstraints WHERE constid = "
     "OBJECT_ID('DF_Queue_Name')",
     {{"5", "16"}}},
    {"SELECT COUNT(*) FROM syscomments WHERE id = OBJECT_ID('dbo.NextJob') AND text LIKE '%version "
     "2%'",
     {{"1"}}},
    {"SELECT colid, CHARINDEX('CREATE PROCEDURE dbo.NextJob', text) FROM syscomments WHERE id = "
     "OBJECT_ID('NextJob')",
     {{"1", "1"}}},
    {"SELECT COUNT(*) FROM sys.sql_modules WHERE object_id = OBJECT_ID('NextJob') AND definition "
     "LIKE '%version 2%'",
     {{"1"}}},
    {"SELECT name, cmptlevel FROM master.dbo.sysdatabases WHERE name = N'main'", {{"main", "130"}}},
    {"SELECT COUNT(*) FROM master..sysdatabases WHERE name = 'Other'", {{"0"}}},
    {"SELECT name, compatibility_level, is_read_committed_snapshot_on, "
     "snapshot_isolation_state_desc, state_desc "
     "FROM sys.databases WHERE name = DB_NAME()",
     {{"main", "130", "1", "ON", "ONLINE"}}},
    {"SELECT database_id FROM sys.databases WHERE database_id = DB_ID()", {{"5"}}},
};

class CompatibilityViews : public ::testing::TestWithParam<ViewCase> {};

TEST_P(CompatibilityViews, AnswerAsSqlServerDoes) {
  auto db = Database::open(":memory:");
  db->execute(kSchema);
  EXPECT_EQ(query(*db, GetParam().query), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Views, CompatibilityViews, ::testing::ValuesIn(kCases));

TEST(CompatibilityViewsText, AProcedureLongerThan4000CharactersComesInPieces) {
  auto db = Database::open(":memory:");
  std::string body(9000, ' ');
  db->execute("CREATE PROCEDURE Long AS\nBEGIN" + body + "SELECT 1 AS one\nEND");
  EXPECT_EQ(
      query(
          *db,
          "SELECT DATALENGTH(definition) FROM sys.sql_modules WHERE object_id = OBJECT_ID('Long')"),
      (Rows{{"9049"}}));
  EXPECT_EQ(query(*db,
                  "SELECT colid, DATALENGTH(text) FROM syscomments WHERE id = OBJECT_ID('Long') "
                  "ORDER BY colid"),
            (Rows{{"1", "4000"}, {"2", "4000"}, {"3", "1049"}}));
  // the pieces together are the text
  EXPECT_EQ(query(*db,
                  "SELECT COUNT(*) FROM sys.sql_modules m WHERE m.object_id = OBJECT_ID('Long') "
                  "AND m.definition = "
                  "(SELECT STRING_AGG(text, '') WITHIN GROUP (ORDER BY colid) FROM syscomments c "
                  "WHERE c.id = "
                  "m.object_id)"),
            (Rows{{"1"}}));
}

}  // namespace
}  // namespace tsql::testing
