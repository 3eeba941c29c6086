// SQL Server's number and wording for the failures scripts and callers test for, with the
// failing statement in the description; the batches after a failing batch do not run.
#include "test_support.h"

namespace tsql::testing {
namespace {

const char* kSchema = R"(
CREATE TABLE Land (La_Id INT NOT NULL CONSTRAINT PK_Land PRIMARY KEY, La_Name NVARCHAR(50) NOT NULL, dcISO2 VARCHAR(2) NULL,
                   dcKFZ VARCHAR(3) NULL, CONSTRAINT UQ_Land_KFZ UNIQUE (dcKFZ))
CREATE UNIQUE INDEX IX_Land_ISO2 ON Land (dcISO2)
CREATE TABLE Satz (Id INT IDENTITY(1,1) CONSTRAINT PK_Satz_Id PRIMARY KEY,
                   La_Id INT NOT NULL CONSTRAINT FK_Satz_Land REFERENCES Land (La_Id),
                   Prozent DECIMAL(9,2) NOT NULL CONSTRAINT CK_Satz_Prozent CHECK (Prozent >= 0))
INSERT INTO Land VALUES (1, 'Deutschland', 'DE', 'D')
INSERT INTO Satz (La_Id, Prozent) VALUES (1, 19)
)";

struct Failure {
  const char* statement;
  int32_t number;
  const char* message;  // SQL Server's text, the start of the description
};

const Failure kFailures[] = {
    {"SELECT * FROM dbo.Nirgends", 208, "Invalid object name 'Nirgends'."},
    {"CREATE TABLE Land (x INT)", 2714, "There is already an object named 'Land' in the database."},
    {"CREATE TABLE Neu (x INT CONSTRAINT PK_Land PRIMARY KEY)", 2714,
     "There is already an object named 'PK_Land' in the database."},
    {"ALTER TABLE Satz ADD CONSTRAINT UQ_Land_KFZ UNIQUE (Prozent)", 2714,
     "There is already an object named 'UQ_Land_KFZ' in the database."},
    {"INSERT INTO Satz (La_Id, Prozent) VALUES (9, 7)", 547,
     "The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_Satz_Land\". The "
     "conflict occurred in database \"main\", "
     "table \"dbo.Land\", column 'La_Id'."},
    {"UPDATE s SET La_Id = 9 FROM Satz s WHERE s.Id = 1", 547,
     "The UPDATE statement conflicted with the FOREIGN KEY constraint \"FK_Satz_Land\"."},
    {"DELETE FROM Land WHERE La_Id = 1", 547,
     "The DELETE statement conflicted with the REFERENCE constraint \"FK_Satz_Land\". The conflict "
     "occurred in database \"main\", "
     "table \"dbo.Satz\", column 'La_Id'."},
    {"UPDATE Satz SET Prozent = -1", 547,
     "The UPDATE statement conflicted with the CHECK constraint \"CK_Satz_Prozent\"."},
    {"INSERT INTO Land (La_Id, La_Name) VALUES (1, 'Doppelt')", 2627,
     "Violation of PRIMARY KEY constraint 'PK_Land'. Cannot insert duplicate key in object "
     "'dbo.Land'."},
    {"SET IDENTITY_INSERT Satz ON; INSERT INTO Satz (Id, La_Id, Prozent) VALUES (1, 1, 7)", 2627,
     "Violation of PRIMARY KEY constraint 'PK_Satz_Id'. Cannot insert duplicate key in object "
     "'dbo.Satz'."},
    {"INSERT INTO Land (La_Id, La_Name, dcKFZ) VALUES (2, 'Doppelt', 'd')", 2627,
     "Violation of UNIQUE KEY constraint 'UQ_Land_KFZ'. Cannot insert duplicate key in object "
     "'dbo.Land'."},
    {"INSERT INTO Land (La_Id, La_Name, dcISO2) VALUES (2, 'Doppelt', 'de')", 2601,
     "Cannot insert duplicate key row in object 'dbo.Land' with unique index 'IX_Land_ISO2'."},
    {"INSERT INTO Land (La_Id) VALUES (3)", 515,
     "Cannot insert the value NULL into column 'La_Name', table 'dbo.Land'; column does not allow "
     "nulls. INSERT fails."},
    {"UPDATE Land SET La_Name = NULL", 515,
     "Cannot insert the value NULL into column 'La_Name', table 'dbo.Land'; column does not allow "
     "nulls. UPDATE fails."},
    {"SELECT * FROM Land WHERE", 102, "Incorrect syntax near the end of the statement."},
    {"SELECT La_Id FROM Land ORDER", 102, "Incorrect syntax near 'ORDER'."},
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.statement; }

class Errors : public ::testing::TestWithParam<Failure> {};

TEST_P(Errors, CarrySqlServersNumberWordingAndTheStatement) {
  const Failure& f = GetParam();
  auto db = Database::open(":memory:");
  db->execute(kSchema);
  com::Error e = errorOf(*db, f.statement);
  EXPECT_EQ(e.number(), f.number);
  EXPECT_EQ(e.source(), "tsql");
  EXPECT_EQ(e.description().rfind(f.message, 0), 0u) << e.description();
  std::string failing = std::string(f.statement)
                            .substr(std::string(f.statement).rfind("; ") == std::string::npos
                                        ? 0
                                        : std::string(f.statement).rfind("; ") + 2);
  EXPECT_NE(e.description().find("Statement: " + failing), std::string::npos) << e.description();
}

INSTANTIATE_TEST_SUITE_P(Failures, Errors, ::testing::ValuesIn(kFailures));

TEST(ErrorsInBatches, ADuplicateKeyEndsItsStatementAndTheBatchesAfterItDoNotRun) {
  auto db = Database::open(":memory:");
  db->execute(kSchema);
  auto e = errorOf(*db,
                   "INSERT INTO Land (La_Id, La_Name) VALUES (2, 'Österreich')\n"
                   "UPDATE Satz SET Prozent = 20\n"
                   "INSERT INTO Land (La_Id, La_Name) VALUES (2, 'Doppelt')\n"
                   "INSERT INTO Land (La_Id, La_Name) VALUES (3, 'danach')");
  EXPECT_EQ(e.number(), 2627);
  EXPECT_NE(
      e.description().find("Statement: INSERT INTO Land (La_Id, La_Name) VALUES (2, 'Doppelt')"),
      std::string::npos);
  // as in SQL Server the statement after a duplicate key runs; the caller is told of the error
  EXPECT_EQ(query(*db, "SELECT La_Id, La_Name FROM Land ORDER BY La_Id"),
            (Rows{{"1", "Deutschland"}, {"2", "Österreich"}, {"3", "danach"}}));
  EXPECT_EQ(query(*db, "SELECT Prozent FROM Satz"), (Rows{{"20"}}));
  // the error of a procedure names it, and the batches after a GO do not run either
  db->execute(
      "CREATE PROCEDURE dbo.Falsch AS\nBEGIN\n  SET NOCOUNT ON\n  INSERT INTO Satz (La_Id, "
      "Prozent) VALUES (42, 1)\nEND");
  e = errorOf(*db, "EXEC dbo.Falsch\nGO\nINSERT INTO Land (La_Id, La_Name) VALUES (4, 'nach GO')");
  EXPECT_EQ(e.number(), 547);
  EXPECT_NE(e.description().find("Procedure: Falsch, line 4."), std::string::npos)
      << e.description();
  // lines count from the start of the batch, as ERROR_LINE() does in SQL Server
  EXPECT_EQ(query(*db,
                  "SELECT 1\nGO\n\nBEGIN TRY\n  SELECT 1/0\nEND TRY\nBEGIN CATCH\n  SELECT "
                  "ERROR_LINE(), ERROR_PROCEDURE()\nEND CATCH"),
            (Rows{{"3", "NULL"}}));
  EXPECT_EQ(query(*db,
                  "BEGIN TRY EXEC dbo.Falsch END TRY BEGIN CATCH SELECT ERROR_LINE(), "
                  "ERROR_PROCEDURE() END CATCH"),
            (Rows{{"4", "Falsch"}}));
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Land WHERE La_Id = 4"), (Rows{{"0"}}));
}

}  // namespace
}  // namespace tsql::testing
