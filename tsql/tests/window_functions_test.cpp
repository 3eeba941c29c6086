// Window functions with SQL Server's answers: numbering and ranking with ties, running sums with
// the default RANGE frame (peers counted together) and with ROWS frames, NULLs, the
// case-insensitive partitions of the default collation, empty inputs, and what SQL Server refuses.
#include "test_support.h"

namespace tsql::testing {
namespace {

class WindowFunctionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::open(":memory:");
    db->execute(R"(
      CREATE TABLE Buchung (Id INT IDENTITY PRIMARY KEY, Konto NVARCHAR(10) NOT NULL, Betrag INT NULL, Datum DATETIME NOT NULL)
      INSERT INTO Buchung (Konto, Betrag, Datum) VALUES ('A', 10, '01.01.2021'), ('A', 20, '02.01.2021'),
        ('A', 20, '03.01.2021'), ('B', 5, '01.01.2021'), ('B', NULL, '02.01.2021'), ('b', 7, '03.01.2021'))");
  }
  std::shared_ptr<Database> db;
};

TEST_F(WindowFunctionTest, EachFunctionRowByRow) {
  struct Case {
    const char* window;
    Rows expected;  // one value per row, rows in the order of Id
  };
  const Case cases[] = {
      // 'B' and 'b' are one partition; NULL sorts first, so last under DESC
      {"ROW_NUMBER() OVER (PARTITION BY Konto ORDER BY Betrag DESC, Id)",
       {{"3"}, {"1"}, {"2"}, {"2"}, {"3"}, {"1"}}},
      {"RANK() OVER (ORDER BY Konto)", {{"1"}, {"1"}, {"1"}, {"4"}, {"4"}, {"4"}}},
      {"DENSE_RANK() OVER (ORDER BY Konto)", {{"1"}, {"1"}, {"1"}, {"2"}, {"2"}, {"2"}}},
      {"RANK() OVER (ORDER BY Betrag)", {{"4"}, {"5"}, {"5"}, {"2"}, {"1"}, {"3"}}},
      {"NTILE(4) OVER (ORDER BY Id)", {{"1"}, {"1"}, {"2"}, {"2"}, {"3"}, {"4"}}},
      // the default frame with ORDER BY ends at the current row's last peer
      {"SUM(Betrag) OVER (PARTITION BY Konto ORDER BY Datum)",
       {{"10"}, {"30"}, {"50"}, {"5"}, {"5"}, {"12"}}},
      {"SUM(Betrag) OVER (ORDER BY Konto)", {{"50"}, {"50"}, {"50"}, {"62"}, {"62"}, {"62"}}},
      {"SUM(Betrag) OVER (ORDER BY Id ROWS BETWEEN 1 PRECEDING AND CURRENT ROW)",
       {{"10"}, {"30"}, {"40"}, {"25"}, {"5"}, {"7"}}},
      {"SUM(Betrag) OVER (ORDER BY Id ROWS UNBOUNDED PRECEDING)",
       {{"10"}, {"30"}, {"50"}, {"55"}, {"55"}, {"62"}}},
      {"SUM(Betrag) OVER (ORDER BY Id ROWS BETWEEN CURRENT ROW AND 1 FOLLOWING)",
       {{"30"}, {"40"}, {"25"}, {"5"}, {"7"}, {"7"}}},
      // without ORDER BY the whole partition
      {"COUNT(*) OVER ()", {{"6"}, {"6"}, {"6"}, {"6"}, {"6"}, {"6"}}},
      {"COUNT(Betrag) OVER (PARTITION BY Konto)", {{"3"}, {"3"}, {"3"}, {"2"}, {"2"}, {"2"}}},
      {"AVG(Betrag) OVER (PARTITION BY Konto)", {{"16"}, {"16"}, {"16"}, {"6"}, {"6"}, {"6"}}},
      {"MAX(Betrag) OVER (PARTITION BY Konto ORDER BY Id RANGE BETWEEN UNBOUNDED PRECEDING AND "
       "UNBOUNDED FOLLOWING)",
       {{"20"}, {"20"}, {"20"}, {"7"}, {"7"}, {"7"}}},
      {"LAG(Betrag) OVER (ORDER BY Id)", {{"NULL"}, {"10"}, {"20"}, {"20"}, {"5"}, {"NULL"}}},
      // the default stands in only past the end, not for a NULL value
      {"LEAD(Betrag, 2, -1) OVER (ORDER BY Id)", {{"20"}, {"5"}, {"NULL"}, {"7"}, {"-1"}, {"-1"}}},
      {"FIRST_VALUE(Betrag) OVER (PARTITION BY Konto ORDER BY Id)",
       {{"10"}, {"10"}, {"10"}, {"5"}, {"5"}, {"5"}}},
      {"LAST_VALUE(Betrag) OVER (PARTITION BY Konto ORDER BY Id)",
       {{"10"}, {"20"}, {"20"}, {"5"}, {"NULL"}, {"7"}}},
      {"LAST_VALUE(Betrag) OVER (PARTITION BY Konto ORDER BY Id ROWS BETWEEN UNBOUNDED PRECEDING "
       "AND UNBOUNDED FOLLOWING)",
       {{"20"}, {"20"}, {"20"}, {"7"}, {"7"}, {"7"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    EXPECT_EQ(query(*db, std::string("SELECT ") + c.window + " AS w FROM Buchung ORDER BY Id"),
              c.expected);
  }
}

TEST_F(WindowFunctionTest, OrderByTheWindowAndEmptyInput) {
  EXPECT_EQ(query(*db,
                  "SELECT TOP 2 Id, ROW_NUMBER() OVER (ORDER BY Datum DESC, Id) AS rn FROM Buchung "
                  "ORDER BY rn"),
            (Rows{{"3", "1"}, {"6", "2"}}));
  EXPECT_EQ(query(*db,
                  "SELECT Id FROM Buchung ORDER BY ROW_NUMBER() OVER (PARTITION BY Konto ORDER BY "
                  "Id DESC), Id"),
            (Rows{{"3"}, {"6"}, {"2"}, {"5"}, {"1"}, {"4"}}));
  EXPECT_EQ(
      query(
          *db,
          "SELECT ROW_NUMBER() OVER (ORDER BY Id), SUM(Betrag) OVER () FROM Buchung WHERE Id > 99"),
      Rows{});
  // a window over the groups of a GROUP BY
  EXPECT_EQ(query(*db,
                  "SELECT Konto, SUM(Betrag) AS s, RANK() OVER (ORDER BY SUM(Betrag) DESC) AS r "
                  "FROM Buchung "
                  "WHERE Id <> 6 GROUP BY Konto ORDER BY r"),
            (Rows{{"A", "50", "1"}, {"B", "5", "2"}}));
}

TEST_F(WindowFunctionTest, RefusedAsSqlServerRefusesThem) {
  struct Case {
    const char* sql;
    int number;
  };
  const Case cases[] = {
      {"SELECT ROW_NUMBER() OVER () FROM Buchung", 4112},
      {"SELECT LAG(Betrag) OVER (PARTITION BY Konto) FROM Buchung", 4112},
      {"SELECT Id FROM Buchung WHERE ROW_NUMBER() OVER (ORDER BY Id) = 1", 4108},
      {"UPDATE Buchung SET Betrag = ROW_NUMBER() OVER (ORDER BY Id)", 4108},
      {"SELECT Konto FROM Buchung GROUP BY Konto HAVING COUNT(*) OVER () > 1", 4108},
      {"SELECT SUM(ROW_NUMBER() OVER (ORDER BY Id)) FROM Buchung", 4109},
      {"SELECT COUNT(DISTINCT Konto) OVER () FROM Buchung", 10759},
      {"SELECT SUM(Betrag) OVER (ORDER BY Id RANGE BETWEEN 1 PRECEDING AND CURRENT ROW) FROM "
       "Buchung",
       4194},
      {"SELECT SUM(Betrag) OVER (ROWS UNBOUNDED PRECEDING) FROM Buchung", 10756},
      {"SELECT ROW_NUMBER() OVER (ORDER BY Id ROWS UNBOUNDED PRECEDING) FROM Buchung", 10752},
      {"SELECT UPPER(Konto) OVER (ORDER BY Id) FROM Buchung", 4113},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(errorOf(*db, c.sql).number(), c.number);
  }
  EXPECT_NE(errorOf(*db, "SELECT ROW_NUMBER() OVER () FROM Buchung")
                .description()
                .find("The function 'ROW_NUMBER' must have an OVER clause with ORDER BY."),
            std::string::npos);
}

}  // namespace
}  // namespace tsql::testing
