// OdbcDatabase: batches, transactions, locks and the last key on a server over ODBC.
#include "odbc/odbc_database.h"

#include "com/error.h"
#include "odbc/dialect_texts.h"

namespace tsql::odbc {

namespace {

[[noreturn]] void raise(int32_t number, const std::string& text) {
  throw com::Error(number, std::string(kErrorSource), text);
}

// Runs `f`, writing the text's line to the log with its outcome.
template <typename F>
auto logged(const detail::StatementLogFile& log, detail::LogOrigin origin, std::string_view text,
            F&& f) -> decltype(f()) {
  if (!log.isOpen()) return f();
  const detail::StatementStart start;
  try {
    if constexpr (std::is_void_v<decltype(f())>) {
      f();
      log.write(origin, text, start, 0);
    } else {
      auto result = f();
      log.write(origin, text, start, 0);
      return result;
    }
  } catch (const com::Error& e) {
    log.write(origin, text, start, e.number());
    throw;
  }
}

}  // namespace

OdbcDatabase::OdbcDatabase(ConnectionName name) : connection_(std::move(name)) {}

OdbcDatabase::~OdbcDatabase() = default;

Connection& OdbcDatabase::claim(OdbcCursor* by) {
  connection_.requireUsable();
  if (active_ && active_ != by) active_->drain();
  if (by) active_ = by;
  return connection_;
}

void OdbcDatabase::release(OdbcCursor* by) {
  if (active_ == by) active_ = nullptr;
}

void OdbcDatabase::transactionLost() {
  if (!connection_.lost()) return;
  tranCount_ = 0;
  enclosing_ = false;
}

OdbcDatabase::Run OdbcDatabase::run(std::string_view text, bool keepRows, detail::LogOrigin origin,
                                    ResultSink* sink) {
  return logged(log_, origin, text, [&] {
    const std::string batch(text);
    claim(nullptr);
    Statement st(connection_);
    Run out;
    try {
      bool result = st.execute(batch);
      bool more = true;
      while (more) {
        if (result && st.hasColumns()) {
          ResultSet rs;
          rs.columns = st.columns();
          if (sink) sink->columns(rs.columns);
          std::vector<Value> row;
          while (st.fetch()) {
            st.readRow(row);
            if (keepRows || sink) rs.rows.push_back(row);
            if (sink && rs.rows.size() == kResultBlockRows) {
              sink->rows(rs.rows);
              rs.rows.clear();
            }
          }
          if (sink && !rs.rows.empty()) sink->rows(rs.rows);
          if (keepRows) out.results.push_back(std::move(rs));
        } else if (result) {
          const int64_t n = st.rowCount();
          if (n >= 0) out.lastCount = n;
        }
        result = more = st.nextResult();
      }
    } catch (const com::Error&) {
      transactionLost();
      throw;
    }
    transactionLost();
    st.throwErrors(batch);
    return out;
  });
}

void OdbcDatabase::runOwn(const std::string& text) { run(text, false, detail::LogOrigin::Layer); }

std::vector<ResultSet> OdbcDatabase::execute(std::string_view batch) {
  Run r = run(batch, true, detail::LogOrigin::Caller);
  changes_ = r.lastCount;
  return std::move(r.results);
}

void OdbcDatabase::execute(std::string_view batch, ResultSink& sink) {
  changes_ = run(batch, false, detail::LogOrigin::Caller, &sink).lastCount;
}

int64_t OdbcDatabase::executeNonQuery(std::string_view batch) {
  changes_ = 0;
  changes_ = run(batch, false, detail::LogOrigin::Caller).lastCount;
  return changes_;
}

std::unique_ptr<detail::ServerCursor> OdbcDatabase::openCursor(std::string_view select) {
  return logged(log_, detail::LogOrigin::Caller, select, [&] {
    return std::unique_ptr<detail::ServerCursor>(
        std::make_unique<OdbcCursor>(*this, std::string(select)));
  });
}

void OdbcDatabase::beginTransaction() {
  claim(nullptr);
  if (tranCount_ == 0) {
    if (enclosing_)
      runOwn(texts().savepointBegin);
    else
      logged(log_, detail::LogOrigin::Layer, "BEGIN TRANSACTION",
             [&] { connection_.setAutocommit(false); });
  }
  ++tranCount_;
}

void OdbcDatabase::commit() {
  claim(nullptr);
  if (tranCount_ == 0)
    raise(3902, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
  if (tranCount_ == 1) {
    if (enclosing_) {
      if (*texts().savepointRelease) runOwn(texts().savepointRelease);
    } else {
      logged(log_, detail::LogOrigin::Layer, "COMMIT TRANSACTION", [&] {
        try {
          connection_.endTransaction(true);
        } catch (...) {
          tranCount_ = 0;
          if (!connection_.lost()) {
            connection_.endTransaction(false);
            connection_.setAutocommit(true);
          }
          throw;
        }
        connection_.setAutocommit(true);
      });
    }
  }
  --tranCount_;
}

void OdbcDatabase::rollback() {
  claim(nullptr);
  if (tranCount_ == 0)
    raise(3903, "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.");
  tranCount_ = 0;
  if (enclosing_) {
    runOwn(texts().savepointRollback);
    if (*texts().savepointRelease) runOwn(texts().savepointRelease);
    return;
  }
  logged(log_, detail::LogOrigin::Layer, "ROLLBACK TRANSACTION", [&] {
    connection_.endTransaction(false);
    connection_.setAutocommit(true);
  });
}

void OdbcDatabase::beginEnclosing() {
  claim(nullptr);
  if (enclosing_ || tranCount_ > 0)
    raise(3902, "An enclosing transaction can only begin outside every transaction.");
  logged(log_, detail::LogOrigin::Layer, "BEGIN TRANSACTION",
         [&] { connection_.setAutocommit(false); });
  enclosing_ = true;
}

void OdbcDatabase::commitEnclosing() {
  if (!enclosing_) raise(3902, "The COMMIT request has no corresponding enclosing transaction.");
  if (connection_.lost()) {
    enclosing_ = false;
    tranCount_ = 0;
    raise(3930,
          "The connection to the server was lost during the transaction; the server rolled it "
          "back, nothing of it was kept.");
  }
  claim(nullptr);
  if (tranCount_ > 0) {
    const int open = tranCount_;
    rollbackEnclosing();
    raise(266,
          "Transaction count at the end of the enclosing transaction indicates a mismatching "
          "number of BEGIN and COMMIT statements. Current count = " +
              std::to_string(open) + "; nothing of the enclosing transaction was kept.");
  }
  try {
    logged(log_, detail::LogOrigin::Layer, "COMMIT TRANSACTION",
           [&] { connection_.endTransaction(true); });
  } catch (...) {
    rollbackEnclosing();
    throw;
  }
  enclosing_ = false;
  connection_.setAutocommit(true);
}

void OdbcDatabase::rollbackEnclosing() {
  const bool open = enclosing_;
  enclosing_ = false;
  tranCount_ = 0;
  if (!open || connection_.lost()) return;
  claim(nullptr);
  logged(log_, detail::LogOrigin::Layer, "ROLLBACK TRANSACTION", [&] {
    connection_.endTransaction(false);
    connection_.setAutocommit(true);
  });
}

Value OdbcDatabase::lastInsertedValue(const std::string&, const std::string&) {
  // The number the server gave the key of the connection's last INSERT (an identity or serial
  // column), read in a batch of its own.
  auto r = run(texts().lastKey, true, detail::LogOrigin::Layer);
  if (r.results.empty() || r.results.front().rows.empty()) return Value::null();
  return r.results.front().rows.front().front();
}

void OdbcDatabase::setStatementLog(const std::string& path) {
  log_.close();
  if (path.empty()) return;
  if (!log_.open(path)) raise(53, "Cannot open the statement log \"" + path + "\".");
}

bool OdbcDatabase::tryLock(const std::string& resource) {
  const std::string sql = texts().lock(resource);
  if (sql.empty())
    raise(-2147467259, "The server of \"" + name() +
                           "\" has no application locks the layer knows; a program cannot hold "
                           "its database exclusively there.");
  auto r = run(sql, true, detail::LogOrigin::Layer);
  if (r.results.empty() || r.results.back().rows.empty())
    raise(-2147467259, "The server did not answer the lock request for " + resource + ".");
  const Value& v = r.results.back().rows.front().front();
  return v.kind == Value::Kind::Integer && v.i >= 0;
}

void OdbcDatabase::unlock(const std::string& resource) {
  const std::string sql = texts().unlock(resource);
  if (!sql.empty()) run(sql, true, detail::LogOrigin::Layer);
}

// ---------------------------------------------------------------------------------------------

OdbcCursor::OdbcCursor(OdbcDatabase& db, std::string text) : db_(db), text_(std::move(text)) {
  start();
}

OdbcCursor::~OdbcCursor() {
  st_.reset();
  db_.release(this);
}

void OdbcCursor::start() {
  Connection& connection = db_.claim(this);
  try {
    st_ = std::make_unique<Statement>(connection);
    bool result = st_->execute(text_);
    while (!(result && st_->hasColumns()))  // row counts before the rows (SET NOCOUNT OFF)
      if (!(result = st_->nextResult())) break;
    if (!result || !st_->hasColumns()) {
      st_->throwErrors(text_);
      raise(102, "A cursor needs a SELECT statement. Statement: " + text_);
    }
    if (!running_ && columns_.empty()) columns_ = st_->columns();
  } catch (...) {
    st_.reset();
    db_.release(this);
    throw;
  }
  running_ = true;
}

void OdbcCursor::end() {
  if (!st_) return;
  std::unique_ptr<Statement> st = std::move(st_);
  db_.release(this);
  st->finish();
  st->throwErrors(text_);
}

bool OdbcCursor::step() {
  onRow_ = false;
  if (!running_) start();
  if (!buffered_.empty()) {
    row_ = std::move(buffered_.front());
    buffered_.pop_front();
  } else if (!st_ || !st_->fetch()) {
    end();
    return false;
  } else {
    st_->readRow(row_);
  }
  onRow_ = true;
  ++handedOut_;
  return true;
}

const Value& OdbcCursor::cell(int col) const {
  if (!onRow_ || col < 0 || col >= static_cast<int>(row_.size()))
    raise(9, "Column index " + std::to_string(col) + " out of range.");
  return row_[static_cast<size_t>(col)];
}

void OdbcCursor::drain() {
  if (!st_) return;
  std::vector<Value> row;
  while (st_->fetch()) {
    st_->readRow(row);
    buffered_.push_back(row);
  }
  end();
}

int64_t OdbcCursor::count() {
  if (count_ >= 0) return count_;
  if (!running_) start();
  drain();
  count_ = handedOut_ + static_cast<int64_t>(buffered_.size());
  return count_;
}

void OdbcCursor::rewind() {
  st_.reset();
  db_.release(this);
  buffered_.clear();
  running_ = false;
  onRow_ = false;
  handedOut_ = 0;
}

}  // namespace tsql::odbc
