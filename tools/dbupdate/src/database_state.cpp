#include "database_state.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace dbupdate {

namespace {

struct Closer {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

std::string text(sqlite3_stmt* s, int col) {
  const unsigned char* t = sqlite3_column_text(s, col);
  return t ? reinterpret_cast<const char*>(t) : "";
}

}  // namespace

DatabaseState readDatabaseState(const std::filesystem::path& database) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(database.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  std::unique_ptr<sqlite3, Closer> db(raw);
  if (rc != SQLITE_OK)
    throw std::runtime_error("cannot open " + database.string() + ": " + sqlite3_errstr(rc));
  sqlite3_busy_timeout(raw, 10000);
  auto query = [&](const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(raw, sql, -1, &s, nullptr) != SQLITE_OK)
      throw std::runtime_error(database.string() + " is no suite database with a version (" +
                               sqlite3_errmsg(raw) + ")");
    return std::unique_ptr<sqlite3_stmt, Closer>(s);
  };
  DatabaseState state;
  auto version = query("SELECT dlVersion, dcVersion FROM tSysDBVersion WHERE idDBVersion = 1");
  if (sqlite3_step(version.get()) != SQLITE_ROW)
    throw std::runtime_error(database.string() + " holds no version");
  state.version = sqlite3_column_int(version.get(), 0);
  state.dottedVersion = text(version.get(), 1);
  auto builds = query(
      "SELECT COUNT(*), (SELECT dcVersion FROM tSysDBBuilds ORDER BY idDBBuild DESC LIMIT 1) FROM "
      "tSysDBBuilds");
  if (sqlite3_step(builds.get()) == SQLITE_ROW) {
    state.recordedBuilds = sqlite3_column_int(builds.get(), 0);
    state.lastRecordedBuild = text(builds.get(), 1);
  }
  return state;
}

}  // namespace dbupdate
