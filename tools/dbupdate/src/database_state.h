#pragma once
// The version and the recorded builds of a database, read through a read-only connection of its
// own, so that reading them never changes the file.
#include <cstdint>
#include <filesystem>
#include <string>

namespace dbupdate {

struct DatabaseState {
  int32_t version = 0;
  std::string dottedVersion;
  int32_t recordedBuilds = 0;
  std::string lastRecordedBuild;  // empty when none is recorded
};

// std::runtime_error when the file cannot be read or holds no version.
DatabaseState readDatabaseState(const std::filesystem::path& database);

}  // namespace dbupdate
