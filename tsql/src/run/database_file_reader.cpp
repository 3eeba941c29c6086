// DatabaseFileReader: a connection that only reads a database file and leaves nothing behind,
// for the checks, backups and copies a host makes of a database as another program would.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "com/error.h"
#include "functions/builtins.h"
#include "run/file_uri.h"
#include "run/interpreter.h"
#include "tsql/database_file.h"

namespace tsql {

namespace {

bool exists(const std::string& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0;
}

std::string folderOf(const std::string& file) {
  const auto slash = file.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

constexpr int32_t kFailed = -2147467259;  // E_FAIL: the database's own failure

struct Closer {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};

}  // namespace

struct DatabaseFileReader::Impl {
  std::string path;
  bool hadWal = false;
  bool hadShm = false;
  sqlite3* db = nullptr;

  ~Impl() {
    sqlite3_close_v2(db);
    // A -shm this reader made stays only where a writer may use it: beside a log, and for a
    // reader that may write the file and its folder (it would be a stale file otherwise).
    if (!hadShm && (!hadWal || ::access(folderOf(path).c_str(), W_OK) != 0 ||
                    ::access(path.c_str(), W_OK) != 0))
      ::unlink((path + "-shm").c_str());
  }
};

DatabaseFileReader::DatabaseFileReader(const std::string& path) : impl_(std::make_unique<Impl>()) {
  impl_->path = path;
  impl_->hadWal = exists(path + "-wal");
  impl_->hadShm = exists(path + "-shm");
  // A log without its index (its writer is gone) is not looked at by a process that may not
  // write the file, which would make the index (SQLite does); the file itself then holds what was
  // checkpointed, the layer's catalogue among it.
  const bool withLog = impl_->hadWal && (impl_->hadShm || ::access(path.c_str(), W_OK) == 0);
  const std::string uri = detail::fileUri(path) + (withLog ? "?mode=ro" : "?mode=ro&immutable=1");
  const int rc =
      sqlite3_open_v2(uri.c_str(), &impl_->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) {
    const std::string why = impl_->db ? sqlite3_errmsg(impl_->db) : sqlite3_errstr(rc);
    throw com::Error(4060, std::string(kErrorSource),
                     "Cannot open database \"" + path + "\": " + why);
  }
  sqlite3_busy_timeout(impl_->db, 10000);
  detail::registerCollation(impl_->db);  // the layer's indexes compare text with it
}

DatabaseFileReader::~DatabaseFileReader() = default;

std::vector<std::vector<Value>> DatabaseFileReader::rows(std::string_view sqliteSql) {
  sqlite3* db = impl_->db;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sqliteSql.data(), static_cast<int>(sqliteSql.size()), &raw, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(raw);
    throw com::Error(kFailed, std::string(kErrorSource), sqlite3_errmsg(db));
  }
  std::unique_ptr<sqlite3_stmt, Closer> st(raw);
  std::vector<std::vector<Value>> out;
  const int columns = sqlite3_column_count(raw);
  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    auto& row = out.emplace_back();
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) row.push_back(detail::columnValue(raw, c));
  }
  if (rc != SQLITE_DONE) throw com::Error(kFailed, std::string(kErrorSource), sqlite3_errmsg(db));
  return out;
}

std::string DatabaseFileReader::damage() {
  try {
    const auto found = rows("PRAGMA quick_check");
    if (found.empty() || found[0].empty()) return "the quick check found nothing to report";
    const std::string& first = found[0][0].text;
    return first == "ok" ? std::string() : first;
  } catch (const com::Error& e) {
    return e.description();
  }
}

void DatabaseFileReader::copyInto(const std::string& destination, CopyJournal journal) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(destination.c_str(), &raw,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<sqlite3, Closer> to(raw);
  if (opened != SQLITE_OK)
    throw com::Error(4060, std::string(kErrorSource),
                     "Cannot open database \"" + destination +
                         "\": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened)));
  sqlite3_busy_timeout(raw, 10000);
  detail::registerCollation(raw);
  sqlite3_backup* backup = sqlite3_backup_init(raw, "main", impl_->db, "main");
  int rc = SQLITE_ERROR;
  if (backup) {
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
  }
  if (rc != SQLITE_DONE)
    throw com::Error(kFailed, std::string(kErrorSource),
                     std::string(sqlite3_errmsg(raw)) +
                         (sqlite3_errcode(raw) == SQLITE_FULL ? " (the disk is full)" : ""));
  if (journal == CopyJournal::Own &&
      sqlite3_exec(raw, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
    throw com::Error(kFailed, std::string(kErrorSource), sqlite3_errmsg(raw));
}

}  // namespace tsql
