// A batch's results handed to a sink while it runs, in blocks; a batch stopped by its time limit
// or by stop() from another thread, with its open transaction rolled back; a transaction that
// waits for another connection's write lock and, when the wait runs out, says what to do.
#include <sqlite3.h>

#include <filesystem>
#include <thread>

#include "test_support.h"

namespace tsql::testing {
namespace {

// What a sink was handed: per result its column names and the sizes of its blocks.
struct Recorded {
  std::vector<std::string> names;
  std::vector<size_t> blocks;
  int64_t firstValue = -1;  // the first cell of the first row
};

class RecordingSink final : public ResultSink {
 public:
  void columns(const std::vector<Column>& columns) override {
    results.push_back({});
    for (const auto& c : columns) results.back().names.push_back(c.name);
  }
  void rows(const std::vector<std::vector<Value>>& block) override {
    ASSERT_FALSE(results.empty()) << "rows before their columns";
    if (results.back().blocks.empty() && !block.empty()) results.back().firstValue = block[0][0].i;
    results.back().blocks.push_back(block.size());
  }
  std::vector<Recorded> results;
};

constexpr int32_t kTimedOut = -2147217871;
constexpr int32_t kCanceled = -2147217842;

TEST(BatchStream, ResultsArriveInBlocksInTheirOrder) {
  auto db = Database::open(":memory:");
  db->execute(
      "CREATE TABLE Zahl (n INT PRIMARY KEY) DECLARE @i INT = 1 WHILE @i <= 150 BEGIN INSERT "
      "INTO Zahl VALUES (@i) SET @i = @i + 1 END");
  RecordingSink sink;
  db->execute(
      "SELECT n FROM Zahl ORDER BY n; SELECT n AS leer FROM Zahl WHERE n < 0; "
      "INSERT INTO Zahl (n) OUTPUT inserted.n AS neu VALUES (151), (152)",
      sink);
  ASSERT_EQ(sink.results.size(), 3u);
  EXPECT_EQ(sink.results[0].names, std::vector<std::string>{"n"});
  EXPECT_EQ(sink.results[0].blocks, (std::vector<size_t>{64, 64, 22}));
  EXPECT_EQ(sink.results[0].firstValue, 1);
  EXPECT_EQ(sink.results[1].names, std::vector<std::string>{"leer"});
  EXPECT_TRUE(sink.results[1].blocks.empty()) << "a result without rows has its columns alone";
  EXPECT_EQ(sink.results[2].names, std::vector<std::string>{"neu"});
  EXPECT_EQ(sink.results[2].blocks, std::vector<size_t>{2});
  // the same batch without a sink keeps every result
  EXPECT_EQ(db->execute("SELECT n FROM Zahl").at(0).rows.size(), 152u);
}

TEST(BatchStream, TheRowsBeforeAFailureAreHandedOverFirst) {
  auto db = Database::open(":memory:");
  RecordingSink sink;
  const com::Error e =
      errorOfCall([&] { db->execute("SELECT 7 AS sieben; RAISERROR('halt', 16, 1)", sink); });
  EXPECT_EQ(e.number(), 50000);
  ASSERT_EQ(sink.results.size(), 1u);
  EXPECT_EQ(sink.results[0].firstValue, 7);
}

// The batch is stopped wherever it stands: in statements of SQLite, in a loop of the layer
// alone, in a wait; nothing of its transaction stays, and the next batch runs unlimited by it.
TEST(BatchStream, ATimeLimitStopsTheBatchAndRollsItsTransactionBack) {
  auto db = Database::open(":memory:");
  db->execute("CREATE TABLE Notiz (Text NVARCHAR(20))");
  db->setTimeLimit(0.2);
  for (const char* loop :
       {"WHILE 1=1 SELECT COUNT(*) FROM Notiz", "DECLARE @i INT = 0 WHILE 1=1 SET @i = 1 - @i",
        "WAITFOR DELAY '01:00:00'"}) {
    SCOPED_TRACE(loop);
    RecordingSink sink;
    const com::Error e = errorOfCall([&] {
      db->execute(std::string("BEGIN TRAN INSERT INTO Notiz VALUES ('halb') ") + loop, sink);
    });
    EXPECT_EQ(e.number(), kTimedOut);
    EXPECT_NE(e.description().find("Query timeout expired: the batch ran longer than its time "
                                   "limit of 0.2 s and was stopped"),
              std::string::npos)
        << e.description();
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Notiz"), (Rows{{"0"}}));
  }
  db->setTimeLimit(0);
  EXPECT_NO_THROW(db->execute("WAITFOR DELAY '00:00:00.300'"));
}

TEST(BatchStream, StopFromAnotherThreadCancelsTheRunningBatchOnly) {
  auto db = Database::open(":memory:");
  db->stop(Database::Stop::Cancel);  // nothing runs: no effect on the next batch
  EXPECT_EQ(query(*db, "SELECT 1"), (Rows{{"1"}}));
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    db->stop(Database::Stop::Cancel);
  });
  const com::Error e = errorOfCall([&] { db->executeNonQuery("WHILE 1=1 SELECT 1"); });
  stopper.join();
  EXPECT_EQ(e.number(), kCanceled);
  EXPECT_NE(e.description().find("Operation was canceled"), std::string::npos);
  EXPECT_EQ(query(*db, "SELECT 2"), (Rows{{"2"}}));
}

// Another connection holds the write lock longer than the busy time-out: the transaction waits
// for it at its BEGIN and then fails, telling what to do.
TEST(BatchStream, ATransactionWaitsForTheWriteLockAndSaysWhatToDoWhenItRunsOut) {
  const auto dir = std::filesystem::path(::testing::TempDir()) /
                   ("tsql_batch_stream_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "geteilt.db").string();
  auto db = Database::open(file);
  db->execute("CREATE TABLE Notiz (Text NVARCHAR(20))");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const com::Error e = errorOfCall([&] { db->beginTransaction(); });
  EXPECT_EQ(e.number(), 1222);
  EXPECT_NE(e.description().find("Lock request time out period exceeded. Another program has "
                                 "been writing to the database for longer than the busy time-out"),
            std::string::npos)
      << e.description();
  EXPECT_NE(e.description().find("Try again when that program has finished its work."),
            std::string::npos);
  EXPECT_EQ(db->transactionDepth(), 0);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  db->beginTransaction();  // free now
  db->execute("INSERT INTO Notiz VALUES ('jetzt')");
  db->commit();
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Notiz"), (Rows{{"1"}}));
  db.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tsql::testing
