// The version, the recorded builds and the damage of a database, read as another program would.
#include "database_state.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "com/error.h"
#include "tsql/database_file.h"

namespace dbupdate {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<tsql::DatabaseFileReader> openReader(const fs::path& database) {
  try {
    return std::make_unique<tsql::DatabaseFileReader>(database.string());
  } catch (const com::Error& e) {
    throw std::runtime_error("cannot open " + database.string() + ": " + e.description());
  }
}

// The rows of a query of the suite's tables; `what` names what the database lacks when the
// query cannot run.
std::vector<std::vector<tsql::Value>> rowsOf(tsql::DatabaseFileReader& reader,
                                             const fs::path& database, const char* sql,
                                             const char* what) {
  try {
    return reader.rows(sql);
  } catch (const com::Error& e) {
    throw std::runtime_error(database.string() + " is no suite database with " + what + " (" +
                             e.description() + ")");
  }
}

// A cell as the suite's tables hold it (a number may have been stored as its text).
std::string text(const tsql::Value& v) {
  return v.kind == tsql::Value::Kind::Integer ? std::to_string(v.i) : v.text;
}
int32_t number(const tsql::Value& v) {
  if (v.kind == tsql::Value::Kind::Integer) return static_cast<int32_t>(v.i);
  if (v.kind == tsql::Value::Kind::Real) return static_cast<int32_t>(v.r);
  return static_cast<int32_t>(std::strtol(v.text.c_str(), nullptr, 10));
}

}  // namespace

DatabaseState readDatabaseState(const fs::path& database) {
  DatabaseState state;
  auto reader = openReader(database);
  const auto version =
      rowsOf(*reader, database,
             "SELECT dlVersion, dcVersion FROM tSysDBVersion WHERE idDBVersion = 1", "a version");
  if (version.empty()) throw std::runtime_error(database.string() + " holds no version");
  state.version = number(version[0][0]);
  state.dottedVersion = text(version[0][1]);
  const auto builds = rowsOf(*reader, database,
                             "SELECT COUNT(*), (SELECT dcVersion FROM tSysDBBuilds ORDER BY "
                             "idDBBuild DESC LIMIT 1) FROM tSysDBBuilds",
                             "a version");
  if (!builds.empty()) {
    state.recordedBuilds = number(builds[0][0]);
    state.lastRecordedBuild = text(builds[0][1]);
  }
  return state;
}

std::string damageOf(const fs::path& database) {
  try {
    return openReader(database)->damage();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

std::vector<RecordedBuild> recordedBuilds(const fs::path& database) {
  std::vector<RecordedBuild> out;
  auto reader = openReader(database);
  for (const auto& row : rowsOf(
           *reader, database, "SELECT dcVersion, dcTag, ddtAm FROM tSysDBBuilds ORDER BY idDBBuild",
           "recorded builds"))
    out.push_back(RecordedBuild{text(row[0]), text(row[1]), text(row[2])});
  return out;
}

}  // namespace dbupdate
