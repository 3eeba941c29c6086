// Texts meeting numbers are converted as SQL Server converts them by data type precedence: the
// text becomes the number's type in comparisons, arithmetic, IN, BETWEEN, the branches of CASE,
// IIF and COALESCE, and values written into number columns. Every case is a batch and SQL
// Server's answer.
#include <gtest/gtest.h>

#include "batch_cases.h"

namespace tsql::testing {
namespace {

using Case = BatchCase;

TEST(TypePrecedence, CaseIifAndCoalesceTakeTheTypeOfHigherPrecedence) {
  auto db = Database::open(":memory:");
  checkBatchCases(
      *db, {
               {"SELECT CASE WHEN 1=1 THEN 'a' ELSE 0 END", "", 245,
                "Conversion failed when converting the varchar value 'a' to data type int."},
               {"SELECT CASE WHEN 1=0 THEN 'a' ELSE 0 END", "0"},
               {"SELECT CASE WHEN 1=1 THEN '5' ELSE 0 END + 1", "6"},
               {"SELECT CASE WHEN 1=1 THEN 'ab' ELSE 'c' END", "ab"},
               {"SELECT CASE 2 WHEN 1 THEN 'x' WHEN 2 THEN 7 END", "7"},
               {"DECLARE @v VARCHAR(5) = '02'; SELECT CASE @v WHEN 2 THEN 'zwei' ELSE 'nein' END",
                "zwei"},
               {"DECLARE @v VARCHAR(5) = 'x'; SELECT CASE @v WHEN 2 THEN 'zwei' END", "", 245},
               {"SELECT CASE 2 WHEN '2' THEN 'ja' END", "ja"},
               {"SELECT CASE 'b' WHEN 'B' THEN 'ja' END", "ja"},
               {"SELECT IIF(1=1, 'a', 0)", "", 245},
               {"SELECT IIF(1=0, 'a', 0)", "0"},
               {"SELECT COALESCE(NULL, 'a', 0)", "", 245},
               {"SELECT COALESCE('5', 0) + 1", "6"},
               {"SELECT COALESCE(NULL, 'a')", "a"},
           });
}

TEST(TypePrecedence, ArithmeticConvertsTheText) {
  auto db = Database::open(":memory:");
  checkBatchCases(*db,
                  {
                      {"SELECT '1' + 1", "2"},
                      {"SELECT 1 + '1'", "2"},
                      {"SELECT '1' + '1'", "11"},
                      {"SELECT '10' * 2", "20"},
                      {"SELECT ' 3' - 1", "2"},
                      {"SELECT 'a' + 1", "", 245,
                       "Conversion failed when converting the varchar value 'a' to data type int."},
                      {"SELECT '1.5' + 1", "", 245},
                      {"DECLARE @v VARCHAR(10) = '7'; SELECT @v + 1", "8"},
                      {"DECLARE @v VARCHAR(10) = 'Anzahl: '; SELECT @v + 1", "", 245},
                      {"SELECT '1.5' + CAST(1 AS FLOAT)", "2.5"},
                      {"SELECT 'x' + CAST(1 AS FLOAT)", "", 8114,
                       "Error converting data type varchar to float."},
                      {"SELECT CAST(1 AS DECIMAL(9,2)) + 'x'", "", 8114,
                       "Error converting data type varchar to numeric."},
                      {"SELECT '4' / 0", "", 8134, "Divide by zero error encountered."},
                      {"DECLARE @i INT = 0; SELECT 10 % @i", "", 8134},
                      {"SELECT 'a' + CAST(1 AS VARCHAR(5))", "a1"},
                  });
}

TEST(TypePrecedence, ComparisonsConvertTheTextSide) {
  auto db = Database::open(":memory:");
  db->execute(
      "CREATE TABLE t (v VARCHAR(10)); INSERT t VALUES ('01'), (' 1'), ('2');"
      "CREATE TABLE n (i INT, f FLOAT); INSERT n VALUES (1, 1.5), (2, 2.5)");
  checkBatchCases(
      *db, {
               {"SELECT COUNT(*) FROM t WHERE v = 1", "2"},
               {"SELECT COUNT(*) FROM t WHERE 1 = v", "2"},
               {"SELECT COUNT(*) FROM t WHERE v IN (1, 2)", "3"},
               {"SELECT COUNT(*) FROM t WHERE v BETWEEN 1 AND 2", "3"},
               {"SELECT COUNT(*) FROM t WHERE v > 1", "1"},
               {"SELECT COUNT(*) FROM t WHERE v = '1'", "0"},
               {"SELECT COUNT(*) FROM n WHERE i = '1'", "1"},
               {"SELECT COUNT(*) FROM n WHERE i = ' 2'", "1"},
               {"SELECT COUNT(*) FROM n WHERE i IN ('1', '2')", "2"},
               {"SELECT COUNT(*) FROM n WHERE f = '2.5'", "1"},
               {"SELECT COUNT(*) FROM n WHERE i = 'x'", "", 245,
                "Conversion failed when converting the varchar value 'x' to data type int."},
               {"DECLARE @v VARCHAR(5) = '02'; IF @v = 2 SELECT 'gleich' ELSE SELECT 'anders'",
                "gleich"},
               {"INSERT t VALUES ('x'); SELECT COUNT(*) FROM t WHERE v = 1", "", 245,
                "Conversion failed when converting the varchar value 'x' to data type int."},
           });
}

TEST(TypePrecedence, TheColumnsOfAUnionTakeTheTypeOfHigherPrecedence) {
  auto db = Database::open(":memory:");
  checkBatchCases(*db, {
                           {"SELECT 'a' UNION SELECT 1", "", 245,
                            "Conversion failed when converting the varchar value 'a' to data "
                            "type int."},
                           {"SELECT SUM(x) FROM (SELECT '1' AS x UNION ALL SELECT 2) t", "3"},
                           {"SELECT COUNT(*) FROM (SELECT '01' AS x UNION SELECT 1) t", "1"},
                           {"SELECT MAX(x) FROM (SELECT 'b' AS x UNION SELECT 'a') t", "b"},
                       });
}

TEST(TypePrecedence, TextsWrittenIntoNumberColumnsAreConverted) {
  auto db = Database::open(":memory:");
  db->execute("CREATE TABLE n (i INT, s SMALLINT, f FLOAT)");
  checkBatchCases(*db, {
                           {"INSERT n (i) VALUES (' 3'); SELECT i FROM n", "3"},
                           {"INSERT n (i) VALUES ('x')", "", 245},
                           {"UPDATE n SET i = '4'; SELECT i + 1 FROM n", "5"},
                           {"UPDATE n SET i = 'y'", "", 245},
                           {"UPDATE n SET s = '40000'", "", 244},
                           {"UPDATE n SET f = '1.25'; SELECT f * 2 FROM n", "2.5"},
                           {"UPDATE n SET f = 'z'", "", 8114},
                       });
}

}  // namespace
}  // namespace tsql::testing
