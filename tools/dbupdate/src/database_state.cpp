#include "database_state.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

#include "database_reader.h"

namespace dbupdate {

namespace fs = std::filesystem;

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

DatabaseState readDatabaseState(const fs::path& database) {
  DatabaseReader reader(database);
  sqlite3* raw = reader.get();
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

std::string damageOf(const fs::path& database) {
  try {
    DatabaseReader reader(database);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(reader.get(), "PRAGMA quick_check", -1, &raw, nullptr) != SQLITE_OK)
      return sqlite3_errmsg(reader.get());
    std::unique_ptr<sqlite3_stmt, Closer> s(raw);
    const int rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) return sqlite3_errmsg(reader.get());
    const std::string first = text(raw, 0);
    return first == "ok" ? std::string() : first;
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

std::vector<RecordedBuild> recordedBuilds(const fs::path& database) {
  DatabaseReader reader(database);
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(reader.get(),
                         "SELECT dcVersion, dcTag, ddtAm FROM tSysDBBuilds ORDER BY idDBBuild", -1,
                         &raw, nullptr) != SQLITE_OK)
    throw std::runtime_error(database.string() + " is no suite database with recorded builds (" +
                             sqlite3_errmsg(reader.get()) + ")");
  std::unique_ptr<sqlite3_stmt, Closer> s(raw);
  std::vector<RecordedBuild> out;
  while (sqlite3_step(raw) == SQLITE_ROW)
    out.push_back(RecordedBuild{text(raw, 0), text(raw, 1), text(raw, 2)});
  return out;
}

}  // namespace dbupdate
