// A value longer than its VARCHAR(n), NVARCHAR(n), CHAR(n) or VARBINARY(n) column: refused with
// SQL Server's 2628 under ANSI_WARNINGS ON (what an ODBC login sets) with nothing written, cut
// to the length under ANSI_WARNINGS OFF; variables and CAST cut silently in both.
#include "test_support.h"

namespace tsql::testing {
namespace {

const char* kTable =
    "CREATE TABLE Kunde (Id INT IDENTITY(1,1) PRIMARY KEY, Kurz VARCHAR(5) NULL, Name NVARCHAR(6) "
    "NULL, "
    "Code CHAR(2) NULL, Bytes VARBINARY(2) NULL, Frei NVARCHAR(MAX) NULL)";

struct LengthCase {
  const char* statement;  // run after the table is made
  bool ansiWarnings;
  int32_t number;       // 0: accepted
  const char* message;  // SQL Server's text
  Rows stored;          // SELECT Kurz, Name, Code, Frei FROM Kunde afterwards
};

void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << c.statement << (c.ansiWarnings ? " (ANSI_WARNINGS ON)" : " (ANSI_WARNINGS OFF)");
}

const LengthCase kCases[] = {
    {"INSERT INTO Kunde (Kurz) VALUES ('abcde')", true, 0, "", {{"abcde", "NULL", "NULL", "NULL"}}},
    {"INSERT INTO Kunde (Kurz) VALUES ('abcdef')",
     true,
     2628,
     "String or binary data would be truncated in table 'main.dbo.Kunde', column 'Kurz'. Truncated "
     "value: 'abcde'.",
     {}},
    // characters count, not bytes
    {"INSERT INTO Kunde (Name) VALUES (N'Straße')",
     true,
     0,
     "",
     {{"NULL", "Straße", "NULL", "NULL"}}},
    {"INSERT INTO Kunde (Name) VALUES (N'Größere')",
     true,
     2628,
     "String or binary data would be truncated in table 'main.dbo.Kunde', column 'Name'. Truncated "
     "value: 'Größer'.",
     {}},
    {"INSERT INTO Kunde (Code) VALUES ('DEU')",
     true,
     2628,
     "String or binary data would be truncated in table 'main.dbo.Kunde', column 'Code'. Truncated "
     "value: 'DE'.",
     {}},
    {"INSERT INTO Kunde (Bytes) VALUES (0x010203)",
     true,
     2628,
     "String or binary data would be truncated in table 'main.dbo.Kunde', column 'Bytes'.",
     {}},
    // blanks beyond the length are cut without an error
    {"INSERT INTO Kunde (Kurz) VALUES ('abc     ')",
     true,
     0,
     "",
     {{"abc  ", "NULL", "NULL", "NULL"}}},
    {"INSERT INTO Kunde (Frei) VALUES (REPLICATE('x', 5000))",
     true,
     0,
     "",
     {{"NULL", "NULL", "NULL", std::string(5000, 'x')}}},
    // one long row refuses the whole statement
    {"INSERT INTO Kunde (Kurz) VALUES ('ok'), ('zu lang')",
     true,
     2628,
     "String or binary data would be truncated in table 'main.dbo.Kunde', column 'Kurz'. Truncated "
     "value: 'zu la'.",
     {}},
    {"DECLARE @s VARCHAR(20) = 'einundzwanzig'; INSERT INTO Kunde (Kurz) VALUES (@s)",
     true,
     2628,
     "String or binary data would be truncated in table 'main.dbo.Kunde', column 'Kurz'. Truncated "
     "value: 'einun'.",
     {}},
    {"INSERT INTO Kunde (Kurz) SELECT 'aus einer Abfrage'",
     true,
     2628,
     "String or binary data would be truncated in table 'main.dbo.Kunde', column 'Kurz'. Truncated "
     "value: 'aus e'.",
     {}},
    {"INSERT INTO Kunde (Kurz) VALUES ('ab'); UPDATE Kunde SET Kurz = Kurz + 'cdef'",
     true,
     2628,
     "String or binary data would be truncated in table 'main.dbo.Kunde', column 'Kurz'. Truncated "
     "value: 'abcde'.",
     {{"ab", "NULL", "NULL", "NULL"}}},
    // under ANSI_WARNINGS OFF the value is cut to the length
    {"INSERT INTO Kunde (Kurz, Name, Code) VALUES ('abcdefgh', N'Größere', 'DEU')",
     false,
     0,
     "",
     {{"abcde", "Größer", "DE", "NULL"}}},
    {"INSERT INTO Kunde (Kurz) VALUES ('ab'); UPDATE Kunde SET Kurz = Kurz + 'cdef'",
     false,
     0,
     "",
     {{"abcde", "NULL", "NULL", "NULL"}}},
    // a variable and CAST cut silently, whatever the setting
    {"DECLARE @k VARCHAR(3) = 'abcdef'; INSERT INTO Kunde (Kurz) VALUES (@k)",
     true,
     0,
     "",
     {{"abc", "NULL", "NULL", "NULL"}}},
    {"INSERT INTO Kunde (Kurz) VALUES (CAST('abcdefgh' AS VARCHAR(4)))",
     true,
     0,
     "",
     {{"abcd", "NULL", "NULL", "NULL"}}},
};

class ColumnLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ColumnLengths, AreKeptAsSqlServerKeepsThem) {
  const LengthCase& c = GetParam();
  auto db = Database::open(":memory:");
  db->execute(kTable);
  if (!c.ansiWarnings) db->execute("SET ANSI_WARNINGS OFF");
  expectAnswer(*db, ErrorCase{c.statement, c.number, c.message});
  EXPECT_EQ(query(*db, "SELECT Kurz, Name, Code, Frei FROM Kunde ORDER BY Id"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Writes, ColumnLengths, ::testing::ValuesIn(kCases));

TEST(ColumnLengthsInTry, TheErrorIsCaughtWithItsNumberAndText) {
  auto db = Database::open(":memory:");
  db->execute(kTable);
  EXPECT_EQ(
      query(*db,
            "BEGIN TRY INSERT INTO Kunde (Kurz) VALUES ('sechs!') END TRY "
            "BEGIN CATCH SELECT ERROR_NUMBER(), ERROR_MESSAGE() END CATCH"),
      (Rows{{"2628",
             "String or binary data would be truncated in table 'main.dbo.Kunde', column 'Kurz'. "
             "Truncated value: 'sechs'."}}));
  // the setting is the session's: it holds for the next texts until it is set again
  db->execute("SET ANSI_WARNINGS OFF");
  db->execute("INSERT INTO Kunde (Kurz) VALUES ('sechs!')");
  db->execute("SET ANSI_WARNINGS ON");
  EXPECT_EQ(errorOf(*db, "INSERT INTO Kunde (Kurz) VALUES ('sieben!')").number(), 2628);
  EXPECT_EQ(query(*db, "SELECT Kurz FROM Kunde"), (Rows{{"sechs"}}));
}

}  // namespace
}  // namespace tsql::testing
