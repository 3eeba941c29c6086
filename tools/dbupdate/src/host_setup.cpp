#include "host_setup.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "server_database.h"
#include "session/session.h"
#include "version_text.h"
#include "versions.h"

namespace dbupdate {

namespace fs = std::filesystem;

namespace {

// The database named on the command line, else the file named by TALVEX_DATABASE, else the
// update host's own demo database beside the platform's: the platform's demo database is made
// at 21.2 already, this one at 21.01, so that its first run shows a real update.
fs::path databaseOf(const Options& options) {
  if (!options.database.empty()) return options.database;
  if (const char* env = std::getenv("TALVEX_DATABASE"); env && *env) return env;
  return {};
}

}  // namespace

HostPaths resolvePaths(const Options& options) {
  if (options.databaseNamed && options.database.empty())
    throw UsageError("--database names no file");
  HostPaths paths;
  fs::path named = databaseOf(options);
  paths.demoDatabase = named.empty();
  paths.onServer = !named.empty() && onServer(named.string());
  paths.database =
      paths.onServer
          ? named
          : fs::absolute(paths.demoDatabase ? fs::path(session::demoDatabasePath()).parent_path() /
                                                  kUpdateDemoDatabase
                                            : named);
  if (!options.modulesDir.empty()) {
    if (!fs::is_directory(options.modulesDir))
      throw HostError("no such folder of update modules: " + options.modulesDir);
    paths.moduleFolders.push_back(fs::absolute(options.modulesDir));
  } else {
    paths.moduleFolders = serverFolders();
  }
  return paths;
}

void requireReachableTarget(int32_t target, const std::vector<LoadedModule>& modules) {
  if (modules.empty()) return;
  const int32_t first = modules.front().module.baseVersion + 1;
  int32_t last = 0;
  for (const auto& m : modules) last = std::max(last, m.lastVersion);
  if (target < first || target > last)
    throw UsageError(fmt::format("--target {}: the update modules found have the builds {} to {}",
                                 dottedVersion(target), dottedVersion(first), dottedVersion(last)));
}

}  // namespace dbupdate
