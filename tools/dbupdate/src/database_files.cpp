#include "database_files.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>

namespace dbupdate {

namespace fs = std::filesystem;

namespace {

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

SqliteHandle openSqlite(const fs::path& file, int flags) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  SqliteHandle db(raw);
  if (rc != SQLITE_OK)
    throw std::runtime_error("cannot open " + file.string() + ": " +
                             (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
  sqlite3_busy_timeout(raw, 10000);
  return db;
}

}  // namespace

fs::path backupPathFor(const fs::path& database, std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  const fs::path folder = database.parent_path();
  const std::string stem = database.stem().string();
  const std::string ext = database.extension().string();
  fs::path candidate = folder / fmt::format("{}.backup-{}{}", stem, stamp, ext);
  for (int n = 2; fs::exists(candidate); ++n)
    candidate = folder / fmt::format("{}.backup-{}-{}{}", stem, stamp, n, ext);
  return candidate;
}

void backupDatabase(const fs::path& database, const fs::path& destination) {
  auto source = openSqlite(database, SQLITE_OPEN_READONLY);
  auto target = openSqlite(destination, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
  int rc = SQLITE_ERROR;
  if (backup) {
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
  }
  if (rc != SQLITE_DONE) {
    std::string why = sqlite3_errmsg(target.get());
    target.reset();
    std::error_code ignored;
    fs::remove(destination, ignored);
    throw std::runtime_error("cannot back up " + database.string() + " to " + destination.string() +
                             ": " + why);
  }
}

DryRunCopy::DryRunCopy(const fs::path& database) {
  std::string pattern = (fs::temp_directory_path() / "dbupdate-dry-run-XXXXXX").string();
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot create a temporary folder for the dry run");
  folder_ = pattern;
  copy_ = folder_ / database.filename();
  try {
    if (fs::exists(database)) fs::copy_file(database, copy_);
    const fs::path wal = database.string() + "-wal";
    if (fs::exists(wal)) fs::copy_file(wal, copy_.string() + "-wal");
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    throw;
  }
}

DryRunCopy::~DryRunCopy() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

fs::path defaultLogPathFor(const fs::path& database) {
  return database.parent_path() / (database.stem().string() + ".update.log");
}

}  // namespace dbupdate
