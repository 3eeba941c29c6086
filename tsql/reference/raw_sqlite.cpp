// The raw SQLite side of the benchmarks (see tsql/reference.h).
#include <sqlite3.h>

#include <stdexcept>

#include "run/session.h"
#include "tsql/reference.h"

namespace tsql::reference {

namespace {

sqlite3* connectionOf(Database& db) { return detail::DatabaseAccess::impl(db).db; }

}  // namespace

struct RawStatement::Impl {
  sqlite3_stmt* st = nullptr;
};

RawStatement::RawStatement(Database& db, const std::string& sql) : impl_(std::make_unique<Impl>()) {
  if (sqlite3_prepare_v2(connectionOf(db), sql.c_str(), static_cast<int>(sql.size()), &impl_->st,
                         nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string(sqlite3_errmsg(connectionOf(db))) + " in " + sql);
}

RawStatement::~RawStatement() { sqlite3_finalize(impl_->st); }

void RawStatement::bind(int index, int64_t value) { sqlite3_bind_int64(impl_->st, index, value); }

int64_t RawStatement::walk() {
  sqlite3_stmt* st = impl_->st;
  const int columns = sqlite3_column_count(st);
  int64_t sum = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
          sum += sqlite3_column_int64(st, c);
          break;
        case SQLITE_FLOAT:
          sum += static_cast<int64_t>(sqlite3_column_double(st, c));
          break;
        case SQLITE_TEXT: {
          const unsigned char* t = sqlite3_column_text(st, c);
          sum += sqlite3_column_bytes(st, c) + (t ? t[0] : 0);
          break;
        }
        case SQLITE_BLOB:
          sum += sqlite3_column_bytes(st, c);
          break;
        default:
          break;
      }
    }
  }
  sqlite3_reset(st);
  return sum;
}

void exec(Database& db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(connectionOf(db), sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string message = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(message);
  }
}

void openAndSelectOne(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    throw std::runtime_error("cannot open " + path);
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "select 1", -1, &st, nullptr);
  sqlite3_step(st);
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
}

}  // namespace tsql::reference
