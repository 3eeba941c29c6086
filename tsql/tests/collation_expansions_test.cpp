// The expansions of SQL Server's Windows collation Latin1_General_CI_AS: ß compares equal to
// "ss" (Straße = STRASSE), the ligatures æ, œ, ĳ, ﬁ … to their letters, while ä stays a letter
// of its own (ä <> ae); in =, LIKE, ORDER BY, GROUP BY and unique keys.
#include "test_support.h"

namespace tsql::testing {
namespace {

struct Comparison {
  const char* condition;
  bool holds;  // SQL Server's answer under Latin1_General_CI_AS
};

void PrintTo(const Comparison& c, std::ostream* os) { *os << c.condition; }

const Comparison kComparisons[] = {
    {"N'Straße' = N'STRASSE'", true},
    {"N'straße' = N'Strasse'", true},
    {"N'STRAẞE' = N'strasse'", true},
    {"N'Straße' = N'Strase'", false},
    {"N'Straße' < N'Strasset'", true},
    {"N'Æsop' = N'AESOP'", true},
    {"N'Œuvre' = N'oeuvre'", true},
    {"N'ĳs' = N'IJS'", true},
    {"N'ﬁnal' = N'final'", true},
    // an umlaut is a letter with an accent, not an expansion; accents count (AS)
    {"N'Ärger' = N'Aerger'", false},
    {"N'Ärger' = N'ärger'", true},
    {"N'Straße' LIKE N'%ss%'", true},
    {"N'Strasse' LIKE N'%ß%'", true},
    {"N'STRASSE' LIKE N'straße'", true},
    {"N'Straße' LIKE N'Stra_e'", true},
    {"N'Straße' LIKE N'Stra[s]e'", false},
    {"N'Maße' LIKE N'MASS%'", true},
};

class CollationExpansions : public ::testing::TestWithParam<Comparison> {};

TEST_P(CollationExpansions, CompareAsSqlServersWindowsCollation) {
  auto db = Database::open(":memory:");
  EXPECT_EQ(query(*db, std::string("SELECT CASE WHEN ") + GetParam().condition +
                           " THEN 1 ELSE 0 END AS holds"),
            (Rows{{GetParam().holds ? "1" : "0"}}));
  // the same through columns, which carry the collation themselves
  std::string condition = GetParam().condition;
  db->execute("CREATE TABLE Pair (a NVARCHAR(20), b NVARCHAR(20))");
  const auto op = condition.find(" = ") != std::string::npos ? std::string(" = ") : std::string();
  if (!op.empty()) {
    db->execute("INSERT INTO Pair VALUES (" + condition.substr(0, condition.find(op)) + ", " +
                condition.substr(condition.find(op) + op.size()) + ")");
    EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Pair WHERE a = b"),
              (Rows{{GetParam().holds ? "1" : "0"}}));
  }
}

INSTANTIATE_TEST_SUITE_P(Latin1GeneralCiAs, CollationExpansions, ::testing::ValuesIn(kComparisons));

TEST(CollationExpansionsInTables, UniqueKeysOrderAndGroupsTakeThemAsOne) {
  auto db = Database::open(":memory:");
  db->execute(
      "CREATE TABLE Ort (Name NVARCHAR(30) NOT NULL CONSTRAINT UQ_Ort_Name UNIQUE)\n"
      "INSERT INTO Ort VALUES (N'Straße'), (N'Strasbourg'), (N'Strauß'), (N'Stratford'), "
      "(N'Ärger'), (N'Aerger')");
  com::Error e = errorOf(*db, "INSERT INTO Ort VALUES (N'STRASSE')");
  EXPECT_EQ(e.number(), 2627);
  EXPECT_EQ(e.description().rfind("Violation of UNIQUE KEY constraint 'UQ_Ort_Name'.", 0), 0u);
  // ß sorts as ss: Strasbourg < Straße (strasse) < Stratford < Strauß
  EXPECT_EQ(query(*db, "SELECT Name FROM Ort ORDER BY Name"),
            (Rows{{"Aerger"}, {"Ärger"}, {"Strasbourg"}, {"Straße"}, {"Stratford"}, {"Strauß"}}));
  EXPECT_EQ(query(*db, "SELECT Name FROM Ort WHERE Name = N'STRAUSS'"), (Rows{{"Strauß"}}));
  db->execute(
      "CREATE TABLE Besuch (Ort NVARCHAR(30))\n"
      "INSERT INTO Besuch VALUES (N'Straße'), (N'STRASSE'), (N'strasse')");
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Besuch GROUP BY Ort"), (Rows{{"3"}}));
  EXPECT_EQ(query(*db, "SELECT COUNT(DISTINCT Ort) FROM Besuch"), (Rows{{"1"}}));
}

}  // namespace
}  // namespace tsql::testing
