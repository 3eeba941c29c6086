// Recognising a database file of the layer without writing to it: its header, and, read-only,
// whether it holds the layer's object table.
#include "tsql/database_file.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <optional>

#include "odbc/server_database.h"
#include "run/file_uri.h"
#include "schema/catalog.h"

namespace tsql {

namespace {

// Whether the schema holds the layer's object table; nothing when it cannot be read.
std::optional<bool> hasObjectTable(const std::string& path) {
  struct stat wal {};
  // Without a write-ahead log the file holds every committed row: read it as it stands, without
  // a lock or a -shm file. With one, its rows count too, and SQLite reads it under its locks.
  // A log without its index (its writer is gone) is not looked at by a process that may not
  // write the file, which would make the index (SQLite does); the layer's catalogue, made with
  // the database, is in the file itself.
  struct stat index {};
  const bool withLog =
      ::stat((path + "-wal").c_str(), &wal) == 0 &&
      (::stat((path + "-shm").c_str(), &index) == 0 || ::access(path.c_str(), W_OK) == 0);
  const std::string uri = detail::fileUri(path) + (withLog ? "?mode=ro" : "?mode=ro&immutable=1");
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  std::optional<bool> found;
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* st = nullptr;
    const std::string sql =
        std::string("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = '") +
        detail::kObjectTable + "'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      rc = sqlite3_step(st);
      if (rc == SQLITE_ROW || rc == SQLITE_DONE) found = rc == SQLITE_ROW;
    }
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  return found;
}

}  // namespace

DatabaseFileKind inspectDatabaseFile(const std::string& path) {
  if (detail::isServerName(path)) return DatabaseFileKind::OnServer;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return DatabaseFileKind::Missing;
  if (!S_ISREG(st.st_mode)) return DatabaseFileKind::NotADatabase;
  if (st.st_size == 0) return DatabaseFileKind::Empty;
  char header[16] = {};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(header, sizeof header) || std::memcmp(header, "SQLite format 3", sizeof header) != 0)
    return DatabaseFileKind::NotADatabase;
  const auto layers = hasObjectTable(path);
  if (!layers) return DatabaseFileKind::NotADatabase;
  return *layers ? DatabaseFileKind::LayerDatabase : DatabaseFileKind::ForeignDatabase;
}

}  // namespace tsql
