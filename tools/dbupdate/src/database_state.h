#pragma once
// The version, the recorded builds and the damage of a database, each read through a connection
// of its own that only reads and leaves no file behind (tsql::DatabaseFileReader).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dbupdate {

struct DatabaseState {
  int32_t version = 0;
  std::string dottedVersion;
  int32_t recordedBuilds = 0;
  std::string lastRecordedBuild;  // empty when none is recorded
};

// std::runtime_error when the file cannot be read or holds no version.
DatabaseState readDatabaseState(const std::filesystem::path& database);

// SQLite's quick check of the file's pages and indexes: empty when the database is whole, else
// the first finding (or why the file could not be read).
std::string damageOf(const std::filesystem::path& database);

struct RecordedBuild {
  std::string version;  // "21.02.3"
  std::string tag;      // "2x3"
  std::string date;     // when it was recorded, "YYYY-MM-DD HH:MM:SS"
};
// The builds recorded in tSysDBBuilds, in the order they were recorded.
std::vector<RecordedBuild> recordedBuilds(const std::filesystem::path& database);

}  // namespace dbupdate
