#pragma once
// What every dbupdate command works out first: the database file and the folders of the update
// modules.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "options.h"
#include "update_modules.h"

namespace dbupdate {

// The version of a database that the schema creates (release 21.01).
inline constexpr int32_t kSchemaVersion = 210100;
// The host's demo database, beside the platform's demo database; created at 21.01 when missing.
inline constexpr const char* kUpdateDemoDatabase = "update-demo.sqlite";

// A failure of the host itself (not of an update): exit status 4.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A command line that names something that cannot be (an empty database name, a target no
// module has): exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct HostPaths {
  std::filesystem::path database;                    // absolute; for a server its name as given
  bool demoDatabase = false;                         // no database named: the host's demo database
  std::vector<std::filesystem::path> moduleFolders;  // where update modules are looked for
  bool onServer = false;  // the database is on a server (server_database.h)
};

HostPaths resolvePaths(const Options& options);

// Raises UsageError unless `target` lies between the first build of the first module and the
// last build of the last one.
void requireReachableTarget(int32_t target, const std::vector<LoadedModule>& modules);

}  // namespace dbupdate
