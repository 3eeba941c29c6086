#include "database_reader.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "tsql/database.h"

namespace dbupdate {

namespace fs = std::filesystem;

namespace {

// "file:" URI of a path (the characters a URI gives a meaning escaped).
std::string uriOf(const fs::path& file) {
  std::string out = "file:";
  for (unsigned char c : fs::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

DatabaseReader::DatabaseReader(const fs::path& database) : database_(database) {
  hadWal_ = fs::exists(database.string() + "-wal");
  hadShm_ = fs::exists(database.string() + "-shm");
  const std::string uri = uriOf(database) + (hadWal_ ? "?mode=ro" : "?mode=ro&immutable=1");
  const int rc =
      sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open " + database.string() + ": " + sqlite3_errstr(rc));
  }
  sqlite3_busy_timeout(db_, 10000);
  tsql::registerCollation(db_);  // the layer's indexes compare text with it
}

DatabaseReader::~DatabaseReader() {
  sqlite3_close_v2(db_);
  std::error_code ignored;
  if (!hadShm_ && (!hadWal_ || ::access(database_.parent_path().c_str(), W_OK) != 0 ||
                   ::access(database_.c_str(), W_OK) != 0))
    fs::remove(database_.string() + "-shm", ignored);
}

}  // namespace dbupdate
