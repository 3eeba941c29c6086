// Date texts as SQL Server reads them for DATETIME under the session's DATEFORMAT (dmy for the
// German login): day first, the unseparated form and the ISO form with T the same under every
// order, and a dash text with the year first in the order of day and month the DATEFORMAT
// gives (year-day-month under dmy), while DATE and DATETIME2 read it as ISO. The layer's own
// stored form keeps reading as it was written. Every case is a batch and SQL Server's answer.
#include <gtest/gtest.h>

#include "batch_cases.h"

namespace tsql::testing {
namespace {

TEST(DateLiterals, EveryFormReadsAsSqlServerReadsIt) {
  auto db = Database::open(":memory:");
  checkBatchCases(
      *db, {
               {"SELECT CAST('01.07.2021' AS DATETIME)", "2021-07-01 00:00:00"},
               {"SELECT CAST('20210701 13:05:00' AS DATETIME)", "2021-07-01 13:05:00"},
               {"SELECT CAST('2021-07-01T13:05:00' AS DATETIME)", "2021-07-01 13:05:00"},
               {"SELECT CAST('2021-07-01' AS DATETIME)", "2021-01-07 00:00:00"},
               {"SELECT CAST('2021-07-13' AS DATETIME)", "", 242},
               {"SELECT CAST('2021-07-13' AS DATE)", "2021-07-13 00:00:00"},
               {"SELECT CAST('2021-07-13' AS DATETIME2)", "2021-07-13 00:00:00"},
               {"DECLARE @d DATE = '2021-07-13'; SELECT @d", "2021-07-13 00:00:00"},
               {"DECLARE @d DATETIME = '2021-07-01'; SELECT @d", "2021-01-07 00:00:00"},
               {"SET DATEFORMAT ymd; SELECT CAST('2021-07-01' AS DATETIME)", "2021-07-01 00:00:00"},
               {"SET DATEFORMAT mdy; SELECT CAST('2021-07-01' AS DATETIME)", "2021-07-01 00:00:00"},
               {"SET DATEFORMAT mdy; SELECT CAST('20210701 13:05:00' AS DATETIME)",
                "2021-07-01 13:05:00"},
               {"SET DATEFORMAT ydm; SELECT CAST('2021-07-01T00:00:00' AS DATETIME)",
                "2021-07-01 00:00:00"},
               {"SET DATEFORMAT dmy; SELECT CAST('2021-07-01 00:00:00' AS DATETIME)",
                "2021-07-01 00:00:00"},
           });
}

TEST(DateLiterals, ComparisonsAndWritesReadTheDashFormYearDayMonth) {
  auto db = Database::open(":memory:");
  db->execute("CREATE TABLE t (d DATETIME); INSERT t VALUES ('20210701 00:00:00')");
  checkBatchCases(
      *db, {
               {"SELECT COUNT(*) FROM t WHERE d = '2021-01-07'", "1"},
               {"SELECT COUNT(*) FROM t WHERE d = '20210701 00:00:00'", "1"},
               {"SELECT COUNT(*) FROM t WHERE d <= '2021-07-01T00:00:00'", "1"},
               {"INSERT t VALUES ('2021-07-13')", "", 242},
               {"INSERT t VALUES ('2021-12-01'); SELECT MAX(d) FROM t", "2021-07-01 00:00:00"},
           });
}

}  // namespace
}  // namespace tsql::testing
