// Batches run by the layer: variables, control flow, messages, errors and transactions.
#include "test_support.h"

namespace tsql::testing {
namespace {

class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::open(":memory:");
    db->setMessageHandler([this](const std::string& m) { messages.push_back(m); });
    db->execute(
        "CREATE TABLE Zahl (Id INT IDENTITY(1,1) PRIMARY KEY, Wert INT NOT NULL, Text NVARCHAR(50) "
        "NULL)");
  }
  std::shared_ptr<Database> db;
  std::vector<std::string> messages;
};

TEST_F(BatchTest, VariablesLoopsAndConditions) {
  auto r = db->execute(R"(
    SET NOCOUNT ON;
    DECLARE @i INT = 1, @summe INT
    SET @summe = 0
    WHILE @i <= 10
    BEGIN
      IF @i % 2 = 0 SET @summe += @i ELSE BEGIN INSERT INTO Zahl (Wert) VALUES (@i) END
      SET @i = @i + 1
      IF @i > 7 BREAK
    END
    SELECT @summe AS Summe, @i AS i
    SELECT COUNT(*) FROM Zahl
  )");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(cells(r[0]), (Rows{{"12", "8"}}));
  EXPECT_EQ(cells(r[1]), (Rows{{"4"}}));
}

TEST_F(BatchTest, SelectAssignsVariablesAndRowcount) {
  db->execute("INSERT INTO Zahl (Wert, Text) VALUES (5, 'fünf'), (7, 'sieben')");
  auto r = db->execute(R"(
    DECLARE @max INT, @text NVARCHAR(20), @n INT
    SELECT @max = MAX(Wert) FROM Zahl
    SELECT @text = Text FROM Zahl WHERE Wert = @max
    UPDATE Zahl SET Wert = Wert + 1
    SET @n = @@ROWCOUNT
    SELECT @max, @text, @n, @@ROWCOUNT
  )");
  EXPECT_EQ(cells(r.back()), (Rows{{"7", "sieben", "2", "1"}}));
}

// T-SQL assigns row after row: an expression that reads its own variable sees the rows before.
TEST_F(BatchTest, SelectAssignmentAccumulatesOverTheRowsInTheirOrder) {
  db->execute(
      "INSERT INTO Zahl (Wert, Text) VALUES (3, 'drei'), (1, 'eins'), (2, NULL), (4, 'vier')");
  auto r = db->execute(R"(
    DECLARE @liste NVARCHAR(100), @kurz NVARCHAR(6) = '', @summe INT = 0, @n INT = 10, @letzter NVARCHAR(10) = 'x', @leer NVARCHAR(10) = 'bleibt'
    SELECT @liste = ISNULL(@liste + ', ', '') + Text FROM Zahl WHERE Text IS NOT NULL ORDER BY Wert DESC
    SELECT @kurz = @kurz + LEFT(Text, 2), @summe += Wert FROM Zahl WHERE Text IS NOT NULL ORDER BY Wert
    SELECT @liste, @kurz, @summe, @@ROWCOUNT
    SELECT @n = @n + COUNT(*) FROM Zahl
    SELECT @letzter = Text FROM Zahl WHERE Text IS NOT NULL ORDER BY Wert
    SELECT @leer = @leer + Text FROM Zahl WHERE Wert > 99
    SELECT @n, @letzter, @leer, @@ROWCOUNT
  )");
  ASSERT_EQ(r.size(), 2u);
  // the variable's own type holds each step's value (NVARCHAR(6) keeps six characters)
  EXPECT_EQ(cells(r[0]), (Rows{{"vier, drei, eins", "eidrvi", "8", "3"}}));
  // an aggregate is computed once over all rows with the value from before the statement
  EXPECT_EQ(cells(r[1]), (Rows{{"14", "vier", "bleibt", "0"}}));
}

TEST_F(BatchTest, IfExistsAndNotExists) {
  auto r = db->execute(R"(
    IF NOT EXISTS (SELECT * FROM Zahl WHERE Wert = 1)
      INSERT INTO Zahl (Wert) VALUES (1)
    IF EXISTS (SELECT 1 FROM Zahl WHERE Wert = 1) PRINT 'da' ELSE PRINT 'fehlt'
    IF NOT EXISTS (SELECT * FROM Zahl WHERE Wert = 1)
      INSERT INTO Zahl (Wert) VALUES (1)
    SELECT COUNT(*) FROM Zahl
  )");
  EXPECT_EQ(cells(r.back()), (Rows{{"1"}}));
  EXPECT_EQ(messages, (std::vector<std::string>{"da"}));
}

TEST_F(BatchTest, TryCatchSeesErrorNumberAndMessage) {
  auto r = db->execute(R"(
    BEGIN TRY
      INSERT INTO Zahl (Wert) VALUES (NULL)
      PRINT 'not reached'
    END TRY
    BEGIN CATCH
      SELECT ERROR_NUMBER() AS n, ERROR_MESSAGE() AS m
    END CATCH
    BEGIN TRY
      RAISERROR('Fehler %s Nummer %d', 16, 1, 'im Skript', 42)
    END TRY
    BEGIN CATCH
      SELECT ERROR_NUMBER(), ERROR_MESSAGE(), ERROR_SEVERITY()
    END CATCH
    BEGIN TRY
      THROW 50123, 'geworfen', 1;
    END TRY
    BEGIN CATCH
      SELECT ERROR_NUMBER(), ERROR_MESSAGE()
    END CATCH
  )");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(cells(r[0]), (Rows{{"515",
                                "Cannot insert the value NULL into column 'Wert', table "
                                "'dbo.Zahl'; column does not allow nulls. INSERT fails."}}));
  EXPECT_EQ(cells(r[1]), (Rows{{"50000", "Fehler im Skript Nummer 42", "16"}}));
  EXPECT_EQ(cells(r[2]), (Rows{{"50123", "geworfen"}}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(BatchTest, FailingStatementMidBatchKeepsWhatRanBefore) {
  try {
    db->execute(
        "INSERT INTO Zahl (Wert) VALUES (1)\nINSERT INTO Nirgendwo (Wert) VALUES (2)\nINSERT INTO "
        "Zahl (Wert) VALUES (3)");
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 208);
    EXPECT_NE(e.description().find("Invalid object name 'Nirgendwo'."), std::string::npos);
    EXPECT_NE(e.description().find("INSERT INTO Nirgendwo (Wert) VALUES (2)"), std::string::npos);
  }
  EXPECT_EQ(query(*db, "SELECT Wert FROM Zahl"), (Rows{{"1"}}));
  auto e = errorOf(*db, "RAISERROR('Abbruch', 16, 1)");
  EXPECT_EQ(e.number(), 50000);
  EXPECT_NE(e.description().find("Abbruch"), std::string::npos);
}

TEST_F(BatchTest, TransactionsInBatches) {
  db->execute("BEGIN TRAN; INSERT INTO Zahl (Wert) VALUES (1); ROLLBACK");
  db->execute(
      "BEGIN TRANSACTION; INSERT INTO Zahl (Wert) VALUES (2); BEGIN TRAN; INSERT INTO Zahl (Wert) "
      "VALUES (3); COMMIT; COMMIT TRANSACTION");
  EXPECT_EQ(query(*db, "SELECT Wert FROM Zahl ORDER BY Wert"), (Rows{{"2"}, {"3"}}));
  auto r = db->execute(R"(
    BEGIN TRAN
    BEGIN TRY
      INSERT INTO Zahl (Wert) VALUES (4)
      INSERT INTO Zahl (Wert) VALUES (NULL)
      COMMIT
    END TRY
    BEGIN CATCH
      IF @@TRANCOUNT > 0 ROLLBACK
    END CATCH
    SELECT COUNT(*), @@TRANCOUNT FROM Zahl
  )");
  EXPECT_EQ(cells(r.back()), (Rows{{"2", "0"}}));
  EXPECT_FALSE(db->inTransaction());
}

// Code run inside an enclosing transaction (an update host around a build) sees its own
// transactions as it would alone; they are savepoints of the enclosing one, which alone decides
// what stays.
TEST_F(BatchTest, TransactionsInsideAnEnclosingOneAreItsSavepoints) {
  db->beginEnclosing();
  EXPECT_TRUE(db->inEnclosing());
  db->execute("INSERT INTO Zahl (Wert) VALUES (1)");
  auto r = db->execute(R"(
    SELECT @@TRANCOUNT
    BEGIN TRAN
    INSERT INTO Zahl (Wert) VALUES (2)
    BEGIN TRAN
    INSERT INTO Zahl (Wert) VALUES (3)
    COMMIT
    SELECT @@TRANCOUNT
    ROLLBACK
    SELECT @@TRANCOUNT
    BEGIN TRAN
    INSERT INTO Zahl (Wert) VALUES (4)
    SAVE TRAN vier
    INSERT INTO Zahl (Wert) VALUES (5)
    ROLLBACK TRAN vier
    COMMIT
  )");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(cells(r[0]), (Rows{{"0"}}));
  EXPECT_EQ(cells(r[1]), (Rows{{"1"}}));
  EXPECT_EQ(cells(r[2]), (Rows{{"0"}}));
  // the ROLLBACK took back 2 and 3 only; the host's 1 and the committed 4 wait for the enclosing
  // one
  EXPECT_EQ(query(*db, "SELECT Wert FROM Zahl ORDER BY Wert"), (Rows{{"1"}, {"4"}}));
  EXPECT_EQ(errorOf(*db, "ROLLBACK").number(), 3903);
  db->beginTransaction();
  db->execute("INSERT INTO Zahl (Wert) VALUES (6)");
  db->rollback();
  EXPECT_TRUE(db->inEnclosing());
  db->rollbackEnclosing();
  EXPECT_FALSE(db->inEnclosing());
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Zahl"), (Rows{{"0"}}));

  db->beginEnclosing();
  db->execute(
      "INSERT INTO Zahl (Wert) VALUES (7); BEGIN TRAN; INSERT INTO Zahl (Wert) VALUES (8); COMMIT");
  db->commitEnclosing();
  EXPECT_EQ(query(*db, "SELECT Wert FROM Zahl ORDER BY Wert"), (Rows{{"7"}, {"8"}}));
}

// A transaction begun inside and left open makes the enclosing one fail as a whole, and an
// enclosing transaction begins only outside every other.
TEST_F(BatchTest, AnEnclosingTransactionWithOneLeftOpenInsideKeepsNothing) {
  db->beginEnclosing();
  db->execute("INSERT INTO Zahl (Wert) VALUES (1); BEGIN TRAN; INSERT INTO Zahl (Wert) VALUES (2)");
  try {
    db->commitEnclosing();
    ADD_FAILURE() << "committed with a transaction open inside";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 266);
  }
  EXPECT_FALSE(db->inEnclosing());
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Zahl"), (Rows{{"0"}}));
  db->beginTransaction();
  EXPECT_THROW(db->beginEnclosing(), com::Error);
  db->rollback();
}

TEST_F(BatchTest, BuiltinFunctionsOfScripts) {
  auto r = db->execute(R"(
    DECLARE @d DATETIME = '01.07.2021'
    SELECT CONVERT(VARCHAR(10), @d, 104), CONVERT(VARCHAR(8), @d, 112), CONVERT(DATETIME, '31.12.2020', 104),
           DATEADD(day, -1, @d), DATEADD(month, 1, '31.01.2021'), DATEDIFF(day, '01.01.2021', @d),
           YEAR(@d), MONTH(@d), DAY(@d)
    SELECT LEN('abc  '), LTRIM('  a'), RTRIM('a  ') + '|', REPLACE('Mitarbeiter MITARBEITER', 'mitarbeiter', 'X'),
           CHARINDEX('zust', 'hauptZUST. Mitarbeiter'), SUBSTRING('Steuersatz', 7, 4), UPPER('straße äöü'), LOWER('ÄÖÜ'),
           LEN(NEWID()), CAST(19.5 AS INT), CAST('42' AS INT), CAST(7.456 AS DECIMAL(9,2)), ISNULL(CAST(NULL AS INT), 3)
  )");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(cells(r[0]),
            (Rows{{"01.07.2021", "20210701", "2020-12-31 00:00:00", "2021-06-30 00:00:00",
                   "2021-02-28 00:00:00", "181", "2021", "7", "1"}}));
  EXPECT_EQ(cells(r[1]), (Rows{{"3", "a", "a|", "X X", "6", "satz", "STRAßE ÄÖÜ", "äöü", "36", "19",
                                "42", "7.46", "3"}}));
}

TEST_F(BatchTest, SetDateformatChangesHowDayTextsAreRead) {
  auto r = db->execute(
      "SET DATEFORMAT mdy; SELECT CAST('07/01/2021' AS DATETIME); SET DATEFORMAT dmy; SELECT "
      "CAST('07/01/2021' AS DATETIME)");
  EXPECT_EQ(cells(r[0]), (Rows{{"2021-07-01 00:00:00"}}));
  EXPECT_EQ(cells(r[1]), (Rows{{"2021-01-07 00:00:00"}}));
}

TEST_F(BatchTest, GotoReturnAndDynamicSql) {
  auto r = db->execute(R"(
    DECLARE @x INT = 0
    IF @x = 0 GOTO weiter
    SET @x = 99
    weiter:
    SET @x = @x + 1
    EXEC ('INSERT INTO Zahl (Wert) VALUES (' + '5' + ')')
    EXEC sp_executesql N'INSERT INTO Zahl (Wert) VALUES (@w)', N'@w INT', @w = 6
    SELECT @x, (SELECT SUM(Wert) FROM Zahl)
    RETURN
    SELECT 'not reached'
  )");
  EXPECT_EQ(r.size(), 1u);
  EXPECT_EQ(cells(r.back()), (Rows{{"1", "11"}}));
}

TEST(DecimalText, DecimalsStayInTheTextForm) {
  auto db = Database::open(":memory:");
  db->execute("CREATE TABLE R (Satz DECIMAL(9,2), Betrag MONEY)");
  db->execute("INSERT INTO R VALUES (19, 12.5)");
  auto r = db->execute(
      "DECLARE @s DECIMAL(9,2) = 7; SELECT CAST(@s AS VARCHAR), CAST(Satz AS VARCHAR(10)), "
      "CONVERT(NVARCHAR(20), Betrag), CAST(CAST(2.5 AS DECIMAL(5,3)) AS VARCHAR) FROM R");
  EXPECT_EQ(cells(r.back()), (Rows{{"7.00", "19.00", "12.50", "2.500"}}));
}

TEST(BatchDetails, SavepointsStatisticsAndProcedureCallsWithoutExec) {
  auto db = Database::open(":memory:");
  db->execute(
      "CREATE TABLE T (Id INT IDENTITY PRIMARY KEY, Wert INT, Am DATETIME NULL)\nGO\n"
      "CREATE PROCEDURE dbo.Neu @w INT = 9 AS INSERT INTO T (Wert) VALUES (@w)\nGO\n"
      "ALTER PROCEDURE dbo.Neu @w INT = 7 AS INSERT INTO T (Wert) VALUES (@w + 1)\nGO\n"
      "Neu\nGO\nNeu 1");
  EXPECT_EQ(query(*db, "SELECT Wert FROM T ORDER BY Id"), (Rows{{"8"}, {"2"}}));
  db->execute(
      "BEGIN TRAN; INSERT INTO T (Wert) VALUES (3); SAVE TRAN vor_vier; INSERT INTO T (Wert) "
      "VALUES (4); "
      "ROLLBACK TRAN vor_vier; COMMIT");
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM T"), (Rows{{"3"}}));
  db->execute("UPDATE STATISTICS dbo.T WITH FULLSCAN");
  EXPECT_EQ(errorOf(*db, "UPDATE STATISTICS dbo.Nirgends").number(), 208);
  db->execute("INSERT INTO T (Wert, Am) VALUES (5, '')");
  EXPECT_EQ(query(*db, "SELECT Am FROM T WHERE Wert = 5"), (Rows{{"1900-01-01 00:00:00"}}));
  auto r = db->execute(
      "BEGIN TRY SELECT 1/0 END TRY BEGIN CATCH SELECT @@ERROR, ERROR_NUMBER() END CATCH");
  EXPECT_EQ(cells(r.back()), (Rows{{"8134", "8134"}}));
  db->execute("ALTER TABLE T ADD CONSTRAINT DF_T_Wert DEFAULT 42 FOR Wert");
  db->execute("INSERT INTO T (Am) VALUES (GETDATE())");
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM T WHERE Wert = 42"), (Rows{{"1"}}));
  EXPECT_EQ(
      query(*db,
            "SELECT name FROM sys.default_constraints WHERE parent_object_id = OBJECT_ID('T')"),
      (Rows{{"DF_T_Wert"}}));
}

TEST(BatchDetails, TemporaryTablesAndTheIdentityCounter) {
  auto db = Database::open(":memory:");
  db->execute("CREATE TABLE T (Id INT IDENTITY PRIMARY KEY, Wert INT)");
  db->execute(
      "SET IDENTITY_INSERT T ON; INSERT INTO T (Id, Wert) VALUES (10, 1); SET IDENTITY_INSERT T "
      "OFF");
  db->execute("DBCC CHECKIDENT ('dbo.T', RESEED, 100) WITH NO_INFOMSGS");
  db->execute("INSERT INTO T (Wert) VALUES (2)");
  db->execute("DBCC CHECKIDENT ('T', RESEED)");
  db->execute("INSERT INTO T (Wert) VALUES (3)");
  EXPECT_EQ(query(*db, "SELECT Id, Wert FROM T ORDER BY Id"),
            (Rows{{"10", "1"}, {"101", "2"}, {"102", "3"}}));
  auto r = db->execute(R"(
    IF OBJECT_ID('tempdb..#Neu') IS NOT NULL DROP TABLE #Neu
    SELECT Id, Wert * 2 AS Doppelt INTO #Neu FROM T WHERE Wert > 1
    INSERT INTO #Neu (Id, Doppelt) VALUES (1, 0)
    SELECT Id, Doppelt FROM #Neu ORDER BY Id
    IF OBJECT_ID('tempdb..#Neu') IS NOT NULL DROP TABLE #Neu
    SELECT CASE WHEN OBJECT_ID('tempdb..#Neu') IS NULL THEN 'weg' END
  )");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(cells(r[0]), (Rows{{"1", "0"}, {"101", "4"}, {"102", "6"}}));
  EXPECT_EQ(cells(r[1]), (Rows{{"weg"}}));
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM sys.tables"), (Rows{{"1"}}));
}

}  // namespace
}  // namespace tsql::testing
