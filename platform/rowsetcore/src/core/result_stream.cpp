#include "result_stream.h"

#include <algorithm>
#include <mutex>

#include "com/error.h"

namespace rowsetcore {

namespace {

constexpr const char* kSource = "rowsetcore.RecordSetClass700";

// The open results of the process, for letGoOfReads.
std::mutex gOpenMutex;
std::vector<ResultStream*> gOpen;

}  // namespace

std::string bareStatement(std::string sql) {
  while (!sql.empty() && (sql.back() == ';' || sql.back() == ' ' || sql.back() == '\n' ||
                          sql.back() == '\r' || sql.back() == '\t'))
    sql.pop_back();
  return sql;
}

ResultStream::ResultStream(std::shared_ptr<tsql::Database> db, std::string tsqlStatement)
    : db_(std::move(db)), statement_(std::move(tsqlStatement)) {
  cursor_ = db_->openCursor(statement_);
  for (const auto& c : cursor_->columns()) kinds_.push_back(kindOfDeclType(c.declType));
  std::lock_guard lock(gOpenMutex);
  gOpen.push_back(this);
}

ResultStream::~ResultStream() {
  std::lock_guard lock(gOpenMutex);
  gOpen.erase(std::remove(gOpen.begin(), gOpen.end(), this), gOpen.end());
}

void ResultStream::rerun() {
  cursor_->rewind();
  row_ = 0;
  atEnd_ = false;
  stale_ = false;
}

bool ResultStream::advance() {
  if (atEnd_) return false;
  bool more = false;
  try {
    more = cursor_->step();
  } catch (const com::Error&) {
    // Another record set may have rolled back the connection's transaction, which aborts the
    // statements in progress: run the statement again up to where this one stood, once.
    const int32_t target = row_ + 1;
    rerun();
    while (row_ + 1 < target) {
      if (!cursor_->step()) {
        atEnd_ = true;
        return false;
      }
      ++row_;
    }
    more = cursor_->step();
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
  if (first < 1 || max < 1) {
    out.clear();
    return 0;
  }
  if (stale_ || first <= row_) rerun();
  while (row_ + 1 < first)
    if (!advance()) {
      out.clear();
      return 0;
    }
  const size_t cols = kinds_.size();
  size_t filled = 0;
  int32_t rows = 0;
  while (rows < max && advance()) {
    if (out.size() < filled + cols) out.resize(filled + cols);
    for (size_t c = 0; c < cols; ++c)
      assignVariant(out[filled + c], cursor_->cell(static_cast<int>(c)), kinds_[c]);
    filled += cols;
    ++rows;
  }
  out.resize(filled);
  return rows;
}

int32_t ResultStream::count() {
  if (count_) return *count_;
  try {
    count_ = static_cast<int32_t>(cursor_->count());
  } catch (const com::Error& e) {
    com::raise(3001, kSource, "Die Anzahl der Datensätze ist nicht bestimmbar: " + e.description());
  }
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
