// The ODBC backend's plumbing against real drivers: SQLite's (a file, no server) and a
// PostgreSQL server of the test's own. Results, several results of one batch, NULLs, long data
// read in chunks, errors and messages, row counts, transactions and autocommit, a cursor
// beside other statements on one connection.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "com/error.h"
#include "server_backends.h"
#include "tsql/catalogue.h"
#include "tsql/database.h"

namespace tsql::odbc::testing {
namespace {

class Plumbing : public ::testing::TestWithParam<ServerBackend> {
 protected:
  void SetUp() override {
    std::string whyNot;
    name_ = freshDatabase(GetParam(), whyNot);
    if (name_.empty()) GTEST_SKIP() << GetParam().label << " not reachable: " << whyNot;
    db_ = Database::open(name_);
  }
  bool postgres() const { return GetParam().label == "PostgreSQL"; }
  std::string name_;
  std::shared_ptr<Database> db_;
};

std::string longText(size_t n) {
  std::string s;
  while (s.size() < n) s += "Grüße aus München, ";  // several bytes per character
  return s;
}

TEST_P(Plumbing, RowsComeWithTheirKindsDeclaredTypesAndNulls) {
  db_->execute(
      "CREATE TABLE tKey (id INT PRIMARY KEY, name VARCHAR(40), rate DECIMAL(9,2), "
      "factor FLOAT, since DATE)");
  db_->execute(
      "INSERT INTO tKey VALUES (1, 'Vorsteuer', 19.00, 0.5, '2021-07-01'), "
      "(2, NULL, NULL, NULL, NULL)");
  auto results = db_->execute("SELECT id, name, rate, factor, since FROM tKey ORDER BY id");
  ASSERT_EQ(results.size(), 1u);
  const ResultSet& rs = results[0];
  ASSERT_EQ(rs.columns.size(), 5u);
  EXPECT_EQ(rs.columns[0].name, "id");
  EXPECT_EQ(rs.columns[0].declType, "INT");
  EXPECT_EQ(rs.columns[1].declType.rfind("VARCHAR", 0) == 0 ||
                rs.columns[1].declType.rfind("NVARCHAR", 0) == 0,
            true)
      << rs.columns[1].declType;
  ASSERT_EQ(rs.rows.size(), 2u);
  EXPECT_EQ(rs.rows[0][0], Value::integer(1));
  EXPECT_EQ(rs.rows[0][1], Value::str("Vorsteuer"));
  EXPECT_EQ(rs.rows[0][3], Value::real(0.5));
  EXPECT_EQ(rs.rows[0][4].text.substr(0, 10), "2021-07-01");
  const Value& rate = rs.rows[0][2];
  if (postgres()) {
    EXPECT_EQ(rs.columns[2].declType, "DECIMAL(9,2)");
    EXPECT_TRUE(rate == Value::real(19.0)) << rate.text;
  } else {  // SQLite's driver describes a DECIMAL column by the text of its values
    EXPECT_EQ(rate, Value::str("19"));
  }
  for (int c = 1; c < 5; ++c) EXPECT_TRUE(rs.rows[1][c].isNull()) << c;
}

TEST_P(Plumbing, EveryResultOfABatchIsWalked) {
  if (!postgres())
    GTEST_SKIP()
        << "SQLite's driver takes one statement per text (\"only one SQL statement allowed\")";
  auto results = db_->execute(
      "CREATE TABLE tA (x INT); INSERT INTO tA VALUES (1), (2); SELECT x FROM tA ORDER BY x; "
      "UPDATE tA SET x = x + 10; SELECT COUNT(*) AS n FROM tA");
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].rows.size(), 2u);
  EXPECT_EQ(results[1].rows[0][0], Value::integer(2));
  EXPECT_EQ(db_->changes(), 2);
}

TEST_P(Plumbing, RowCountsOfWrites) {
  db_->execute("CREATE TABLE tC (x INT)");
  EXPECT_EQ(db_->executeNonQuery("INSERT INTO tC VALUES (1), (2), (3)"), 3);
  EXPECT_EQ(db_->executeNonQuery("UPDATE tC SET x = 0 WHERE x > 1"), 2);
  EXPECT_EQ(db_->changes(), 2);
  EXPECT_EQ(db_->executeNonQuery("DELETE FROM tC WHERE x = 42"), 0);
}

TEST_P(Plumbing, LongTextsAndBytesArriveWhole) {
  const std::string text = longText(200000);
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7 % 256);
  std::string hex;
  for (unsigned char b : bytes) {
    static const char* digits = "0123456789ABCDEF";
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  db_->execute(postgres() ? "CREATE TABLE tL (t TEXT, b BYTEA)"
                          : "CREATE TABLE tL (t TEXT, b BLOB)");
  db_->execute("INSERT INTO tL VALUES ('" + text + "', " +
               (postgres() ? "decode('" + hex + "', 'hex')" : "X'" + hex + "'") + ")");
  auto cursor = db_->openCursor("SELECT t, b FROM tL");
  ASSERT_TRUE(cursor->step());
  EXPECT_EQ(cursor->kind(0), Value::Kind::Text);
  EXPECT_EQ(cursor->text(0).size(), text.size());
  EXPECT_TRUE(cursor->text(0) == text);
  EXPECT_EQ(cursor->kind(1), Value::Kind::Blob);
  EXPECT_TRUE(cursor->text(1) == bytes);
  EXPECT_FALSE(cursor->step());
}

TEST_P(Plumbing, ServerErrorsArriveAsTheLayersErrorWithTheServersText) {
  try {
    db_->execute("SELECT x FROM tMissing");
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.source(), "tsql");
    EXPECT_NE(e.description().find("tMissing"), std::string::npos) << e.description();
    if (postgres()) {
      EXPECT_EQ(e.number(), 208) << e.description();
    }
  }
  // the connection works on
  EXPECT_EQ(db_->execute("SELECT 1 AS one")[0].rows[0][0], Value::integer(1));
}

TEST_P(Plumbing, MessagesOfTheServerReachTheHandler) {
  if (!postgres()) GTEST_SKIP() << "SQLite sends no messages";
  std::vector<std::string> messages;
  db_->setMessageHandler([&](const std::string& m) { messages.push_back(m); });
  db_->execute("DO $$ BEGIN RAISE NOTICE 'Hallo %', 21; END $$");
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("Hallo 21"), std::string::npos) << messages.back();
}

TEST_P(Plumbing, TransactionsCommitAndRollBackAndAutocommitHoldsBetween) {
  db_->execute("CREATE TABLE tT (x INT)");
  db_->beginTransaction();
  db_->execute("INSERT INTO tT VALUES (1)");
  db_->beginTransaction();  // nested: only the outermost commit commits
  EXPECT_EQ(db_->transactionDepth(), 2);
  db_->commit();
  db_->rollback();
  EXPECT_EQ(db_->transactionDepth(), 0);
  EXPECT_TRUE(db_->execute("SELECT x FROM tT")[0].rows.empty());
  db_->beginTransaction();
  db_->execute("INSERT INTO tT VALUES (2)");
  db_->commit();
  db_->execute("INSERT INTO tT VALUES (3)");  // autocommit again
  auto other = Database::open(name_);
  auto rows = other->execute("SELECT x FROM tT ORDER BY x")[0].rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], Value::integer(2));
  EXPECT_EQ(rows[1][0], Value::integer(3));
  EXPECT_THROW(db_->commit(), com::Error);
}

TEST_P(Plumbing, AnEnclosingTransactionKeepsNothingUnlessCommitted) {
  db_->execute("CREATE TABLE tE (x INT)");
  db_->beginEnclosing();
  db_->execute("INSERT INTO tE VALUES (1)");
  db_->beginTransaction();
  db_->execute("INSERT INTO tE VALUES (2)");
  db_->rollback();  // only what came since its BEGIN
  EXPECT_EQ(db_->transactionDepth(), 0);
  db_->rollbackEnclosing();
  EXPECT_TRUE(db_->execute("SELECT x FROM tE")[0].rows.empty());
  db_->beginEnclosing();
  db_->execute("INSERT INTO tE VALUES (1)");
  db_->beginTransaction();
  db_->execute("INSERT INTO tE VALUES (2)");
  db_->rollback();
  db_->commitEnclosing();
  auto rows = db_->execute("SELECT x FROM tE")[0].rows;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], Value::integer(1));
}

TEST_P(Plumbing, ACursorStepsOnWhileOtherStatementsUseTheConnection) {
  db_->execute("CREATE TABLE tR (x INT)");
  db_->execute("CREATE TABLE tW (y INT)");
  db_->execute("INSERT INTO tR VALUES (1), (2), (3), (4)");
  auto cursor = db_->openCursor("SELECT x FROM tR ORDER BY x");
  ASSERT_TRUE(cursor->step());
  EXPECT_EQ(cursor->integer(0), 1);
  // one connection without multiple active result sets: the rest is read before this runs
  db_->execute("INSERT INTO tW VALUES (1)");
  auto second = db_->openCursor("SELECT y FROM tW");
  ASSERT_TRUE(second->step());
  EXPECT_EQ(cursor->count(), 4);
  std::vector<int64_t> seen;
  while (cursor->step()) seen.push_back(cursor->integer(0));
  EXPECT_EQ(seen, (std::vector<int64_t>{2, 3, 4}));
  cursor->rewind();
  ASSERT_TRUE(cursor->step());
  EXPECT_EQ(cursor->integer(0), 1);
  EXPECT_THROW(cursor->text(1), com::Error);
}

TEST_P(Plumbing, TheCatalogueIsTheServers) {
  db_->execute("CREATE TABLE tMaster (id INT NOT NULL PRIMARY KEY, code VARCHAR(10) NOT NULL)");
  db_->execute(
      "CREATE TABLE tDetail (id INT NOT NULL PRIMARY KEY, master INT REFERENCES tMaster (id), "
      "amount DECIMAL(9,2))");
  db_->execute("CREATE UNIQUE INDEX UQ_tMaster_code ON tMaster (code)");
  Catalogue catalogue(*db_);
  ASSERT_TRUE(catalogue.tableName("TMASTER").has_value());
  EXPECT_FALSE(catalogue.tableName("tNothing").has_value());
  auto columns = catalogue.columns("tDetail");
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[0].primaryKeyPosition, 1);
  EXPECT_TRUE(columns[0].notNull);
  if (postgres()) {
    EXPECT_EQ(columns[2].declaredType, "DECIMAL(9,2)");
  }
  EXPECT_EQ(catalogue.primaryKey("tMaster"), std::vector<std::string>{"id"});
  bool unique = false;
  for (const auto& i : catalogue.indexes("tMaster"))
    unique = unique || (i.unique && sameColumns(i.columns, {"code"}));
  EXPECT_TRUE(unique);
  auto keys = catalogue.foreignKeys("tDetail");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_TRUE(sameColumns(keys[0].detailColumns, {"master"}));
  EXPECT_TRUE(catalogue.key("tMaster", "id").soleKey);
}

// Receives the blocks of a streamed batch.
struct CollectingSink : ResultSink {
  std::vector<size_t> blocks;
  int results = 0;
  void columns(const std::vector<Column>&) override { ++results; }
  void rows(const std::vector<std::vector<Value>>& block) override {
    blocks.push_back(block.size());
  }
};

TEST_P(Plumbing, ASinkGetsTheRowsInBlocksWhileTheyArrive) {
  db_->execute("CREATE TABLE tS (x INT)");
  std::string values;
  for (int i = 0; i < 150; ++i) values += (values.empty() ? "(" : ", (") + std::to_string(i) + ")";
  db_->execute("INSERT INTO tS VALUES " + values);
  CollectingSink sink;
  db_->execute("SELECT x FROM tS", sink);
  EXPECT_EQ(sink.results, 1);
  EXPECT_EQ(sink.blocks, (std::vector<size_t>{64, 64, 22}));
}

TEST_P(Plumbing, ALongStatementIsStoppedByTheTimeLimitOrFromAnotherThread) {
  if (!postgres()) GTEST_SKIP() << "SQLite's driver has no statement that waits";
  db_->setTimeLimit(1);
  const auto start = std::chrono::steady_clock::now();
  try {
    db_->execute("SELECT pg_sleep(20)");
    FAIL() << "not stopped";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), -2147217871) << e.description();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  db_->setTimeLimit(0);
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    db_->stop(Database::Stop::Cancel);
  });
  try {
    db_->execute("SELECT pg_sleep(20)");
    ADD_FAILURE() << "not stopped";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), -2147217842) << e.description();
  }
  stopper.join();
  EXPECT_EQ(db_->execute("SELECT 1 AS one")[0].rows[0][0], Value::integer(1));
}

INSTANTIATE_TEST_SUITE_P(Backends, Plumbing,
                         ::testing::Values(ServerBackend{"SQLite"}, ServerBackend{"PostgreSQL"}),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace tsql::odbc::testing
