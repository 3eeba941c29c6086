// The conformance runner: T-SQL cases whose answers are SQL Server's, run on the embedded engine
// in every build and on the database that TALVEX_CONFORMANCE_DATABASE names ("odbc:…", a SQL
// Server database) when it is set and reachable; otherwise that half is skipped with the reason.
// Each case is one batch on table variables only, so that it leaves nothing on the server; the
// last result of the batch is compared cell by cell as text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "com/error.h"
#include "tsql/database.h"

namespace tsql::conformance {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Case {
  const char* name;
  const char* batch;
  Rows expected;
};

const Case kCases[] = {
    {"TopWithOrder",
     "DECLARE @t TABLE (x INT, name NVARCHAR(20)); "
     "INSERT INTO @t VALUES (3, N'c'), (1, N'a'), (2, N'b'); "
     "SELECT TOP 2 x, name FROM @t ORDER BY x",
     {{"1", "a"}, {"2", "b"}}},
    {"TextComparesIgnoreCaseAndTrailingBlanks",
     "SELECT CASE WHEN 'abc' = 'ABC' THEN 1 ELSE 0 END, CASE WHEN 'ab' = 'ab  ' THEN 1 ELSE 0 END, "
     "LEN('ab  ')",
     {{"1", "1", "2"}}},
    {"IntegerDivisionAndRemainder", "SELECT 7 / 2, 7 % 2, -7 / 2", {{"3", "1", "-3"}}},
    {"NullRules",
     "SELECT ISNULL(NULL, 5), COALESCE(NULL, NULL, 3), NULLIF(4, 4), 'a' + NULL",
     {{"5", "3", "NULL", "NULL"}}},
    {"DayFirstDateTextAndGermanStyle",
     "SELECT DATEPART(month, CAST('01.07.2021' AS DATETIME)), "
     "CONVERT(VARCHAR(10), CAST('20210701' AS DATETIME), 104)",
     {{"7", "01.07.2021"}}},
    {"DateDifferenceInDays", "SELECT DATEDIFF(day, '20210101', '20210301')", {{"59"}}},
    {"ExactDecimalRounding",
     "SELECT CAST(2.345 AS DECIMAL(9,2)), CAST(2.344 AS DECIMAL(9,2))",
     {{"2.35", "2.34"}}},
    {"RowCountOfTheLastStatement",
     "DECLARE @t TABLE (x INT); INSERT INTO @t VALUES (1), (2), (3); "
     "UPDATE @t SET x = x + 1 WHERE x > 1; SELECT @@ROWCOUNT",
     {{"2"}}},
    {"CatchSeesTheErrorNumber",
     "DECLARE @x INT; BEGIN TRY SET @x = 1 / 0 END TRY BEGIN CATCH SELECT ERROR_NUMBER() END CATCH",
     {{"8134"}}},
    {"WhileLoop",
     "DECLARE @i INT = 0, @s INT = 0; WHILE @i < 5 BEGIN SET @i = @i + 1; SET @s = @s + @i END; "
     "SELECT @s",
     {{"15"}}},
    {"TextFunctions",
     "SELECT UPPER(N'müller'), SUBSTRING('Kanzlei', 2, 3), REPLACE('a-b-c', '-', '+'), "
     "LTRIM(RTRIM('  x  ')), CHARINDEX('z', 'Kanzlei')",
     {{"MÜLLER", "anz", "a+b+c", "x", "4"}}},
    {"GroupByHaving",
     "DECLARE @t TABLE (k INT, v INT); INSERT INTO @t VALUES (1, 1), (1, 2), (2, 1), (3, 5); "
     "SELECT k, SUM(v) FROM @t GROUP BY k HAVING SUM(v) > 2 ORDER BY k",
     {{"1", "3"}, {"3", "5"}}},
    {"IfExists",
     "DECLARE @t TABLE (x INT); INSERT INTO @t VALUES (2); "
     "IF EXISTS (SELECT 1 FROM @t WHERE x = 2) SELECT 'ja' ELSE SELECT 'nein'",
     {{"ja"}}},
    {"IdentityOfATableVariable",
     "DECLARE @t TABLE (id INT IDENTITY(1,1), v INT); INSERT INTO @t (v) VALUES (10); "
     "INSERT INTO @t (v) VALUES (20); SELECT id, v FROM @t ORDER BY id",
     {{"1", "10"}, {"2", "20"}}},
    {"LeftJoinKeepsTheUnmatched",
     "DECLARE @a TABLE (id INT); DECLARE @b TABLE (id INT, t VARCHAR(5)); "
     "INSERT INTO @a VALUES (1), (2); INSERT INTO @b VALUES (1, 'eins'); "
     "SELECT a.id, b.t FROM @a AS a LEFT JOIN @b AS b ON b.id = a.id ORDER BY a.id",
     {{"1", "eins"}, {"2", "NULL"}}},
};

std::string cellText(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Null:
      return "NULL";
    case Value::Kind::Integer:
      return std::to_string(v.i);
    case Value::Kind::Real: {
      std::string s = std::to_string(v.r);
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
      return s;
    }
    default:
      return v.text;
  }
}

Rows lastResult(Database& db, const std::string& batch) {
  auto results = db.execute(batch);
  Rows out;
  if (results.empty()) return out;
  for (const auto& row : results.back().rows) {
    std::vector<std::string> r;
    for (const auto& v : row) r.push_back(cellText(v));
    out.push_back(std::move(r));
  }
  return out;
}

// The named database, connected once for all cases; null with the reason when there is none.
std::shared_ptr<Database> namedDatabase(std::string& whyNot) {
  static std::shared_ptr<Database> db;
  static std::string reason;
  static bool tried = false;
  if (!tried) {
    tried = true;
    const char* name = std::getenv("TALVEX_CONFORMANCE_DATABASE");
    if (!name || !*name) {
      reason =
          "no database is named for the conformance run: set "
          "TALVEX_CONFORMANCE_DATABASE=odbc:… to a SQL Server database (see "
          "tsql/src/odbc/README.md)";
    } else {
      try {
        db = Database::open(name);
      } catch (const com::Error& e) {
        reason = "the database named by TALVEX_CONFORMANCE_DATABASE is not reachable: " +
                 e.description();
      }
    }
  }
  whyNot = reason;
  return db;
}

enum class Backend { Embedded, Named };

// Readable test parameters in the test list.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
void PrintTo(Backend b, std::ostream* os) {
  *os << (b == Backend::Embedded ? "embedded" : "named");
}

class Conformance : public ::testing::TestWithParam<std::tuple<Backend, Case>> {};

TEST_P(Conformance, GivesSqlServersAnswer) {
  const auto& [backend, c] = GetParam();
  std::shared_ptr<Database> db;
  if (backend == Backend::Embedded) {
    db = Database::open(":memory:");
  } else {
    std::string whyNot;
    db = namedDatabase(whyNot);
    if (!db) GTEST_SKIP() << whyNot;
  }
  try {
    EXPECT_EQ(lastResult(*db, c.batch), c.expected) << c.batch;
  } catch (const com::Error& e) {
    ADD_FAILURE() << e.what() << "\n" << c.batch;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Conformance,
                         ::testing::Combine(::testing::Values(Backend::Embedded, Backend::Named),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == Backend::Embedded
                                                  ? "Embedded_"
                                                  : "Named_") +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace tsql::conformance
