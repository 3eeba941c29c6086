#include "host_setup.h"

#include "com/registry.h"
#include "session/session.h"

namespace dbupdate {

namespace fs = std::filesystem;

HostPaths resolvePaths(const Options& options) {
  HostPaths paths;
  paths.database = fs::absolute(options.database.empty() ? fs::path(session::demoDatabasePath())
                                                         : fs::path(options.database));
  if (!options.modulesDir.empty()) {
    if (!fs::is_directory(options.modulesDir))
      throw HostError("no such folder of update modules: " + options.modulesDir);
    paths.moduleFolders.push_back(fs::absolute(options.modulesDir));
  } else {
    for (const auto& folder : com::Registry::instance().searchPath())
      paths.moduleFolders.emplace_back(folder);
  }
  return paths;
}

}  // namespace dbupdate
