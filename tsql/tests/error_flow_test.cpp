// SQL Server's flow of errors through batches, procedures and TRY/CATCH: which errors end only
// their statement, which their procedure or batch, what SET XACT_ABORT ON changes, the
// uncommittable transaction a CATCH block sees, and every error of a batch reported with the
// first.
#include "test_support.h"

namespace tsql::testing {
namespace {

const char* kTables = R"(
CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT NULL CHECK (v >= 0), n NVARCHAR(10) NOT NULL DEFAULT 'x')
CREATE TABLE log (msg NVARCHAR(100))
GO
CREATE PROCEDURE dbo.Doppelt AS
  INSERT INTO t (id, v) VALUES (1, 1)
  INSERT INTO t (id, v) VALUES (1, 2)
  INSERT INTO t (id, v) VALUES (2, 2)
GO
CREATE PROCEDURE dbo.OhneTabelle AS
  INSERT INTO t (id, v) VALUES (1, 1)
  SELECT * FROM Nirgends
  INSERT INTO t (id, v) VALUES (2, 2)
)";

struct Flow {
  const char* script;
  std::vector<int32_t> errors;  // every error the caller is told of, in order (none: no error)
  const char* check;            // a query after the script
  Rows rows;                    // its answer on SQL Server
};

void PrintTo(const Flow& f, std::ostream* os) { *os << f.script; }

const char* kRowsOfT = "SELECT id, v FROM t ORDER BY id";
const char* kLog = "SELECT msg FROM log";
const char* kState = "SELECT @@TRANCOUNT, (SELECT COUNT(*) FROM t)";

const Flow kFlows[] = {
    // statement-ending errors: the batch goes on with the next statement
    {"INSERT t (id, v) VALUES (1, 1); INSERT t (id, v) VALUES (1, 2); INSERT t (id, v) VALUES (2, "
     "2)",
     {2627},
     kRowsOfT,
     {{"1", "1"}, {"2", "2"}}},
    {"INSERT t (id, v) VALUES (1, -1); INSERT t (id, v) VALUES (2, 2)",
     {547},
     kRowsOfT,
     {{"2", "2"}}},
    {"INSERT t (id, v, n) VALUES (1, 1, NULL); INSERT t (id, v) VALUES (2, 2)",
     {515},
     kRowsOfT,
     {{"2", "2"}}},
    {"RAISERROR('Falsch', 16, 1); INSERT t (id, v) VALUES (2, 2)", {50000}, kRowsOfT, {{"2", "2"}}},
    {"SELECT 1/0; INSERT t (id, v) VALUES (2, 2)", {8134}, kRowsOfT, {{"2", "2"}}},
    {"EXEC dbo.Nirgends; INSERT t (id, v) VALUES (2, 2)", {2812}, kRowsOfT, {{"2", "2"}}},
    {"COMMIT; INSERT t (id, v) VALUES (2, 2)", {3902}, kRowsOfT, {{"2", "2"}}},
    // every error of the batch is reported, the first one raised
    {"INSERT t (id, v) VALUES (1, 1); INSERT t (id, v) VALUES (1, 1); INSERT t (id, v) VALUES (2, "
     "-1); "
     "INSERT t (id, v) VALUES (3, 3)",
     {2627, 547},
     kRowsOfT,
     {{"1", "1"}, {"3", "3"}}},
    {"DECLARE @i INT = 0; WHILE @i < 3 BEGIN SET @i += 1; INSERT t (id, v) VALUES (1, @i) END",
     {2627, 2627},
     kRowsOfT,
     {{"1", "1"}}},
    // a duplicate key in a transaction leaves the transaction and the rows before it
    {"BEGIN TRAN; INSERT t (id, v) VALUES (1, 1); INSERT t (id, v) VALUES (1, 1); INSERT t (id, v) "
     "VALUES (2, 2); COMMIT",
     {2627},
     kRowsOfT,
     {{"1", "1"}, {"2", "2"}}},
    // @@ERROR holds the number for the next statement, which clears it again
    {"INSERT t (id, v) VALUES (1, 1); INSERT t (id, v) VALUES (1, 1); INSERT log VALUES "
     "(CAST(@@ERROR AS NVARCHAR(10))); "
     "INSERT log VALUES (CAST(@@ERROR AS NVARCHAR(10)))",
     {2627},
     kLog,
     {{"2627"}, {"0"}}},
    // inside a procedure the next statement runs, and the caller goes on after the procedure
    {"EXEC dbo.Doppelt; INSERT t (id, v) VALUES (3, 3)",
     {2627},
     kRowsOfT,
     {{"1", "1"}, {"2", "2"}, {"3", "3"}}},
    // conversion errors end the batch and roll its transaction back
    {"INSERT t (id, v) VALUES (1, 1); SELECT CAST('x' AS INT); INSERT t (id, v) VALUES (2, 2)",
     {245},
     kRowsOfT,
     {{"1", "1"}}},
    {"BEGIN TRAN; INSERT t (id, v) VALUES (1, 1); DECLARE @d DATETIME = 'kein Datum'; INSERT t "
     "(id, v) VALUES (2, 2)",
     {241},
     kState,
     {{"0", "0"}}},
    {"BEGIN TRAN; INSERT t (id, v) VALUES (1, 1); SELECT CAST('x' AS DECIMAL(9,2)); COMMIT",
     {8114},
     kState,
     {{"0", "0"}}},
    // THROW ends the batch but leaves the transaction open
    {"BEGIN TRAN; INSERT t (id, v) VALUES (1, 1); THROW 50001, 'Weg', 1; INSERT t (id, v) VALUES "
     "(2, 2)",
     {50001},
     kState,
     {{"1", "1"}}},
    // a name that does not resolve ends the batch, or only the procedure its caller called
    {"INSERT t (id, v) VALUES (1, 1); SELECT * FROM Nirgends; INSERT t (id, v) VALUES (2, 2)",
     {208},
     kRowsOfT,
     {{"1", "1"}}},
    {"EXEC dbo.OhneTabelle; INSERT t (id, v) VALUES (3, 3)",
     {208},
     kRowsOfT,
     {{"1", "1"}, {"3", "3"}}},
    // errors SQL Server finds when it compiles the batch: nothing after them runs
    {"SET @nirgends = 1; INSERT t (id, v) VALUES (2, 2)", {137}, kRowsOfT, {}},
    {"INSERT t (id, v) VALUES (1, 1); DECLARE @i INT = 1; WHILE @i BREAK", {4145}, kRowsOfT, {}},
    // ... a syntax error in dynamic SQL is the dynamic SQL's: the caller goes on
    {"EXEC ('SELECT FROM WHERE'); INSERT t (id, v) VALUES (2, 2)", {102}, kRowsOfT, {{"2", "2"}}},
    {"EXEC sp_executesql N'SELECT * FROM Nirgends'; INSERT t (id, v) VALUES (2, 2)",
     {208},
     kRowsOfT,
     {{"2", "2"}}},
    // ... which the TRY of the same batch does not catch, a TRY around the call does
    {"BEGIN TRY SELECT * FROM Nirgends END TRY BEGIN CATCH INSERT log VALUES ('gefangen') END "
     "CATCH; "
     "INSERT t (id, v) VALUES (1, 1)",
     {208},
     "SELECT (SELECT COUNT(*) FROM log), (SELECT COUNT(*) FROM t)",
     {{"0", "0"}}},
    {"BEGIN TRY EXEC dbo.OhneTabelle END TRY BEGIN CATCH INSERT log VALUES (CAST(ERROR_NUMBER() AS "
     "NVARCHAR(10))) END CATCH",
     {},
     "SELECT (SELECT msg FROM log), (SELECT COUNT(*) FROM t)",
     {{"208", "1"}}},
    // an error in a procedure called in TRY ends the procedure: CATCH follows
    {"BEGIN TRY EXEC dbo.Doppelt END TRY BEGIN CATCH INSERT log VALUES (CAST(ERROR_NUMBER() AS "
     "NVARCHAR(10))) END CATCH",
     {},
     "SELECT (SELECT msg FROM log), (SELECT COUNT(*) FROM t)",
     {{"2627", "1"}}},
    // the batches after a failed batch do not run
    {"INSERT t (id, v) VALUES (1, 1); INSERT t (id, v) VALUES (1, 1)\nGO\nINSERT t (id, v) VALUES "
     "(2, 2)",
     {2627},
     kRowsOfT,
     {{"1", "1"}}},
    // SET XACT_ABORT ON: any error ends the batch and rolls the transaction back
    {"SET XACT_ABORT ON; BEGIN TRAN; INSERT t (id, v) VALUES (1, 1); INSERT t (id, v) VALUES (1, "
     "1); "
     "INSERT t (id, v) VALUES (2, 2); COMMIT",
     {2627},
     kState,
     {{"0", "0"}}},
    {"SET XACT_ABORT ON; INSERT t (id, v) VALUES (1, 1); INSERT t (id, v) VALUES (2, -1); INSERT t "
     "(id, v) VALUES (3, 3)",
     {547},
     kRowsOfT,
     {{"1", "1"}}},
    {"SET ANSI_NULLS, XACT_ABORT ON; SELECT 1/0; INSERT t (id, v) VALUES (2, 2)",
     {8134},
     kRowsOfT,
     {}},
    {"SET XACT_ABORT ON; SET XACT_ABORT OFF; SELECT 1/0; INSERT t (id, v) VALUES (2, 2)",
     {8134},
     kRowsOfT,
     {{"2", "2"}}},
    // ... but not after RAISERROR
    {"SET XACT_ABORT ON; BEGIN TRAN; INSERT t (id, v) VALUES (1, 1); RAISERROR('Falsch', 16, 1); "
     "INSERT t (id, v) VALUES (2, 2); COMMIT",
     {50000},
     kRowsOfT,
     {{"1", "1"}, {"2", "2"}}},
    // in CATCH, XACT_STATE() is -1 for a transaction the error left uncommittable, 1 otherwise
    {"SET XACT_ABORT ON; DECLARE @s INT; BEGIN TRY BEGIN TRAN; INSERT t (id, v) VALUES (1, 1); "
     "INSERT t (id, v) VALUES (1, 1) END TRY BEGIN CATCH SET @s = XACT_STATE(); ROLLBACK END "
     "CATCH; "
     "INSERT log VALUES (CAST(@s AS NVARCHAR(10)))",
     {},
     "SELECT (SELECT msg FROM log), (SELECT COUNT(*) FROM t)",
     {{"-1", "0"}}},
    {"DECLARE @s INT; BEGIN TRY BEGIN TRAN; INSERT t (id, v) VALUES (1, 1); INSERT t (id, v) "
     "VALUES (1, 1) END TRY "
     "BEGIN CATCH SET @s = XACT_STATE(); COMMIT END CATCH; INSERT log VALUES (CAST(@s AS "
     "NVARCHAR(10)))",
     {},
     "SELECT (SELECT msg FROM log), (SELECT COUNT(*) FROM t)",
     {{"1", "1"}}},
    {"DECLARE @i INT, @s INT; BEGIN TRAN; INSERT t (id, v) VALUES (1, 1); BEGIN TRY SET @i = 'A' "
     "END TRY "
     "BEGIN CATCH SET @s = XACT_STATE() END CATCH; ROLLBACK; INSERT log VALUES (CAST(@s AS "
     "NVARCHAR(10)))",
     {},
     "SELECT (SELECT msg FROM log), (SELECT COUNT(*) FROM t)",
     {{"-1", "0"}}},
    {"DECLARE @s INT; BEGIN TRY SELECT CAST('x' AS INT) END TRY BEGIN CATCH SET @s = XACT_STATE() "
     "END CATCH; "
     "INSERT log VALUES (CAST(@s AS NVARCHAR(10)))",
     {},
     kLog,
     {{"0"}}},
    // an uncommittable transaction refuses COMMIT, writes (3930) and savepoints (3931) and is
    // rolled back at the end of the batch (3998)
    {"DECLARE @i INT; BEGIN TRAN; INSERT t (id, v) VALUES (1, 1); BEGIN TRY SET @i = 'A' END TRY "
     "BEGIN CATCH END CATCH; "
     "COMMIT",
     {3930, 3998},
     kState,
     {{"0", "0"}}},
    {"DECLARE @i INT; BEGIN TRAN; BEGIN TRY SET @i = 'A' END TRY BEGIN CATCH SELECT COUNT(*) FROM "
     "t; "
     "INSERT log VALUES ('x') END CATCH",
     {3930, 3998},
     "SELECT (SELECT COUNT(*) FROM log), (SELECT COUNT(*) FROM t), @@TRANCOUNT",
     {{"0", "0", "0"}}},
    {"DECLARE @i INT; BEGIN TRAN; SAVE TRAN s; INSERT t (id, v) VALUES (1, 1); BEGIN TRY SET @i = "
     "'A' END TRY "
     "BEGIN CATCH ROLLBACK TRAN s END CATCH",
     {3931, 3998},
     kState,
     {{"0", "0"}}},
    {"SET XACT_ABORT ON; BEGIN TRY BEGIN TRAN; INSERT t (id, v) VALUES (1, 1); INSERT t (id, v) "
     "VALUES (1, 1) END TRY "
     "BEGIN CATCH END CATCH",
     {3998},
     kState,
     {{"0", "0"}}},
};

class ErrorFlow : public ::testing::TestWithParam<Flow> {};

TEST_P(ErrorFlow, FollowsSqlServer) {
  const Flow& f = GetParam();
  auto db = Database::open(":memory:");
  db->execute(kTables);
  std::vector<int32_t> reported;
  try {
    db->execute(f.script);
  } catch (const com::Error& e) {
    reported.push_back(e.number());
    // the further errors follow as SQL Server's client tools show them
    const std::string& d = e.description();
    for (size_t at = d.find("\r\nMsg "); at != std::string::npos; at = d.find("\r\nMsg ", at + 1))
      reported.push_back(std::stoi(d.substr(at + 6)));
  }
  EXPECT_EQ(reported, f.errors);
  EXPECT_EQ(query(*db, f.check), f.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, ErrorFlow, ::testing::ValuesIn(kFlows));

TEST(ErrorFlowReport, NamesEveryErrorWithItsStatementAndLine) {
  auto db = Database::open(":memory:");
  db->execute(kTables);
  com::Error e = errorOf(*db,
                         "INSERT t (id, v) VALUES (1, 1)\nINSERT t (id, v) VALUES (1, 1)\nINSERT t "
                         "(id, v) VALUES (2, -1)");
  EXPECT_EQ(e.number(), 2627);
  EXPECT_EQ(e.description().rfind("Violation of PRIMARY KEY constraint", 0), 0u) << e.description();
  EXPECT_NE(
      e.description().find(
          "Statement: INSERT t (id, v) VALUES (1, 1)\r\nMsg 547, Level 16, State 0, Line 3\r\n"
          "The INSERT statement conflicted with the CHECK constraint"),
      std::string::npos)
      << e.description();
  EXPECT_NE(e.description().find("Statement: INSERT t (id, v) VALUES (2, -1)"), std::string::npos)
      << e.description();
}

TEST(ErrorFlowReport, ACallerSeesTheErrorOfEveryStatementOfItsText) {
  // the text a service or a script runner hands over fails when any statement of it failed,
  // even when the statements after it ran
  auto db = Database::open(":memory:");
  db->execute(kTables);
  EXPECT_EQ(
      errorOfCall([&] {
        db->executeNonQuery("INSERT t (id, v) VALUES (1, -1); INSERT t (id, v) VALUES (2, 2)");
      }).number(),
      547);
  EXPECT_EQ(query(*db, kRowsOfT), (Rows{{"2", "2"}}));
  // a caught error is not reported
  EXPECT_EQ(
      db->executeNonQuery("BEGIN TRY INSERT t (id, v) VALUES (2, 2) END TRY BEGIN CATCH END CATCH; "
                          "INSERT t (id, v) VALUES (3, 3)"),
      1);
}

}  // namespace
}  // namespace tsql::testing
