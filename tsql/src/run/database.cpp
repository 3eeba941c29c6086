// tsql::Database: opening the connection, running batches, cursors, transactions and the log.
#include "tsql/database.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "com/error.h"
#include "odbc/server_database.h"
#include "run/file_uri.h"
#include "run/interpreter.h"
#include "run/kill_point_hook.h"
#include "run/session.h"
#include "schema/catalog.h"
#include "schema/row_versions.h"
#include "syntax/parser.h"
#include "tsql/database_file.h"
#include "tsql/quote.h"

namespace tsql::detail {

StatementSlot::~StatementSlot() {
  for (auto* st : idle) sqlite3_finalize(st);
}

PreparedStatement& PreparedStatement::operator=(PreparedStatement&& o) noexcept {
  std::swap(st_, o.st_);
  std::swap(slot_, o.slot_);
  return *this;
}

PreparedStatement::~PreparedStatement() {
  if (!st_) return;
  sqlite3_reset(st_);
  sqlite3_clear_bindings(st_);
  if (slot_ && !slot_->evicted && slot_->idle.size() < 4)
    slot_->idle.push_back(st_);
  else
    sqlite3_finalize(st_);
}

}  // namespace tsql::detail

namespace tsql {

using detail::SqlError;

namespace {
// SQL texts whose prepared statements the pool keeps; a batch of more different texts starts
// the pool again (the schema stays known).
constexpr size_t kPooledTexts = 1024;
// How long a statement waits for another program's lock before it fails with 1222.
constexpr auto kBusyTimeout = std::chrono::seconds(10);
// The engine's steps between two looks at the work bound, a stop and the time limit.
constexpr int kStepsPerCheck = 1000;
// What the client of SQL Server reports for a query it stopped.
constexpr int32_t kCanceled = -2147217842;
constexpr int32_t kTimedOut = -2147217871;

bool isMemory(const std::string& file) {
  return file == ":memory:" || file.rfind("file::memory:", 0) == 0;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Whether this process may write the file and keep SQLite's files beside it: the write-ahead
// log and its index (-wal, -shm) must be writable where they are, and where they are not, the
// folder must be, to make them.
bool mayWrite(const std::string& file) {
  if (::access(file.c_str(), W_OK) != 0) return false;
  std::string folder = std::filesystem::path(file).parent_path().string();
  if (folder.empty()) folder = ".";
  const bool folderWritable = ::access(folder.c_str(), W_OK | X_OK) == 0;
  for (const char* beside : {"-wal", "-shm"}) {
    const std::string f = file + beside;
    if (exists(f) ? ::access(f.c_str(), W_OK) != 0 : !folderWritable) return false;
  }
  return true;
}

// SQLite's busy handler: waits for another program's lock up to the busy time-out, unless the
// running batch is stopped meanwhile.
int waitForLock(void* impl, int attempt) {
  auto& db = *static_cast<Database::Impl*>(impl);
  static thread_local std::chrono::steady_clock::time_point firstTry;
  const auto now = std::chrono::steady_clock::now();
  if (attempt == 0) firstTry = now;
  if (db.stopReason() != 0 || now - firstTry >= kBusyTimeout) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(attempt < 5 ? 1 << attempt : 25));
  return 1;
}

// SQLite's progress handler: ends the running statement when its work bound is used up, or the
// batch is stopped.
int progressCheck(void* impl) {
  auto& db = *static_cast<Database::Impl*>(impl);
  if (db.workLimited && --db.workLeft < 0) return 1;
  return db.stopReason() != 0 ? 1 : 0;
}
}  // namespace

Database::Impl::Impl() = default;

Database::Impl::~Impl() {
  interpreter.reset();
  statementPool.clear();
  if (db) sqlite3_close_v2(db);
}

void Database::Impl::open(const std::string& file, Database::OpenMode mode) {
  path = file;
  bool create = mode == Database::OpenMode::Create;
  int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_URI;
  std::string name = file;
  if (!isMemory(file) && file.rfind("file:", 0) != 0 && exists(file) && !mayWrite(file)) {
    // A reader without write access makes no file beside the database: it uses the -wal and
    // -shm the writers keep there, and without them (no program has written since they went)
    // it reads the file as it stands, which then holds every committed row.
    readOnly = true;
    snapshotOnly = !exists(file + "-wal");
    name = detail::fileUri(file) + (snapshotOnly ? "?mode=ro&immutable=1" : "?mode=ro");
    // a -shm that went between the look and the open is not made again by this reader
    if (!snapshotOnly && !exists(file + "-shm")) name += "&readonly_shm=1";
    flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    create = false;
  }
  int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw com::Error(4060, std::string(kErrorSource),
                     "Cannot open database \"" + file + "\": " + msg);
  }
  sqlite3_extended_result_codes(db, 1);
  // "x" is always a name, never a string
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  sqlite3_busy_handler(db, waitForLock, this);
  if (readOnly && !snapshotOnly &&
      sqlite3_exec(db, "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr) !=
          SQLITE_OK) {
    // told at the open, not at the first statement
    std::string msg = sqlite3_errmsg(db);
    if (!exists(file + "-shm"))
      msg +=
          " (its write-ahead log lies beside it without the log's index, which this user may "
          "not make; a program that may write the database makes it when it opens the "
          "database)";
    throw com::Error(4060, std::string(kErrorSource),
                     "Cannot open database \"" + file + "\" for reading: " + msg);
  }
  sqlite3_progress_handler(db, kStepsPerCheck, progressCheck, this);
  if (!readOnly && !isMemory(file)) {
    // The writers keep the -wal (emptied) and -shm when they close, so that a reader without
    // write access finds them and needs to make none.
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
  }
  detail::watchStatements(db);
  schema = std::make_unique<detail::SchemaCache>(db);
  schema->makeCatalogueViews = [this] { detail::installCatalogueViews(*this); };
  interpreter = std::make_unique<detail::Interpreter>(*this);
  detail::registerCollation(db);
  detail::registerTextFunctions(db);
  detail::registerConstructFunctions(db);
  detail::registerDateFunctions(db, this);
  detail::registerConvertFunctions(db, this);
  detail::registerDecimalFunctions(db);
  detail::registerCatalogFunctions(db);
  detail::registerUserFunctionBridge(db, this);
  detail::registerColumnLengthFunctions(db, this);
  detail::registerAppLockFunctions(db, this);
  detail::registerKeyNote(db, &notedKey);
  detail::registerRowVersionFunction(db);
  exec("PRAGMA foreign_keys = ON");
  // the kept -wal is emptied when the last writer closes and when it starts again from the
  // beginning beyond this size
  if (!readOnly) exec("PRAGMA journal_size_limit = 4194304");
  if (!create) return;
  if (!isMemory(file)) {
    exec("PRAGMA journal_mode = WAL");
    exec("PRAGMA synchronous = NORMAL");
  }
  detail::installCatalog(*this);
}

int Database::Impl::stopReason() {
  if (!batchRunning.load(std::memory_order_relaxed)) return 0;
  int reason = stopRequest.load(std::memory_order_relaxed);
  if (reason == 0 && deadlineSet && std::chrono::steady_clock::now() >= deadline) {
    reason = static_cast<int>(Database::Stop::TimeOut) + 1;
    stopRequest.store(reason, std::memory_order_relaxed);
  }
  return reason;
}

void Database::Impl::checkStop() {
  if (const int reason = stopReason()) throw stopError(reason);
}

SqlError Database::Impl::stopError(int reason) const {
  if (reason == static_cast<int>(Database::Stop::TimeOut) + 1) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", static_cast<double>(timeLimitMs) / 1000.0);
    return SqlError(kTimedOut, std::string("Query timeout expired: the batch ran longer than its "
                                           "time limit of ") +
                                   limit +
                                   " s and was stopped; nothing of a transaction it left open "
                                   "was kept.");
  }
  return SqlError(kCanceled,
                  "Operation was canceled: the batch was stopped; nothing of a transaction it left "
                  "open was kept.");
}

void Database::Impl::requireSnapshotCurrent() const {
  if (!snapshotOnly || !exists(path + "-wal")) return;
  detail::throwSql(4060,
                   "The database \"" + path +
                       "\" was opened for reading only while no program wrote to it, and "
                       "another program has begun to write to it since: open it again to read "
                       "what is there now.");
}

void Database::Impl::exec(const std::string& sql) {
  const detail::StatementStart start;
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    sqlite3_free(err);
    SqlError e = detail::sqliteError(db, rc, sql);
    log.write(detail::LogOrigin::Layer, sql, start, e.number);
    throw e;
  }
  log.write(detail::LogOrigin::Layer, sql, start, 0);
}

int Database::Impl::stepOwn(sqlite3_stmt* st) {
  if (!log.isOpen() || sqlite3_stmt_readonly(st)) return sqlite3_step(st);
  const detail::StatementStart start;
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) return rc;
  char* sql = sqlite3_expanded_sql(st);
  const int32_t number = rc == SQLITE_DONE ? 0 : detail::sqliteError(db, rc, "").number;
  log.write(detail::LogOrigin::Layer, sql ? sql : sqlite3_sql(st), start, number);
  sqlite3_free(sql);
  return rc;
}

detail::PreparedStatement Database::Impl::prepare(const std::string& sql,
                                                  std::string_view tsqlText) {
  auto& slot = statementPool[sql];
  if (!slot) {
    if (statementPool.size() > kPooledTexts) {  // many different texts: start the pool afresh
      dropStatements();
      return prepare(sql, tsqlText);
    }
    slot = std::make_shared<detail::StatementSlot>();
  }
  if (!slot->idle.empty()) {
    sqlite3_stmt* st = slot->idle.back();
    slot->idle.pop_back();
    return detail::PreparedStatement(st, slot);
  }
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    SqlError e = detail::sqliteError(db, rc, tsqlText);
    throw e;
  }
  return detail::PreparedStatement(st, slot);
}

void Database::Impl::invalidateSchema() {
  schema->invalidate();
  dropStatements();
}

void Database::Impl::dropStatements() {
  for (auto& [sql, slot] : statementPool) {
    if (!slot) continue;
    slot->evicted = true;
    for (auto* st : slot->idle) sqlite3_finalize(st);
    slot->idle.clear();
  }
  statementPool.clear();
}

void Database::Impl::syncTransactionState() {
  if (!sqlite3_get_autocommit(db)) return;
  if (tranCount > 0) transactionEnded();
  tranCount = 0;  // SQLite rolled back on its own (or nothing was open)
  doomed = false;
  if (enclosing) enclosingLost = true;
}

void Database::Impl::requireEnclosingAlive() {
  if (!enclosing) return;
  syncTransactionState();
  if (enclosingLost)
    detail::throwSql(
        3930,
        "The current transaction was rolled back by the database; nothing of it was kept. "
        "No further statement runs in it.");
}

// Inside an enclosing transaction, the outermost BEGIN of the code that runs in it is a savepoint.
constexpr const char* kInnerTransaction = "tsql_tran";

void Database::Impl::begin() {
  requireEnclosingAlive();
  syncTransactionState();
  // The write lock is taken at the BEGIN, waiting for other programs up to the busy time-out:
  // a transaction that read first could not take it later once another program has committed.
  if (tranCount == 0)
    exec(enclosing ? std::string("SAVEPOINT ") + kInnerTransaction
                   : std::string(readOnly ? "BEGIN" : "BEGIN IMMEDIATE"));
  ++tranCount;
}

void Database::Impl::commit() {
  requireEnclosingAlive();
  syncTransactionState();
  if (tranCount == 0)
    detail::throwSql(3902,
                     "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
  if (doomed) detail::throwUncommittable();
  if (tranCount == 1)
    exec(enclosing ? std::string("RELEASE ") + kInnerTransaction : std::string("COMMIT"));
  if (--tranCount == 0) transactionEnded();
}

void Database::Impl::rollback() {
  requireEnclosingAlive();
  syncTransactionState();
  if (tranCount == 0)
    detail::throwSql(3903,
                     "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.");
  tranCount = 0;
  transactionEnded();
  doomed = false;
  if (enclosing) {
    exec(std::string("ROLLBACK TO ") + kInnerTransaction);
    exec(std::string("RELEASE ") + kInnerTransaction);
  } else if (!sqlite3_get_autocommit(db)) {
    exec("ROLLBACK");
  }
  invalidateSchema();  // the schema version may fall back to one the cache has seen
}

void Database::Impl::beginEnclosing() {
  syncTransactionState();
  if (enclosing || tranCount > 0)
    detail::throwSql(3902, "An enclosing transaction can only begin outside every transaction.");
  exec("BEGIN IMMEDIATE");  // the write lock now, not at the first write half-way through
  enclosing = true;
  enclosingLost = false;
}

void Database::Impl::commitEnclosing() {
  if (!enclosing)
    detail::throwSql(3902, "The COMMIT request has no corresponding enclosing transaction.");
  syncTransactionState();
  if (enclosingLost) {
    enclosing = enclosingLost = false;
    invalidateSchema();
    detail::throwSql(
        3930, "The current transaction was rolled back by the database; nothing of it was kept.");
  }
  if (tranCount > 0) {
    const int open = tranCount;
    rollbackEnclosing();
    detail::throwSql(266,
                     "Transaction count at the end of the enclosing transaction indicates a "
                     "mismatching number of "
                     "BEGIN and COMMIT statements. Current count = " +
                         std::to_string(open) + "; nothing of the enclosing transaction was kept.");
  }
  try {
    exec("COMMIT");
  } catch (...) {
    rollbackEnclosing();
    throw;
  }
  enclosing = false;
  transactionEnded();
}

void Database::Impl::rollbackEnclosing() {
  const bool open = enclosing;
  enclosing = enclosingLost = false;
  tranCount = 0;
  doomed = false;
  if (!open) return;
  transactionEnded();
  if (!sqlite3_get_autocommit(db)) exec("ROLLBACK");
  invalidateSchema();
}

// ---------------------------------------------------------------------------------------------

Database::Database(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Database::Database(std::unique_ptr<detail::ServerDatabase> server) : server_(std::move(server)) {}
Database::~Database() = default;

std::shared_ptr<Database> Database::open(const std::string& path, OpenMode mode) {
  if (detail::isServerName(path))
    return std::shared_ptr<Database>(new Database(detail::openServerDatabase(path)));
  auto impl = std::make_unique<Impl>();
  try {
    impl->open(path, mode);
  } catch (const SqlError& e) {
    throw detail::toComError(e);
  }
  return std::shared_ptr<Database>(new Database(std::move(impl)));
}

namespace {

template <typename F>
auto guarded(std::string_view text, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (SqlError& e) {
    if (e.statement.empty()) e.statement = std::string(text);
    throw detail::toComError(e);
  }
}

// A text of the caller, run and written to the statement log with its outcome.
template <typename F>
auto logged(const detail::StatementLogFile& log, std::string_view text, F&& f) -> decltype(f()) {
  if (!log.isOpen()) return guarded(text, f);
  const detail::StatementStart start;
  try {
    auto result = guarded(text, f);
    log.write(detail::LogOrigin::Caller, text, start, 0);
    return result;
  } catch (const com::Error& e) {
    log.write(detail::LogOrigin::Caller, text, start, e.number());
    throw;
  } catch (...) {
    log.write(detail::LogOrigin::Caller, text, start, -2147467259);
    throw;
  }
}

}  // namespace

namespace {

// One text of the caller run as a batch: its time limit runs from its start, a stop asked for
// applies to it alone, and when it ends through a stop, the transactions it left open are
// rolled back, so that nothing of it stays half-written.
class BatchScope {
 public:
  explicit BatchScope(Database::Impl& db) : db_(db), outer_(!db.batchRunning.load()) {
    if (!outer_) return;
    db_.stopRequest.store(0);
    db_.deadlineSet = db_.timeLimitMs > 0;
    if (db_.deadlineSet)
      db_.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(db_.timeLimitMs);
    db_.batchRunning.store(true);
  }
  ~BatchScope() { end(); }
  BatchScope(const BatchScope&) = delete;
  BatchScope& operator=(const BatchScope&) = delete;

  // The batch failed with `e`: when it was stopped, `e` becomes the stop's error.
  void failed(SqlError& e) {
    if (!outer_) return;
    const int reason = db_.stopReason();
    end();
    if (reason == 0) return;
    SqlError stopped = db_.stopError(reason);
    stopped.statement = e.statement;
    e = stopped;
    if (db_.enclosing) {
      db_.rollbackEnclosing();
    } else {
      db_.tranCount = 0;
      if (!sqlite3_get_autocommit(db_.db)) db_.exec("ROLLBACK");
      db_.invalidateSchema();
    }
  }

 private:
  void end() {
    if (!outer_) return;
    db_.batchRunning.store(false);
    db_.deadlineSet = false;
    db_.stopRequest.store(0);
  }
  Database::Impl& db_;
  bool outer_;
};

void runText(Database::Impl& db, std::string_view text, std::vector<ResultSet>* results) {
  BatchScope scope(db);
  try {
    db.requireEnclosingAlive();
    db.requireSnapshotCurrent();
    db.schema->refreshIfChanged();
    detail::Parser parser(text);
    db.interpreter->runScript(parser.parseScript(), results);
    db.requireSnapshotCurrent();  // a snapshot read while another program began to write
  } catch (SqlError& e) {
    scope.failed(e);
    throw;
  }
}

}  // namespace

std::vector<ResultSet> Database::execute(std::string_view batch) {
  if (server_) return server_->execute(batch);
  return logged(impl_->log, batch, [&] {
    std::vector<ResultSet> results;
    runText(*impl_, batch, &results);
    return results;
  });
}

void Database::execute(std::string_view batch, ResultSink& sink) {
  if (server_) return server_->execute(batch, sink);
  logged(impl_->log, batch, [&] {
    ResultSink* outer = impl_->sink;
    impl_->sink = &sink;
    struct Restore {
      Database::Impl& db;
      ResultSink* sink;
      ~Restore() { db.sink = sink; }
    } restore{*impl_, outer};
    std::vector<ResultSet> results;  // what is not streamed waits here for its statement's end
    runText(*impl_, batch, &results);
    return 0;
  });
}

int64_t Database::executeNonQuery(std::string_view batch) {
  if (server_) return server_->executeNonQuery(batch);
  return logged(impl_->log, batch, [&] {
    impl_->lastChanges = 0;
    runText(*impl_, batch, nullptr);
    return impl_->lastChanges;
  });
}

std::string Database::translate(std::string_view statement) {
  if (server_) return std::string(statement);  // the server reads T-SQL itself
  return guarded(statement, [&] {
    impl_->schema->refreshIfChanged();
    detail::Parser parser(statement);
    auto s = parser.parseSingle();
    detail::Printer printer(*impl_->schema, nullptr, impl_->dateOrder_);
    return printer.statement(*s);
  });
}

struct Cursor::Impl {
  std::shared_ptr<Database> owner;  // keeps the connection open while the cursor lives
  detail::PreparedStatement st;
  std::vector<Column> columns;
  std::string text;                 // the T-SQL as the caller gave it
  std::string sql;                  // its translation
  std::vector<std::string> params;  // parameters of the session the translation reads
  bool onRow = false;
  int64_t count = -1;  // -1: not counted yet

  sqlite3_stmt* row(int col) const {
    if (!onRow || col < 0 || col >= static_cast<int>(columns.size()))
      throw com::Error(9, std::string(kErrorSource),
                       "Column index " + std::to_string(col) + " out of range.");
    return st.get();
  }
};

Cursor::Cursor(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Cursor::Cursor(std::unique_ptr<detail::ServerCursor> server, std::shared_ptr<Database> owner)
    : serverOwner_(std::move(owner)), server_(std::move(server)) {}
Cursor::~Cursor() = default;
const std::vector<Column>& Cursor::columns() const {
  return server_ ? server_->columns() : impl_->columns;
}
int Cursor::columnCount() const { return static_cast<int>(columns().size()); }

namespace {

int64_t integerOf(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Integer:
      return v.i;
    case Value::Kind::Real:
      return static_cast<int64_t>(v.r);
    case Value::Kind::Text:
      return std::strtoll(v.text.c_str(), nullptr, 10);
    default:
      return 0;
  }
}

double realOf(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Integer:
      return static_cast<double>(v.i);
    case Value::Kind::Real:
      return v.r;
    case Value::Kind::Text:
      return std::strtod(v.text.c_str(), nullptr);
    default:
      return 0;
  }
}

}  // namespace

bool Cursor::step() {
  if (server_) return server_->step();
  sqlite3_stmt* st = impl_->st.get();
  int rc = sqlite3_step(st);
  impl_->onRow = rc == SQLITE_ROW;
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  SqlError e = detail::sqliteError(sqlite3_db_handle(st), rc, impl_->text);
  sqlite3_reset(st);
  throw detail::toComError(e);
}

Value::Kind Cursor::kind(int col) const {
  if (server_) return server_->cell(col).kind;
  switch (sqlite3_column_type(impl_->row(col), col)) {
    case SQLITE_INTEGER:
      return Value::Kind::Integer;
    case SQLITE_FLOAT:
      return Value::Kind::Real;
    case SQLITE_TEXT:
      return Value::Kind::Text;
    case SQLITE_BLOB:
      return Value::Kind::Blob;
    default:
      return Value::Kind::Null;
  }
}

int64_t Cursor::integer(int col) const {
  if (server_) return integerOf(server_->cell(col));
  return sqlite3_column_int64(impl_->row(col), col);
}
double Cursor::real(int col) const {
  if (server_) return realOf(server_->cell(col));
  return sqlite3_column_double(impl_->row(col), col);
}

std::string_view Cursor::text(int col) const {
  if (server_) return server_->cell(col).text;
  sqlite3_stmt* st = impl_->row(col);
  const char* p = sqlite3_column_type(st, col) == SQLITE_BLOB
                      ? static_cast<const char*>(sqlite3_column_blob(st, col))
                      : reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st, col)))
           : std::string_view();
}

CellView Cursor::cell(int col) const {
  if (server_) {
    const Value& v = server_->cell(col);
    return CellView{v.kind, v.i, v.r, v.text};
  }
  // One call that takes the connection's lock; the value's own accessors take none.
  sqlite3_value* v = sqlite3_column_value(impl_->row(col), col);
  CellView c;
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      c.kind = Value::Kind::Integer;
      c.i = sqlite3_value_int64(v);
      break;
    case SQLITE_FLOAT:
      c.kind = Value::Kind::Real;
      c.r = sqlite3_value_double(v);
      break;
    case SQLITE_TEXT: {
      c.kind = Value::Kind::Text;
      const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      c.text = std::string_view(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
      break;
    }
    case SQLITE_BLOB: {
      c.kind = Value::Kind::Blob;
      const char* p = static_cast<const char*>(sqlite3_value_blob(v));
      c.text = std::string_view(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
      break;
    }
    default:
      break;
  }
  return c;
}

Value Cursor::value(int col) const {
  if (server_) return server_->cell(col);
  return detail::columnValue(impl_->row(col), col);
}

void Cursor::rewind() {
  if (server_) return server_->rewind();
  sqlite3_reset(impl_->st.get());
  impl_->onRow = false;
}

int64_t Cursor::count() {
  if (server_) return server_->count();
  if (impl_->count >= 0) return impl_->count;
  auto& db = detail::DatabaseAccess::impl(*impl_->owner);
  return guarded(impl_->text, [&] {
    auto counting = db.prepare("SELECT COUNT(*) FROM (" + impl_->sql + ")", impl_->text);
    detail::Frame frame;
    db.interpreter->bind(counting.get(), impl_->params, frame);
    const int rc = sqlite3_step(counting.get());
    if (rc != SQLITE_ROW) throw detail::sqliteError(db.db, rc, impl_->text);
    impl_->count = sqlite3_column_int64(counting.get(), 0);
    return impl_->count;
  });
}

const detail::CursorPlan& Database::Impl::cursorPlan(std::string_view select) {
  if (cursorPlansGeneration != schema->generation()) {
    cursorPlans.clear();
    cursorPlansGeneration = schema->generation();
  }
  std::string key(1, static_cast<char>('0' + static_cast<int>(dateOrder_)));
  key += select;
  if (auto it = cursorPlans.find(key); it != cursorPlans.end()) {
    if (it->second.catalogueViews) schema->needCatalogueViews();
    return it->second;
  }
  detail::Parser parser(select);
  auto s = parser.parseSingle();
  if (s->kind != detail::StmtKind::Select)
    detail::throwSql(102, "A cursor needs a SELECT statement.");
  const uint64_t viewUses = schema->catalogueViewUses();
  detail::Printer printer(*schema, nullptr, dateOrder_);
  detail::CursorPlan plan;
  plan.sql = printer.statement(*s);
  while (!plan.sql.empty() && (plan.sql.back() == ';' || plan.sql.back() == ' '))
    plan.sql.pop_back();
  plan.params = printer.parameters();
  plan.catalogueViews = schema->catalogueViewUses() != viewUses;
  {
    auto st = prepare(plan.sql, select);
    plan.columns = detail::columnsOf(st.get());
  }
  if (cursorPlans.size() >= kPooledTexts) cursorPlans.clear();
  return cursorPlans.emplace(std::move(key), std::move(plan)).first->second;
}

std::unique_ptr<Cursor> Database::openCursor(std::string_view select) {
  if (server_) return std::make_unique<Cursor>(server_->openCursor(select), shared_from_this());
  return logged(impl_->log, select, [&] {
    impl_->requireEnclosingAlive();
    impl_->requireSnapshotCurrent();
    impl_->schema->refreshIfChanged();
    const detail::CursorPlan& plan = impl_->cursorPlan(select);
    auto c = std::make_unique<Cursor::Impl>();
    c->sql = plan.sql;
    c->params = plan.params;
    c->columns = plan.columns;
    c->owner = shared_from_this();
    c->text = std::string(select);
    c->st = impl_->prepare(c->sql, select);
    // parameters of the session (@@ROWCOUNT, ...) are bound as in a batch
    detail::Frame frame;
    impl_->interpreter->bind(c->st.get(), c->params, frame);
    return std::make_unique<Cursor>(std::move(c));
  });
}

void Database::beginTransaction() {
  if (server_) return server_->beginTransaction();
  guarded("BEGIN TRANSACTION", [&] { impl_->begin(); });
}
void Database::commit() {
  if (server_) return server_->commit();
  guarded("COMMIT TRANSACTION", [&] { impl_->commit(); });
}
void Database::rollback() {
  if (server_) return server_->rollback();
  guarded("ROLLBACK TRANSACTION", [&] { impl_->rollback(); });
}
void Database::beginEnclosing() {
  if (server_) return server_->beginEnclosing();
  guarded("BEGIN TRANSACTION", [&] { impl_->beginEnclosing(); });
}
void Database::commitEnclosing() {
  if (server_) return server_->commitEnclosing();
  guarded("COMMIT TRANSACTION", [&] { impl_->commitEnclosing(); });
}
void Database::rollbackEnclosing() {
  if (server_) return server_->rollbackEnclosing();
  guarded("ROLLBACK TRANSACTION", [&] { impl_->rollbackEnclosing(); });
}
bool Database::inEnclosing() const { return server_ ? server_->inEnclosing() : impl_->enclosing; }

bool Database::inTransaction() const { return transactionDepth() > 0; }

int Database::transactionDepth() const {
  if (server_) return server_->transactionDepth();
  impl_->syncTransactionState();
  return impl_->tranCount;
}

int64_t Database::lastInsertId() const {
  if (server_) return integerOf(server_->lastInsertedValue("", ""));
  return sqlite3_last_insert_rowid(impl_->db);
}
int64_t Database::changes() const { return server_ ? server_->changes() : impl_->lastChanges; }

bool Database::tryLockExclusively(const std::string& resource) {
  if (!server_)
    throw com::Error(5, std::string(kErrorSource),
                     "A database in a file has no application locks; lock a file beside it.");
  return server_->tryLock(resource);
}

void Database::unlock(const std::string& resource) {
  if (server_) server_->unlock(resource);
}

Value Database::lastInsertedValue(const std::string& table, const std::string& column) {
  if (server_) return server_->lastInsertedValue(table, column);
  const std::string sql = "SELECT " + enclosed(column, '"', '"') + " FROM " +
                          enclosed(table, '"', '"') + " WHERE rowid = last_insert_rowid()";
  return guarded(sql, [&] {
    auto st = impl_->prepare(sql, sql);
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) return detail::columnValue(st.get(), 0);
    if (rc != SQLITE_DONE) throw detail::sqliteError(impl_->db, rc, sql);
    return Value::null();
  });
}

void Database::limitWork(int maxValueBytes, int64_t maxSteps) {
  if (server_) return;  // a server governs its own work
  sqlite3_limit(impl_->db, SQLITE_LIMIT_LENGTH, maxValueBytes > 0 ? maxValueBytes : 1000000000);
  impl_->workLimited = maxSteps > 0;
  impl_->workLeft = maxSteps / kStepsPerCheck;
}

bool Database::readOnly() const { return server_ ? false : impl_->readOnly; }

void Database::stop(Stop why) {
  if (server_) return server_->stop(why == Stop::TimeOut);
  // an atomic store alone: safe in a signal handler
  impl_->stopRequest.store(static_cast<int>(why) + 1, std::memory_order_relaxed);
}

void Database::setTimeLimit(double seconds) {
  if (server_) return server_->setTimeLimit(seconds);
  impl_->timeLimitMs = seconds > 0 ? static_cast<int64_t>(seconds * 1000.0 + 0.5) : 0;
}

void backupDatabase(const std::string& source, const std::string& destination) {
  DatabaseFileReader from(source);
  try {
    from.copyInto(destination);
  } catch (...) {
    std::remove(destination.c_str());
    throw;
  }
}

void Database::setStatementLog(const std::string& path) {
  if (server_) return server_->setStatementLog(path);
  impl_->log.close();
  impl_->logPath = path;
  if (path.empty()) return;
  if (!impl_->log.open(path))
    throw com::Error(53, std::string(kErrorSource),
                     "Cannot open the statement log \"" + path + "\".");
}

const std::string& Database::path() const { return server_ ? server_->name() : impl_->path; }

void Database::setMessageHandler(std::function<void(const std::string&)> handler) {
  if (server_) return server_->setMessageHandler(std::move(handler));
  impl_->messages = std::move(handler);
}

}  // namespace tsql
