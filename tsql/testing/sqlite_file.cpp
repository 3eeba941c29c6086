// SqliteFile: a plain SQLite connection for tests that work on a file from outside the layer.
#include "tsql/testing/sqlite_file.h"

#include <sqlite3.h>

#include <stdexcept>

#include "functions/builtins.h"

namespace tsql::testing {

struct SqliteFile::Impl {
  sqlite3* db = nullptr;
  ~Impl() { sqlite3_close_v2(db); }
};

SqliteFile::SqliteFile(const std::filesystem::path& file, bool readOnly)
    : impl_(std::make_unique<Impl>()) {
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(file.c_str(), &impl_->db, flags, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(impl_->db));
  detail::registerCollation(impl_->db);
}

SqliteFile::~SqliteFile() = default;

void SqliteFile::exec(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(impl_->db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "?";
    sqlite3_free(message);
    throw std::runtime_error(text + " in " + sql);
  }
}

std::string SqliteFile::text(const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(impl_->db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string(sqlite3_errmsg(impl_->db)) + " in " + sql);
  std::string out;
  if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
    out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  return out;
}

}  // namespace tsql::testing
