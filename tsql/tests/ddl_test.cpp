// CREATE/DROP TABLE and INDEX in T-SQL: types, identities, keys, defaults, and what the
// catalogue says about them.
#include <sqlite3.h>

#include "test_support.h"

namespace tsql::testing {
namespace {

class DdlTest : public ::testing::Test {
 protected:
  void SetUp() override { db = Database::open(":memory:"); }
  std::shared_ptr<Database> db;
};

const char* kBescheid = R"(
CREATE TABLE [dbo].[eBescheidDaten](
  [Id] [INT] IDENTITY(1,1) NOT NULL,
  [PostbuchId] [INT] NULL,
  [PortalMsgGuid] [VARCHAR](40) NOT NULL,
  [MeldungsId] [VARCHAR](40) NOT NULL,
  [Vorgang] [NVARCHAR](50) NOT NULL DEFAULT '01',
  [Bescheiddatum] [DATETIME] NOT NULL,
  [PdfBlob] [VARBINARY](MAX) NULL,
  CONSTRAINT [PK_eBescheidDaten] PRIMARY KEY CLUSTERED ([Id] ASC)
    WITH (PAD_INDEX = OFF, STATISTICS_NORECOMPUTE = OFF) ON [PRIMARY]
) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]
)";

TEST_F(DdlTest, CreateTableWithIdentityKeyDefaultsAndDates) {
  db->execute(kBescheid);
  db->execute(
      "INSERT INTO eBescheidDaten (PortalMsgGuid, MeldungsId, Bescheiddatum) VALUES ('g1', 'm1', "
      "'20210701')");
  db->execute(
      "INSERT INTO eBescheidDaten (PortalMsgGuid, MeldungsId, Vorgang, Bescheiddatum) VALUES "
      "('g2', 'm2', '02', '02.07.2021 10:00')");
  EXPECT_EQ(rawQuery(*db,
                     "SELECT Id, Vorgang, Bescheiddatum, typeof(Bescheiddatum) FROM eBescheidDaten "
                     "ORDER BY Id"),
            (Rows{{"1", "01", "2021-07-01 00:00:00", "text"},
                  {"2", "02", "2021-07-02 10:00:00", "text"}}));
  EXPECT_EQ(query(*db, "SELECT SCOPE_IDENTITY(), @@IDENTITY"), (Rows{{"2", "2"}}));
  auto e =
      errorOf(*db, "INSERT INTO eBescheidDaten (PortalMsgGuid, MeldungsId) VALUES ('g3', 'm3')");
  EXPECT_EQ(e.number(), 515);
  EXPECT_EQ(errorOf(*db, kBescheid).number(), 2714);
}

TEST_F(DdlTest, DeclaredTypesTellTheRecordSetServiceTheKind) {
  db->execute(
      "CREATE TABLE T (a INT, b SMALLINT, c TINYINT, d BIT, e MONEY, f DECIMAL(9,2), g FLOAT, h "
      "NVARCHAR(10), i DATETIME, "
      "j SMALLDATETIME, k VARCHAR(MAX), l NTEXT, m UNIQUEIDENTIFIER DEFAULT NEWID(), n TIMESTAMP, "
      "o REAL, p NUMERIC(5), q DATE)");
  db->execute("INSERT INTO T (a) VALUES (1)");
  auto c = db->openCursor("SELECT * FROM T");
  std::vector<std::string> types;
  for (const auto& col : c->columns()) types.push_back(col.declType);
  EXPECT_EQ(types, (std::vector<std::string>{
                       "INT", "SMALLINT", "TINYINT", "BIT", "MONEY", "DECIMAL(9,2)", "FLOAT",
                       "NVARCHAR(10)", "DATETEXT", "DATETEXT_SMALL", "VARCHAR_MAX", "NTEXT",
                       "UNIQUEIDENTIFIER", "ROWVERSION", "REAL", "NUMERIC(5,0)", "DATETEXT_DATE"}));
  ASSERT_TRUE(c->step());
  EXPECT_EQ(c->value(12).text.size(), 36u);         // a new GUID
  EXPECT_EQ(c->value(13).kind, Value::Kind::Blob);  // a row version
}

TEST_F(DdlTest, GetdateDefaultAndTextAffinityOfDates) {
  db->execute(
      "CREATE TABLE N (Id INT NOT NULL PRIMARY KEY, Am DATETIME NOT NULL DEFAULT GETDATE(), Bis "
      "DATETIME NULL)");
  db->execute("INSERT INTO N (Id, Bis) VALUES (1, '20210701')");
  auto rows = rawQuery(*db, "SELECT typeof(Am), length(Am), Bis FROM N");
  EXPECT_EQ(rows, (Rows{{"text", "19", "2021-07-01 00:00:00"}}));
  EXPECT_EQ(errorOf(*db, "INSERT INTO N (Id) VALUES (1)").number(), 2627);
}

TEST_F(DdlTest, ForeignKeysAreEnforcedAndBlockDroppingTheParent) {
  db->execute("CREATE TABLE Land (La_Id INT IDENTITY(1,1) PRIMARY KEY, La_Name NVARCHAR(50))");
  db->execute(
      "CREATE TABLE Rate (Id INT IDENTITY PRIMARY KEY, La_Id INT NOT NULL CONSTRAINT FK_Rate_Land "
      "REFERENCES Land(La_Id) ON DELETE CASCADE)");
  db->execute(
      "INSERT INTO Land (La_Name) VALUES ('Deutschland'); INSERT INTO Rate (La_Id) VALUES (1)");
  EXPECT_EQ(errorOf(*db, "INSERT INTO Rate (La_Id) VALUES (7)").number(), 547);
  EXPECT_EQ(errorOf(*db, "DROP TABLE Land").number(), 3726);
  db->execute("DELETE FROM Land");
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Rate"), (Rows{{"0"}}));
  db->execute("DROP TABLE Rate; DROP TABLE Land");
  EXPECT_EQ(errorOf(*db, "DROP TABLE Land").number(), 3701);
  db->execute("DROP TABLE IF EXISTS Land");
}

TEST_F(DdlTest, IndexesWithIncludeAndUniqueness) {
  db->execute(kBescheid);
  db->execute(
      "CREATE NONCLUSTERED INDEX [UD_NCI_MeldungsId_Vorgang] ON [dbo].[eBescheidDaten] ([Vorgang] "
      "ASC, [MeldungsId] ASC) "
      "INCLUDE ([PostbuchId], [Bescheiddatum], [PdfBlob]) WITH (SORT_IN_TEMPDB = OFF) ON "
      "[PRIMARY]");
  EXPECT_EQ(
      errorOf(*db, "CREATE INDEX UD_NCI_MeldungsId_Vorgang ON eBescheidDaten (Vorgang)").number(),
      1913);
  db->execute("CREATE UNIQUE INDEX IX_Guid ON eBescheidDaten (PortalMsgGuid)");
  db->execute(
      "INSERT INTO eBescheidDaten (PortalMsgGuid, MeldungsId, Bescheiddatum) VALUES ('g', 'm', "
      "'01.01.2021')");
  EXPECT_EQ(errorOf(*db,
                    "INSERT INTO eBescheidDaten (PortalMsgGuid, MeldungsId, Bescheiddatum) VALUES "
                    "('G', 'm', '01.01.2021')")
                .number(),
            2601);
  db->execute("DROP INDEX eBescheidDaten.IX_Guid");
  db->execute("DROP INDEX UD_NCI_MeldungsId_Vorgang ON eBescheidDaten");
  EXPECT_EQ(errorOf(*db, "DROP INDEX eBescheidDaten.IX_Guid").number(), 3701);
}

TEST_F(DdlTest, CatalogueSeesTablesColumnsAndConstraints) {
  db->execute(kBescheid);
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM sys.tables WHERE name = 'ebescheiddaten'"),
            (Rows{{"1"}}));
  EXPECT_EQ(query(*db,
                  "SELECT CASE WHEN OBJECT_ID('dbo.eBescheidDaten') IS NULL THEN 0 ELSE 1 END, "
                  "CASE WHEN OBJECT_ID(N'[dbo].[eBescheidDaten]', N'U') = (SELECT object_id FROM "
                  "sys.tables WHERE name = 'eBescheidDaten') THEN 1 ELSE 0 END"),
            (Rows{{"1", "1"}}));
  EXPECT_EQ(query(*db,
                  "SELECT name FROM syscolumns WHERE id = OBJECT_ID('eBescheidDaten') AND name = "
                  "'PdfBlob'"),
            (Rows{{"PdfBlob"}}));
  EXPECT_EQ(query(*db,
                  "SELECT COL_LENGTH('eBescheidDaten', 'Vorgang'), COL_LENGTH('eBescheidDaten', "
                  "'PdfBlob'), "
                  "COL_LENGTH('eBescheidDaten', 'Missing')"),
            (Rows{{"100", "-1", "NULL"}}));
  EXPECT_EQ(query(*db, "SELECT xtype FROM sysobjects WHERE name = 'PK_eBescheidDaten'"),
            (Rows{{"PK"}}));
  EXPECT_EQ(query(*db,
                  "SELECT COUNT(*) FROM sys.default_constraints WHERE parent_object_id = "
                  "OBJECT_ID('eBescheidDaten')"),
            (Rows{{"1"}}));
  EXPECT_EQ(
      query(
          *db,
          "SELECT DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE FROM INFORMATION_SCHEMA.COLUMNS "
          "WHERE TABLE_NAME = 'eBescheidDaten' AND COLUMN_NAME = 'Vorgang'"),
      (Rows{{"nvarchar", "50", "NO"}}));
  EXPECT_EQ(query(*db,
                  "SELECT is_identity FROM sys.columns WHERE object_id = "
                  "OBJECT_ID('eBescheidDaten') AND name = 'Id'"),
            (Rows{{"1"}}));
  db->execute("DROP TABLE eBescheidDaten");
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM sysobjects"), (Rows{{"0"}}));
}

TEST_F(DdlTest, SysobjectsKnowsEveryKindOfObjectTheScriptsTestFor) {
  db->execute(R"(
CREATE TABLE Land (La_Id INT NOT NULL CONSTRAINT PK_Land PRIMARY KEY, Kfz VARCHAR(3) NULL CONSTRAINT UQ_Land_Kfz UNIQUE,
                   n INT NOT NULL CONSTRAINT DF_Land_n DEFAULT 0 CONSTRAINT CK_Land_n CHECK (n >= 0))
CREATE TABLE Satz (Id INT IDENTITY CONSTRAINT PK_Satz PRIMARY KEY, La_Id INT CONSTRAINT FK_Satz_Land REFERENCES Land (La_Id))
GO
CREATE PROCEDURE dbo.P1 AS SELECT 1
GO
CREATE FUNCTION dbo.F1 (@a INT) RETURNS INT AS BEGIN RETURN @a + 1 END
GO
CREATE VIEW dbo.V1 AS SELECT La_Id FROM Land
)");
  EXPECT_EQ(
      query(
          *db,
          "SELECT name, xtype, ISNULL(OBJECT_NAME(parent_obj), '') FROM sysobjects ORDER BY name"),
      (Rows{{"CK_Land_n", "C", "Land"},
            {"DF_Land_n", "D", "Land"},
            {"F1", "FN", ""},
            {"FK_Satz_Land", "F", "Satz"},
            {"Land", "U", ""},
            {"P1", "P", ""},
            {"PK_Land", "PK", "Land"},
            {"PK_Satz", "PK", "Satz"},
            {"Satz", "U", ""},
            {"UQ_Land_Kfz", "UQ", "Land"},
            {"V1", "V", ""}}));
  EXPECT_EQ(
      query(*db,
            "SELECT TABLE_NAME, TABLE_TYPE FROM INFORMATION_SCHEMA.TABLES ORDER BY TABLE_NAME"),
      (Rows{{"Land", "BASE TABLE"}, {"Satz", "BASE TABLE"}, {"V1", "VIEW"}}));
  EXPECT_EQ(query(*db,
                  "SELECT name, OBJECT_NAME(parent_object_id), OBJECT_NAME(referenced_object_id) "
                  "FROM sys.foreign_keys"),
            (Rows{{"FK_Satz_Land", "Satz", "Land"}}));
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM sys.procedures WHERE name = 'P1'"), (Rows{{"1"}}));
  EXPECT_EQ(query(*db,
                  "SELECT CASE WHEN OBJECT_ID('dbo.P1', 'P') = OBJECT_ID('P1') AND "
                  "OBJECT_ID('[dbo].[F1]', 'FN') IS NOT NULL "
                  "AND OBJECT_ID('P1', 'U') IS NULL THEN 1 ELSE 0 END"),
            (Rows{{"1"}}));
}

}  // namespace
}  // namespace tsql::testing
