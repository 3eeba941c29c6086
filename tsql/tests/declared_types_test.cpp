// Values keep the type they were declared with, as in SQL Server: a text variable holds at
// most its length (SYSNAME is NVARCHAR(128)), ISNULL and POWER take the type of their first
// argument, integer arithmetic stays within its type, and conversions raise SQL Server's
// errors. Every case is a batch and SQL Server's answer.
#include <gtest/gtest.h>

#include "batch_cases.h"

namespace tsql::testing {
namespace {

using Case = BatchCase;

void check(const std::vector<Case>& cases) {
  auto db = Database::open(":memory:");
  checkBatchCases(*db, cases);
}

TEST(DeclaredTypes, TextVariablesHoldTheirDeclaredLength) {
  check({
      {"DECLARE @n SYSNAME = 'abcdef'; SELECT @n", "abcdef"},
      {"DECLARE @n SYSNAME; SET @n = REPLICATE('x', 200); SELECT LEN(@n)", "128"},
      {"DECLARE @v VARCHAR(3) = 'abcdef'; SELECT @v", "abc"},
      {"DECLARE @v VARCHAR = 'abcdef'; SELECT @v", "a"},
      {"DECLARE @v3 VARCHAR(3); SELECT ISNULL(@v3, 'abcdef')", "abc"},
      {"DECLARE @v3 VARCHAR(3) = 'xy'; SELECT ISNULL(@v3, 'abcdef')", "xy"},
      {"DECLARE @m NVARCHAR(MAX); SELECT ISNULL(@m, 'abcdef')", "abcdef"},
      {"DECLARE @g UNIQUEIDENTIFIER = '6F9619FF-8B86-D011-B42D-00C04FC964FF'; SELECT LEN(@g)",
       "36"},
  });
}

TEST(DeclaredTypes, IntegerArithmeticStaysWithinItsType) {
  check({
      {"SELECT 2147483647 + 1", "", 8115},
      {"SELECT -2147483647 - 2", "", 8115},
      {"SELECT 65536 * 65536", "", 8115},
      {"SELECT 2147483646 + 1", "2147483647"},
      {"SELECT 1 + 2 * 3 - 4", "3"},
      {"SELECT CAST(2147483647 AS BIGINT) + 1", "2147483648"},
      {"DECLARE @b BIGINT = 2147483647; SELECT @b + 1", "2147483648"},
      {"SELECT 2147483648 + 1", "2147483649"},
      {"SELECT 7 / 2", "3"},
  });
}

TEST(DeclaredTypes, VariableArithmeticStaysWithinItsType) {
  check({
      {"DECLARE @i INT = 2147483647; SET @i = @i + 1", "", 8115},
      {"DECLARE @i INT = 2147483647; SELECT @i + 1", "", 8115},
      {"DECLARE @i INT = -2147483647; SET @i = @i - 2", "", 8115},
      {"DECLARE @i INT = 65536; SET @i = @i * @i", "", 8115},
      {"DECLARE @i INT = 2147483646; SET @i = @i + 1; SELECT @i", "2147483647"},
      {"DECLARE @i INT = 2147483647; SET @i = @i + 1 - 1", "", 8115},
      {"DECLARE @i INT = 2147483647; IF @i + 1 > 0 PRINT 'x'", "", 8115},
      {"DECLARE @b BIGINT = 2147483647; SET @b = @b + 1; SELECT @b", "2147483648"},
      {"DECLARE @b BIGINT = 9223372036854775807; SET @b = @b + 1", "", 8115},
      {"DECLARE @b BIGINT = 3000000000; DECLARE @i INT = @b", "", 8115},
      {"DECLARE @i INT = 3000000000", "", 8115},
      {"DECLARE @s SMALLINT = 32767; SELECT @s + 1", "32768"},
      {"DECLARE @s SMALLINT = 32767, @t SMALLINT = 1; SELECT @s + @t", "", 8115},
      {"DECLARE @s SMALLINT = 32767; SET @s = @s + 1", "", 220},
      {"DECLARE @s SMALLINT = 40000", "", 220},
      {"DECLARE @t TINYINT = 255; SELECT @t + 1", "256"},
      {"DECLARE @t TINYINT = 255, @u TINYINT = 1; SELECT @t + @u", "", 8115},
      {"DECLARE @t TINYINT = 255; SET @t = @t + 1", "", 220},
      {"DECLARE @t TINYINT = 5; SELECT -@t", "-5"},
      {"DECLARE @t TINYINT = -1", "", 220},
      {"SELECT CAST(300 AS TINYINT)", "", 220},
      {"SELECT CAST(40000 AS SMALLINT)", "", 220},
      {"SELECT CAST('40000' AS SMALLINT)", "", 244},
      {"SELECT CAST('3000000000' AS INT)", "", 248},
  });
}

TEST(DeclaredTypes, ConversionsFollowSqlServer) {
  check({
      {"SELECT CAST('' AS INT)", "0"},
      {"SELECT CAST('  ' AS INT)", "0"},
      {"SELECT CAST(' 12 ' AS INT)", "12"},
      {"SELECT CAST('x' AS INT)", "", 245},
      {"SELECT POWER(2, -2)", "0"},
      {"SELECT POWER(2, 10)", "1024"},
      {"SELECT CAST(POWER(2.0, -2) AS VARCHAR(10))", "0.3"},
      {"SELECT POWER(CAST(2 AS FLOAT), -2)", "0.25"},
      {"SELECT CAST('31.02.2021' AS DATETIME)", "", 242},
      {"SELECT CAST('30.02.2021 10:00' AS DATETIME)", "", 242},
      {"SELECT CAST('kein Datum' AS DATETIME)", "", 241},
      {"DECLARE @d DATETIME = '29.02.2021'", "", 242},
      {"SELECT CAST('28.02.2021' AS DATETIME)", "2021-02-28 00:00:00"},
  });
}

}  // namespace
}  // namespace tsql::testing
