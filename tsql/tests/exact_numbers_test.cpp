// DECIMAL(p,s), NUMERIC, MONEY and SMALLMONEY as SQL Server keeps and computes them: stored at
// their scale (half away from zero), exact sums and products, the precision and scale of a
// result, 8115 where a value does not fit. Every case is a batch and SQL Server's answer.
#include <gtest/gtest.h>

#include "test_support.h"

namespace tsql::testing {
namespace {

struct Case {
  const char* batch;
  const char* answer;  // the one cell of the last result; empty when an error is expected
  int error = 0;
};

class ExactNumbers : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::open(":memory:");
    db->execute(
        "CREATE TABLE Satz (id INT IDENTITY(1,1) PRIMARY KEY, v DECIMAL(9,2), m MONEY, k "
        "SMALLMONEY)");
  }
  void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.batch);
      db->execute("DELETE FROM Satz");
      if (c.error) {
        EXPECT_EQ(errorOf(*db, c.batch).number(), c.error);
        continue;
      }
      Rows rows = query(*db, c.batch);
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0][0], c.answer);
    }
  }
  std::shared_ptr<Database> db;
};

TEST_F(ExactNumbers, ValuesAreStoredAtTheScaleOfTheirColumn) {
  check({
      {"INSERT INTO Satz (v) VALUES (2.345); SELECT CAST(v AS VARCHAR(20)) FROM Satz", "2.35"},
      {"INSERT INTO Satz (v) VALUES (-2.345); SELECT CAST(v AS VARCHAR(20)) FROM Satz", "-2.35"},
      {"INSERT INTO Satz (v) VALUES (2.344); SELECT CAST(v AS VARCHAR(20)) FROM Satz", "2.34"},
      {"INSERT INTO Satz (v) VALUES ('19.005'); SELECT CAST(v AS VARCHAR(20)) FROM Satz", "19.01"},
      {"INSERT INTO Satz (v) VALUES (7); UPDATE Satz SET v = v / 3; SELECT CAST(v AS VARCHAR(20)) "
       "FROM Satz",
       "2.33"},
      {"INSERT INTO Satz (v) SELECT 1.005; SELECT CAST(v AS VARCHAR(20)) FROM Satz", "1.01"},
      {"INSERT INTO Satz (m) VALUES (1.23456); SELECT CASE WHEN m = 1.2346 THEN 'yes' ELSE 'no' "
       "END FROM Satz",
       "yes"},
      {"INSERT INTO Satz (v) VALUES (9999999.99); SELECT CAST(v AS VARCHAR(20)) FROM Satz",
       "9999999.99"},
      {"INSERT INTO Satz (v) VALUES (10000000)", "", 8115},
      {"INSERT INTO Satz (v) VALUES (9999999.995)", "", 8115},
      {"INSERT INTO Satz (k) VALUES (214749)", "", 8115},
      {"INSERT INTO Satz (v) VALUES ('abc')", "", 8114},
      {"DECLARE @d DECIMAL(5,2) = 1.005; SELECT CAST(@d AS VARCHAR(20))", "1.01"},
      {"DECLARE @d DECIMAL(5,2) = 1234.5", "", 8115},
  });
}

TEST_F(ExactNumbers, SumsAndAveragesAreExact) {
  check({
      {"INSERT INTO Satz (v) VALUES (0.10), (0.20); SELECT CASE WHEN SUM(v) = 0.30 THEN 1 ELSE 0 "
       "END FROM Satz",
       "1"},
      {"INSERT INTO Satz (v) VALUES (0.10), (0.20); SELECT CAST(SUM(v) AS VARCHAR(40)) FROM Satz",
       "0.30"},
      {"INSERT INTO Satz (m) VALUES (0.1), (0.1), (0.1), (0.1), (0.1), (0.1), (0.1), (0.1), (0.1), "
       "(0.1);"
       " SELECT CASE WHEN SUM(m) = 1 THEN 1 ELSE 0 END FROM Satz",
       "1"},
      {"INSERT INTO Satz (v) VALUES (1), (2), (2); SELECT CAST(AVG(v) AS VARCHAR(40)) FROM Satz",
       "1.666666"},
      {"SELECT CAST(SUM(v) AS VARCHAR(40)) FROM Satz", "NULL"},
  });
}

TEST_F(ExactNumbers, ArithmeticHasTheResultTypeOfSqlServer) {
  check({
      // a whole-number constant counts with its own digits: 3 is NUMERIC(1,0), scale max(6, 2+1+1)
      {"SELECT CAST(CAST(10 AS DECIMAL(9,2)) / 3 AS VARCHAR(40))", "3.333333"},
      // an INT variable is NUMERIC(10,0): scale 2 + 10 + 1
      {"DECLARE @d INT = 3; SELECT CAST(CAST(10 AS DECIMAL(9,2)) / @d AS VARCHAR(40))",
       "3.3333333333333"},
      {"SELECT CASE WHEN CAST(10 AS MONEY) / 3 = 3.3333 THEN 'yes' ELSE 'no' END", "yes"},
      {"SELECT CAST(CAST(0.1 AS DECIMAL(5,2)) + CAST(0.2 AS DECIMAL(5,2)) AS VARCHAR(20))", "0.30"},
      {"SELECT CASE WHEN CAST(0.1 AS DECIMAL(5,2)) + CAST(0.2 AS DECIMAL(5,2)) = 0.3 THEN 1 ELSE 0 "
       "END",
       "1"},
      {"SELECT CAST(CAST(1.25 AS DECIMAL(5,2)) * CAST(1.5 AS DECIMAL(5,1)) AS VARCHAR(20))",
       "1.875"},
      {"SELECT CAST(CAST(100 AS DECIMAL(9,2)) * CAST(19 AS DECIMAL(9,2)) / 100 AS VARCHAR(40))",
       "19.00000000"},
      {"SELECT CAST(0.1 + 0.2 AS VARCHAR(20))", "0.3"},
      {"SELECT CAST(CAST(2.5 AS DECIMAL(2,1)) AS DECIMAL(2,0))", "3"},
      {"SELECT CAST(CAST(-2.5 AS DECIMAL(2,1)) AS DECIMAL(2,0))", "-3"},
      {"SELECT CAST(123.45 AS DECIMAL(4,2))", "", 8115},
      {"SELECT CAST(CAST(1 AS DECIMAL(5,2)) / 0 AS VARCHAR(20))", "", 8134},
      {"SELECT CAST(CAST(7.5 AS DECIMAL(5,2)) % 2 AS VARCHAR(20))", "1.50"},
      {"SELECT CAST(CAST(922337203685477 AS MONEY) * 100 AS VARCHAR(40))", "", 8115},
      // half a unit below the scale rounds away from zero to one unit
      {"SELECT CASE WHEN CAST(0.00005 AS MONEY) = 0.0001 THEN 'yes' ELSE 'no' END", "yes"},
      {"SELECT CASE WHEN CAST(-0.00005 AS MONEY) = -0.0001 THEN 'yes' ELSE 'no' END", "yes"},
      {"SELECT CASE WHEN CAST(0.00004 AS MONEY) = 0 THEN 'yes' ELSE 'no' END", "yes"},
      {"SELECT CAST(CAST(0.005 AS DECIMAL(5,2)) AS VARCHAR(20))", "0.01"},
  });
}

}  // namespace
}  // namespace tsql::testing
