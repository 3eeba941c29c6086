// The default collation (case-insensitive, trailing blanks ignored) applies to texts that are no
// column as well: constants, variables and expressions compare, sort, group and collapse as SQL
// Server compares them in MIN/MAX, DISTINCT, UNION, GROUP BY and ORDER BY. Every case is a
// batch and SQL Server's answer.
#include <gtest/gtest.h>

#include "batch_cases.h"

namespace tsql::testing {
namespace {

TEST(LiteralCollation, TextsThatAreNoColumnCompareCaseInsensitively) {
  auto db = Database::open(":memory:");
  checkBatchCases(
      *db,
      {
          {"SELECT MAX(x) FROM (SELECT 'a' AS x UNION ALL SELECT 'B') t", "B"},
          {"SELECT MIN(x) FROM (SELECT 'b' AS x UNION ALL SELECT 'A') t", "A"},
          {"SELECT MAX(CASE WHEN 1=1 THEN 'a' END + x) FROM (SELECT 'a' AS x UNION ALL SELECT "
           "'B') t",
           "aB"},
          {"SELECT COUNT(*) FROM (SELECT 'a' AS x UNION SELECT 'A' UNION SELECT 'a ') t", "1"},
          {"SELECT COUNT(*) FROM (SELECT DISTINCT x FROM (SELECT 'a' AS x UNION ALL SELECT 'A') "
           "t) d",
           "1"},
          {"SELECT COUNT(*) FROM (SELECT x FROM (SELECT 'a' AS x UNION ALL SELECT 'A' UNION ALL "
           "SELECT 'b') t GROUP BY x) g",
           "2"},
          {"SELECT TOP 1 x FROM (SELECT 'b' AS x UNION ALL SELECT 'A') t ORDER BY x", "A"},
          {"SELECT TOP 1 UPPER(x) FROM (SELECT 'b' AS x UNION ALL SELECT 'a') t ORDER BY "
           "LOWER(x) DESC",
           "B"},
          {"DECLARE @a VARCHAR(5) = 'a', @b VARCHAR(5) = 'A'; SELECT COUNT(*) FROM (SELECT @a "
           "AS x UNION SELECT @b) t",
           "1"},
          {"SELECT COUNT(*) FROM (SELECT 'a' COLLATE Latin1_General_CS_AS AS x UNION SELECT 'A' "
           "COLLATE Latin1_General_CS_AS) t",
           "2"},
      });
}

TEST(LiteralCollation, AUnionOfConstantsDifferingByCaseAndTrailingBlanksIsOneRow) {
  auto db = Database::open(":memory:");
  EXPECT_EQ(query(*db, "SELECT 'a' UNION SELECT 'A' UNION SELECT 'a '").size(), 1u);
  EXPECT_EQ(query(*db, "SELECT DISTINCT x FROM (SELECT 'Ä' AS x UNION ALL SELECT 'ä') t").size(),
            1u);
  EXPECT_EQ(query(*db, "SELECT 'a' UNION SELECT 'b'").size(), 2u);
}

TEST(LiteralCollation, ResultColumnsKeepTheirNames) {
  auto db = Database::open(":memory:");
  auto results = db->execute("SELECT 'a', UPPER('b') AS u, x FROM (SELECT 'c' AS x) t");
  ASSERT_EQ(results.size(), 1u);
  ASSERT_EQ(results[0].columns.size(), 3u);
  EXPECT_EQ(results[0].columns[0].name, "");
  EXPECT_EQ(results[0].columns[1].name, "u");
  EXPECT_EQ(results[0].columns[2].name, "x");
}

}  // namespace
}  // namespace tsql::testing
