// The messages of a duplicate key, 2627 for a PRIMARY KEY or UNIQUE constraint and 2601 for a
// unique index, end as SQL Server's do with the key's values of the row that was refused.
#include "test_support.h"

namespace tsql::testing {
namespace {

const char* kTables = R"(
CREATE TABLE Land (La_Id INT NOT NULL CONSTRAINT PK_Land PRIMARY KEY, La_Name NVARCHAR(50) NOT NULL, dcISO2 VARCHAR(2) NULL)
CREATE UNIQUE INDEX IX_Land_ISO2 ON Land (dcISO2)
CREATE TABLE Satz (Id INT IDENTITY(1,1) CONSTRAINT PK_Satz PRIMARY KEY, La_Id INT NOT NULL, Prozent DECIMAL(9,2) NOT NULL,
                   Ab DATE NOT NULL, CONSTRAINT UQ_Satz UNIQUE (La_Id, Prozent, Ab))
CREATE TABLE #Temp (k NVARCHAR(10) PRIMARY KEY)
INSERT INTO Land VALUES (1, 'Deutschland', 'DE'), (2, 'Österreich', 'AT')
INSERT INTO Satz (La_Id, Prozent, Ab) VALUES (1, 19, '01.01.2021')
INSERT INTO #Temp VALUES ('eins')
)";

struct Duplicate {
  const char* statement;
  int32_t number;
  const char* message;  // SQL Server's whole text
};

void PrintTo(const Duplicate& d, std::ostream* os) { *os << d.statement; }

const Duplicate kDuplicates[] = {
    {"INSERT INTO Land VALUES (1, 'Doppelt', 'XX')", 2627,
     "Violation of PRIMARY KEY constraint 'PK_Land'. Cannot insert duplicate key in object "
     "'dbo.Land'. "
     "The duplicate key value is (1)."},
    // the row of several that the key refuses, also against a row of the same statement
    {"INSERT INTO Land VALUES (3, 'Polen', 'PL'), (4, 'Italien', 'IT'), (3, 'Doppelt', 'XX')", 2627,
     "Violation of PRIMARY KEY constraint 'PK_Land'. Cannot insert duplicate key in object "
     "'dbo.Land'. "
     "The duplicate key value is (3)."},
    {"INSERT INTO Land SELECT La_Id + 1, La_Name, NULL FROM Land WHERE La_Id = 1", 2627,
     "Violation of PRIMARY KEY constraint 'PK_Land'. Cannot insert duplicate key in object "
     "'dbo.Land'. "
     "The duplicate key value is (2)."},
    {"UPDATE Land SET La_Id = 1 WHERE La_Id = 2", 2627,
     "Violation of PRIMARY KEY constraint 'PK_Land'. Cannot insert duplicate key in object "
     "'dbo.Land'. "
     "The duplicate key value is (1)."},
    // the value as the statement wrote it, not as the row it met
    {"INSERT INTO Land VALUES (5, 'Doppelt', 'de')", 2601,
     "Cannot insert duplicate key row in object 'dbo.Land' with unique index 'IX_Land_ISO2'. The "
     "duplicate key value is (de)."},
    // every column of the key, an exact number at its scale
    {"INSERT INTO Satz (La_Id, Prozent, Ab) VALUES (1, 19, '01.01.2021')", 2627,
     "Violation of UNIQUE KEY constraint 'UQ_Satz'. Cannot insert duplicate key in object "
     "'dbo.Satz'. "
     "The duplicate key value is (1, 19.00, 2021-01-01 00:00:00)."},
    {"DECLARE @k NVARCHAR(10) = 'EINS'; INSERT INTO #Temp VALUES (@k)", 2627,
     "Violation of PRIMARY KEY constraint 'PK_#Temp'. Cannot insert duplicate key in object "
     "'dbo.#Temp'. "
     "The duplicate key value is (EINS)."},
};

class DuplicateKeys : public ::testing::TestWithParam<Duplicate> {};

TEST_P(DuplicateKeys, NameTheKeyValues) {
  const Duplicate& d = GetParam();
  auto db = Database::open(":memory:");
  db->execute(kTables);
  com::Error e = errorOf(*db, d.statement);
  EXPECT_EQ(e.number(), d.number);
  // SQL Server's text, then SQLite's own words in brackets
  EXPECT_EQ(e.description().substr(0, e.description().find(" (SQLite: ")), d.message)
      << e.description();
  // looking for the row changed nothing
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Land"), (Rows{{"2"}}));
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Satz"), (Rows{{"1"}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, DuplicateKeys, ::testing::ValuesIn(kDuplicates));

TEST(DuplicateKeysInCatch, ErrorMessageAndSeverityAreSqlServers) {
  auto db = Database::open(":memory:");
  db->execute(kTables);
  EXPECT_EQ(
      query(*db,
            "BEGIN TRAN BEGIN TRY INSERT INTO Land VALUES (2, 'Doppelt', NULL) END TRY "
            "BEGIN CATCH SELECT ERROR_MESSAGE(), ERROR_SEVERITY(), @@TRANCOUNT END CATCH ROLLBACK"),
      (Rows{{"Violation of PRIMARY KEY constraint 'PK_Land'. Cannot insert duplicate key in object "
             "'dbo.Land'. "
             "The duplicate key value is (2).",
             "14", "1"}}));
}

}  // namespace
}  // namespace tsql::testing
