#pragma once
// The state behind a tsql::Database: the SQLite connection, the schema cache, the statement
// cache, the transaction count, the settings of the session and the statement log.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "functions/builtins.h"
#include "functions/dates.h"
#include "run/app_locks.h"
#include "run/statement_log_file.h"
#include "schema/schema_cache.h"
#include "support/errors.h"
#include "tsql/database.h"

namespace tsql::detail {

class Interpreter;

// The idle prepared statements of one SQL text.
struct StatementSlot {
  std::vector<sqlite3_stmt*> idle;
  bool evicted = false;  // the cache let go of it: statements coming back are finalized
  ~StatementSlot();
};

// A prepared statement borrowed from the cache; reset and returned when it goes out of scope.
class PreparedStatement {
 public:
  PreparedStatement() = default;
  PreparedStatement(sqlite3_stmt* st, std::shared_ptr<StatementSlot> slot)
      : st_(st), slot_(std::move(slot)) {}
  PreparedStatement(PreparedStatement&& o) noexcept : st_(o.st_), slot_(std::move(o.slot_)) {
    o.st_ = nullptr;
  }
  PreparedStatement& operator=(PreparedStatement&& o) noexcept;
  ~PreparedStatement();
  sqlite3_stmt* get() const { return st_; }

 private:
  sqlite3_stmt* st_ = nullptr;
  std::shared_ptr<StatementSlot> slot_;  // null: finalize instead of returning
};

}  // namespace tsql::detail

namespace tsql {

namespace detail {
// What openCursor made of one T-SQL text: its translation, the session parameters it reads and
// its result columns.
struct CursorPlan {
  std::string sql;
  std::vector<std::string> params;
  std::vector<Column> columns;
  bool catalogueViews = false;  // names a catalogue view, which must exist when it runs
};
}  // namespace detail

struct Database::Impl : detail::FunctionHost {
  sqlite3* db = nullptr;
  std::string path;
  std::unique_ptr<detail::SchemaCache> schema;
  std::map<std::string, std::shared_ptr<detail::StatementSlot>> statementPool;  // by SQL text
  std::unordered_map<std::string, detail::CursorPlan> cursorPlans;  // by date order and T-SQL text
  uint64_t cursorPlansGeneration = 0;                               // of the schema cache
  int tranCount = 0;
  bool enclosing = false;      // beginEnclosing() is in force: transactions inside are savepoints
  bool enclosingLost = false;  // SQLite ended the enclosing transaction on its own
  std::string logPath;
  detail::StatementLogFile log;
  std::function<void(const std::string&)> messages;
  detail::DateOrder dateOrder_ = detail::DateOrder::DMY;
  bool ansiWarnings_ = true;  // SET ANSI_WARNINGS, ON as an ODBC login sets it
  int64_t identity = 0;       // SCOPE_IDENTITY / @@IDENTITY
  std::string
      identityInsert;    // the table SET IDENTITY_INSERT … ON names (lower case), empty when none
  int64_t rowCount = 0;  // @@ROWCOUNT
  int64_t lastChanges = 0;
  int32_t lastError = 0;   // @@ERROR
  bool xactAbort = false;  // SET XACT_ABORT ON: every error ends the batch and its transaction
  bool doomed = false;     // an error left the open transaction uncommittable (XACT_STATE() -1)
  // errors of the running text that ended only their statement or procedure, in order
  std::vector<detail::SqlError> errors;
  std::map<std::string, std::pair<int64_t, int64_t>>
      tempIdentities;           // seed and increment by temp table
  std::vector<Value> notedKey;  // the key of the last row the search for a duplicate key saw
  int nesting = 0;              // procedure and function calls in progress
  int64_t workLeft = 0;         // progress checks left before a statement fails (limitWork)
  bool workLimited = false;
  bool readOnly = false;      // opened for reading only: this process may not write the file
  bool snapshotOnly = false;  // read as the file stood at the open (no -wal beside it then)
  // Stopping a running batch: the reason asked for (Database::Stop + 1, 0: none), set from a
  // signal handler or another thread, and honoured only while a batch runs.
  std::atomic<int> stopRequest{0};
  std::atomic<bool> batchRunning{false};
  int64_t timeLimitMs = 0;  // setTimeLimit; 0: none
  std::chrono::steady_clock::time_point deadline{};
  bool deadlineSet = false;
  ResultSink* sink = nullptr;  // the receiver of the running batch's results, when it streams
  std::unique_ptr<detail::Interpreter> interpreter;
  std::unique_ptr<detail::AppLocks> appLocks_;

  Impl();
  ~Impl() override;

  detail::DateOrder dateOrder() const override { return dateOrder_; }
  bool ansiWarnings() const override { return ansiWarnings_; }
  // sp_getapplock's locks of this session, made at the first use (app_locks.h)
  detail::AppLocks& appLocks() {
    if (!appLocks_) appLocks_ = std::make_unique<detail::AppLocks>(path);
    return *appLocks_;
  }
  // the outermost transaction ended: the application locks it owned go
  void transactionEnded() {
    if (appLocks_) appLocks_->endTransaction();
  }
  std::string appLockMode(const std::string& resource, bool session) override {
    return appLocks().mode(resource, session ? detail::AppLocks::Owner::Session
                                             : detail::AppLocks::Owner::Transaction);
  }
  bool appLockTest(const std::string& resource, const std::string& mode) override {
    return appLocks().test(resource, mode);
  }
  Value callUserFunction(const std::string& name, const std::vector<Value>& args) override;

  void open(const std::string& file, Database::OpenMode mode);
  // prepares (or takes from the cache) translated SQL; throws SqlError naming `tsqlText`
  detail::PreparedStatement prepare(const std::string& sql, std::string_view tsqlText);
  void exec(const std::string& sql);  // SQL of the layer itself, no result
  // sqlite3_step of a prepared statement of the layer itself; one that writes is logged, with
  // its parameters' values, when it ends
  int stepOwn(sqlite3_stmt* st);
  // The translation of one SELECT, made once per text while the schema stays as it is.
  const detail::CursorPlan& cursorPlan(std::string_view select);
  void invalidateSchema();  // the schema changed: what is known of it and the statements go
  void dropStatements();    // the pool's idle statements go
  void begin();
  void commit();
  void rollback();
  void beginEnclosing();
  void commitEnclosing();
  void rollbackEnclosing();
  void syncTransactionState();
  // raises 3930 when the enclosing transaction is gone, so that no statement runs outside it
  void requireEnclosingAlive();
  // The reason the running batch is to stop for (0: none), from stop() or its time limit.
  int stopReason();
  // Throws the error of the stop asked for, if any (between the statements of a batch).
  void checkStop();
  detail::SqlError stopError(int reason) const;
  // The snapshot a reader without write access took at the open is out of date once another
  // program has begun to write (a -wal beside the file): throws 4060 then.
  void requireSnapshotCurrent() const;
};

namespace detail {
// The engine behind a Database, for the layer's own files.
struct DatabaseAccess {
  static Database::Impl& impl(Database& db) { return *db.impl_; }
  // The database on a server, or null for the embedded engine.
  static ServerDatabase* server(Database& db) { return db.server_.get(); }
};
}  // namespace detail

}  // namespace tsql
