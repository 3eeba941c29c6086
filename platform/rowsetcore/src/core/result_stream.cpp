#include "result_stream.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#include "com/error.h"

namespace rowsetcore {

namespace {

constexpr const char* kSource = "rowsetcore.RecordSetClass700";
constexpr int32_t kDatabaseError = static_cast<int32_t>(0x80004005);

// The open results of the process, for letGoOfReads.
std::mutex gOpenMutex;
std::vector<ResultStream*> gOpen;

}  // namespace

std::string bareStatement(std::string sql) {
  while (!sql.empty() && (sql.back() == ';' || sql.back() == ' ' || sql.back() == '\n' || sql.back() == '\r' ||
                          sql.back() == '\t'))
    sql.pop_back();
  return sql;
}

ResultStream::ResultStream(std::shared_ptr<tsql::Database> db, std::string tsqlStatement)
    : db_(std::move(db)), statement_(std::move(tsqlStatement)) {
  cursor_ = db_->openCursor(statement_);
  for (const auto& c : cursor_->columns()) kinds_.push_back(kindOfDeclType(c.declType));
  translated_ = bareStatement(db_->translate(statement_));
  if (sqlite3_prepare_v2(db_->handle(), translated_.c_str(), static_cast<int>(translated_.size()), &st_, nullptr) !=
          SQLITE_OK ||
      (st_ && sqlite3_bind_parameter_count(st_) > 0)) {
    sqlite3_finalize(st_);
    st_ = nullptr;
  }
  std::lock_guard lock(gOpenMutex);
  gOpen.push_back(this);
}

ResultStream::~ResultStream() {
  {
    std::lock_guard lock(gOpenMutex);
    gOpen.erase(std::remove(gOpen.begin(), gOpen.end(), this), gOpen.end());
  }
  sqlite3_finalize(st_);
}

bool ResultStream::step() {
  if (!st_) return cursor_->step();
  const int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  const std::string message = sqlite3_errmsg(db_->handle());
  sqlite3_reset(st_);
  com::raise(kDatabaseError, kSource, message + "\r\nStatement: " + statement_);
}

Cell ResultStream::cell(int column) const { return st_ ? cellOf(st_, column) : cellOf(cursor_->value(column)); }

void ResultStream::rerun() {
  if (st_)
    sqlite3_reset(st_);
  else
    cursor_->rewind();
  row_ = 0;
  atEnd_ = false;
  stale_ = false;
}

bool ResultStream::advance() {
  if (atEnd_) return false;
  bool more = false;
  try {
    more = step();
  } catch (const com::Error&) {
    // Another record set may have rolled back the connection's transaction, which aborts the
    // statements in progress: run the statement again up to where this one stood, once.
    const int32_t target = row_ + 1;
    rerun();
    while (row_ + 1 < target) {
      if (!step()) {
        atEnd_ = true;
        return false;
      }
      ++row_;
    }
    more = step();
  }
  if (!more) {
    atEnd_ = true;
    count_ = row_;
    return false;
  }
  ++row_;
  return true;
}

int32_t ResultStream::read(int32_t first, int32_t max, std::vector<com::Variant>& out) {
  out.clear();
  if (first < 1 || max < 1) return 0;
  if (stale_ || first <= row_) rerun();
  while (row_ + 1 < first)
    if (!advance()) return 0;
  const size_t cols = kinds_.size();
  out.reserve(cols * static_cast<size_t>(max));
  int32_t rows = 0;
  while (rows < max && advance()) {
    for (size_t c = 0; c < cols; ++c) out.push_back(toVariant(cell(static_cast<int>(c)), kinds_[c]));
    ++rows;
  }
  return rows;
}

int32_t ResultStream::count() {
  if (count_) return *count_;
  const std::string sql = "SELECT COUNT(*) FROM (" + translated_ + ")";
  sqlite3* h = db_->handle();
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(h, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) {
    std::string message = sqlite3_errmsg(h);
    sqlite3_finalize(st);
    com::raise(3001, kSource, "Die Anzahl der Datensätze ist nicht bestimmbar: " + message);
  }
  count_ = static_cast<int32_t>(sqlite3_column_int64(st, 0));
  sqlite3_finalize(st);
  return *count_;
}

bool ResultStream::letGoOfReads(const tsql::Database& db) {
  std::lock_guard lock(gOpenMutex);
  bool any = false;
  for (ResultStream* r : gOpen) {
    if (r->db_.get() != &db || r->row_ == 0 || r->atEnd_) continue;
    r->rerun();  // back before the first row; the next read steps to its place again
    any = true;
  }
  return any;
}

void ResultStream::invalidate() {
  count_.reset();
  stale_ = true;
}

}  // namespace rowsetcore
