#pragma once
// The version and the recorded builds of a database, read through a connection of its own that
// only reads. It may write (unless the file is read-only), so that closing it removes the
// journal files SQLite makes beside a database that it opens: reading leaves no file behind.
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
