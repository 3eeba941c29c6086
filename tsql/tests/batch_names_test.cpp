// Names are resolved when a batch is compiled, as SQL Server resolves them: a column that an
// existing table lacks fails the whole batch with 207 before any of its statements has run,
// while a table that does not exist yet is resolved when its statement runs (deferred name
// resolution). Every case is a batch and SQL Server's answer.
#include <gtest/gtest.h>

#include "batch_cases.h"

namespace tsql::testing {
namespace {

TEST(BatchNames, AColumnAddedInTheBatchCannotBeUsedInIt) {
  auto db = Database::open(":memory:");
  db->execute("CREATE TABLE x (a INT); INSERT x VALUES (1)");
  checkBatchCases(
      *db,
      {
          {"ALTER TABLE x ADD c INT; UPDATE x SET c = 1", "", 207, "Invalid column name 'c'."},
          // nothing of the failed batch ran: the column is not there
          {"SELECT COUNT(*) FROM sys.columns WHERE name = 'c'", "0"},
          {"INSERT x VALUES (2); ALTER TABLE x ADD c INT; SELECT c FROM x", "", 207},
          {"SELECT COUNT(*) FROM x", "1"},
          {"ALTER TABLE x ADD c INT; IF EXISTS (SELECT * FROM x WHERE c = 1) PRINT 'ja'", "", 207},
          {"ALTER TABLE x ADD c INT; BEGIN TRY UPDATE x SET c = 1 END TRY BEGIN CATCH SELECT "
           "ERROR_NUMBER() END CATCH",
           "", 207},
          {"ALTER TABLE x ADD c INT; INSERT x (a, c) VALUES (1, 2)", "", 207},
          {"ALTER TABLE x ADD c INT; SELECT x.c FROM x", "", 207, "Invalid column name 'c'."},
          // in batches of their own (GO) it works
          {"ALTER TABLE x ADD c INT\nGO\nUPDATE x SET c = 1; SELECT c FROM x", "1"},
          // the table exists when the batch starts: the columns it has then are what counts
          {"DROP TABLE x; CREATE TABLE x (a INT, d INT); INSERT x (a, d) VALUES (1, 2)", "", 207},
          {"ALTER TABLE x ADD e INT; EXEC('UPDATE x SET e = 3'); SELECT COUNT(*) FROM x WHERE "
           "c = 1",
           "1"},
      });
}

TEST(BatchNames, ATableCreatedInTheBatchIsResolvedWhenItIsUsed) {
  auto db = Database::open(":memory:");
  checkBatchCases(*db,
                  {
                      {"CREATE TABLE y (a INT); INSERT y (a) VALUES (5); SELECT a FROM y", "5"},
                      {"CREATE TABLE #t (k INT); INSERT #t VALUES (1); SELECT k FROM #t", "1"},
                      {"SELECT * INTO z FROM y; SELECT a FROM z", "5"},
                      {"DROP TABLE y; SELECT a FROM y", "", 208},
                      {"CREATE TABLE w (a INT); SELECT b FROM w", "", 207},
                      {"SELECT COUNT(*) FROM sys.tables WHERE name = 'w'", "1"},
                  });
}

}  // namespace
}  // namespace tsql::testing
