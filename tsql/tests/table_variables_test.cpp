// Table variables with SQL Server's answers: keys, IDENTITY and defaults, every statement a
// table can be named in, joins with tables, the scope of the batch and of a procedure, and the
// errors for a table variable that is not declared or declared twice.
#include "test_support.h"

namespace tsql::testing {
namespace {

class TableVariableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::open(":memory:");
    db->execute(R"(
      CREATE TABLE Artikel (Id INT PRIMARY KEY, Name NVARCHAR(20) NOT NULL, Preis MONEY NULL)
      INSERT INTO Artikel VALUES (1, 'Stift', 1.5), (2, 'Block', 3), (3, 'Mappe', NULL))");
  }
  std::shared_ptr<Database> db;
};

TEST_F(TableVariableTest, UsableInEveryStatementATableIs) {
  auto r = db->execute(R"(
    DECLARE @t TABLE (Nr INT IDENTITY(1,1) PRIMARY KEY, ArtikelId INT NOT NULL UNIQUE, Menge INT NOT NULL DEFAULT 1,
                      Stand DATETIME NULL, Notiz NVARCHAR(20) NULL)
    INSERT INTO @t (ArtikelId) SELECT Id FROM Artikel WHERE Preis IS NOT NULL ORDER BY Id
    INSERT @t (ArtikelId, Menge, Stand) VALUES (3, 5, '01.07.2021')
    UPDATE @t SET Menge = Menge + 10 WHERE ArtikelId = 1
    UPDATE t SET Notiz = a.Name FROM @t t JOIN Artikel a ON a.Id = t.ArtikelId WHERE a.Preis > 2
    DELETE FROM @t WHERE ArtikelId = 2 AND Notiz IS NULL
    SELECT t.Nr, a.Name, t.Menge, t.Stand, t.Notiz FROM @t AS t INNER JOIN Artikel a ON a.Id = t.ArtikelId ORDER BY t.Nr
    SELECT COUNT(*) FROM Artikel WHERE Id IN (SELECT ArtikelId FROM @t) AND EXISTS (SELECT 1 FROM @t WHERE Menge > 10))");
  EXPECT_EQ(cells(r[0]), (Rows{{"1", "Stift", "11", "NULL", "NULL"},
                               {"2", "Block", "1", "NULL", "Block"},
                               {"3", "Mappe", "5", "2021-07-01 00:00:00", "NULL"}}));
  EXPECT_EQ(cells(r[1]), (Rows{{"3"}}));
  // its key holds as a table's does
  EXPECT_EQ(
      errorOf(*db, "DECLARE @t TABLE (Id INT PRIMARY KEY) INSERT INTO @t VALUES (1), (1)").number(),
      2627);
}

TEST_F(TableVariableTest, LivesForItsBatchOrProcedure) {
  db->execute("DECLARE @t TABLE (x INT) INSERT INTO @t VALUES (1)");
  EXPECT_EQ(errorOf(*db, "SELECT * FROM @t").number(), 1087);
  // the same name again in the next batch: a new, empty table
  EXPECT_EQ(query(*db, "DECLARE @t TABLE (y NVARCHAR(5)) SELECT COUNT(*) FROM @t"), (Rows{{"0"}}));
  // a batch that fails leaves nothing behind
  EXPECT_EQ(
      errorOf(*db, "DECLARE @t TABLE (x INT) INSERT INTO @t VALUES (1) SELECT 1 / 0").number(),
      8134);
  EXPECT_EQ(query(*db, "DECLARE @t TABLE (x INT) SELECT COUNT(*) FROM @t"), (Rows{{"0"}}));
  db->execute(R"(CREATE PROCEDURE teuerste @n INT OUTPUT AS
    BEGIN
      DECLARE @p TABLE (Id INT, Preis MONEY)
      INSERT INTO @p SELECT Id, Preis FROM Artikel WHERE Preis IS NOT NULL
      SELECT @n = COUNT(*) FROM @p
    END)");
  EXPECT_EQ(
      query(*db,
            "DECLARE @a INT, @b INT EXEC teuerste @a OUTPUT EXEC teuerste @b OUTPUT SELECT @a, @b"),
      (Rows{{"2", "2"}}));
  EXPECT_EQ(errorOf(*db, "SELECT * FROM @p").number(), 1087);
}

TEST_F(TableVariableTest, Errors) {
  EXPECT_EQ(errorOf(*db, "INSERT INTO @nirgends VALUES (1)").number(), 1087);
  EXPECT_EQ(errorOf(*db, "SELECT * FROM @nirgends").number(), 1087);
  EXPECT_EQ(errorOf(*db, "DECLARE @t TABLE (x INT) DECLARE @t TABLE (x INT)").number(), 134);
  EXPECT_EQ(errorOf(*db, "DECLARE @t TABLE (x INT) SELECT @t").number(), 137);
  auto e = errorOf(*db, "DELETE FROM @x");
  EXPECT_NE(e.description().find("Must declare the table variable \"@x\"."), std::string::npos);
}

}  // namespace
}  // namespace tsql::testing
