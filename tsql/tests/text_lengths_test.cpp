// DATALENGTH, LEN and CHAR(n) as SQL Server answers them: a VARCHAR keeps one byte a character
// (code page 1252), an NVARCHAR two, numbers and dates their storage size; CHAR(n) and NCHAR(n)
// values are kept filled with blanks to n, which LEN and comparisons do not count. Every case
// is a batch and SQL Server's answer.
#include <gtest/gtest.h>

#include "batch_cases.h"

namespace tsql::testing {
namespace {

TEST(TextLengths, DatalengthCountsTheBytesOfTheType) {
  auto db = Database::open(":memory:");
  db->execute(
      "CREATE TABLE t (v VARCHAR(20), n NVARCHAR(20), c CHAR(5), nc NCHAR(4), i INT, s SMALLINT, "
      "b BIGINT, d DECIMAL(9,2), m MONEY, f FLOAT, dt DATETIME, g UNIQUEIDENTIFIER, x BIT);"
      "INSERT t VALUES ('Grüße', N'Grüße', 'ab', N'ä', 1, 2, 3, 1.5, 2, 2.5, GETDATE(), NEWID(), "
      "1)");
  checkBatchCases(*db, {
                           {"SELECT DATALENGTH(N'Grüße')", "10"},
                           {"SELECT DATALENGTH('Grüße')", "5"},
                           {"SELECT DATALENGTH('ab  ')", "4"},
                           {"SELECT DATALENGTH('')", "0"},
                           {"SELECT DATALENGTH(NULL)", "NULL"},
                           {"SELECT DATALENGTH(1)", "4"},
                           {"SELECT DATALENGTH(CAST(1 AS BIGINT))", "8"},
                           {"SELECT DATALENGTH(CAST(1 AS DATE))", "3"},
                           {"SELECT DATALENGTH(GETDATE())", "8"},
                           {"SELECT DATALENGTH(CAST(1 AS NVARCHAR(10)))", "2"},
                           {"SELECT DATALENGTH(N'a' + 'b')", "4"},
                           {"SELECT DATALENGTH(UPPER(N'ab'))", "4"},
                           {"DECLARE @n NVARCHAR(10) = 'abc'; SELECT DATALENGTH(@n)", "6"},
                           {"DECLARE @s SYSNAME = 'abc'; SELECT DATALENGTH(@s)", "6"},
                           {"DECLARE @v VARCHAR(10) = 'abc'; SELECT DATALENGTH(@v)", "3"},
                           {"DECLARE @c CHAR(10) = 'abc'; SELECT DATALENGTH(@c)", "10"},
                           {"DECLARE @m MONEY = 1; SELECT DATALENGTH(@m)", "8"},
                           {"DECLARE @d DATE = '01.07.2021'; SELECT DATALENGTH(@d)", "3"},
                           {"SELECT DATALENGTH(v) FROM t", "5"},
                           {"SELECT DATALENGTH(n) FROM t", "10"},
                           {"SELECT DATALENGTH(c) FROM t", "5"},
                           {"SELECT DATALENGTH(nc) FROM t", "8"},
                           {"SELECT DATALENGTH(i) FROM t", "4"},
                           {"SELECT DATALENGTH(s) FROM t", "2"},
                           {"SELECT DATALENGTH(b) FROM t", "8"},
                           {"SELECT DATALENGTH(d) FROM t", "5"},
                           {"SELECT DATALENGTH(m) FROM t", "8"},
                           {"SELECT DATALENGTH(f) FROM t", "8"},
                           {"SELECT DATALENGTH(dt) FROM t", "8"},
                           {"SELECT DATALENGTH(g) FROM t", "16"},
                           {"SELECT DATALENGTH(x) FROM t", "1"},
                       });
}

TEST(TextLengths, FixedLengthTextsAreFilledWithBlanks) {
  auto db = Database::open(":memory:");
  db->execute("CREATE TABLE t (id INT, c CHAR(5), nc NCHAR(3))");
  checkBatchCases(
      *db, {
               {"INSERT t VALUES (1, 'ab', N'x'); SELECT c + '|' FROM t WHERE id = 1", "ab   |"},
               {"SELECT nc + '|' FROM t WHERE id = 1", "x  |"},
               {"SELECT LEN(c) FROM t WHERE id = 1", "2"},
               {"SELECT COUNT(*) FROM t WHERE c = 'ab'", "1"},
               {"SELECT COUNT(*) FROM t WHERE c = 'AB '", "1"},
               {"UPDATE t SET c = 'xyz' WHERE id = 1; SELECT c + '|' FROM t", "xyz  |"},
               {"INSERT t (id, c) SELECT 2, 'q'; SELECT c + '|' FROM t WHERE id = 2", "q    |"},
               {"DECLARE @c CHAR(4) = 'a'; SELECT @c + '|'", "a   |"},
               {"SELECT CAST('a' AS CHAR(3)) + '|'", "a  |"},
               {"SELECT LEN(CAST('a' AS CHAR(3)))", "1"},
               {"SELECT COUNT(DISTINCT c) FROM t", "2"},
           });
}

}  // namespace
}  // namespace tsql::testing
