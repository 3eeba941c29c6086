// The text of --version, with the update modules asked for their last build.
#include "version_text.h"

#include <fmt/format.h>

#include "com/error.h"
#include "com/registry.h"
#include "tsql/version.h"
#include "update_modules.h"
#include "versions.h"

namespace dbupdate {

namespace {

std::string moduleLine(const UpdateModule& module) {
  try {
    auto update = createModule(module);
    const int32_t last = lastVersionOf(module, *update);
    update->gDestructor();
    if (last <= module.baseVersion)
      return fmt::format("Update module {}: no builds\n", module.name);
    return fmt::format("Update module {}: builds {} to {}\n", module.name,
                       dottedVersion(module.baseVersion + 1), dottedVersion(last));
  } catch (const com::Error& e) {
    return fmt::format("Update module {}: cannot be loaded from {}: {}\n", module.name,
                       module.file.string(), e.description());
  }
}

}  // namespace

std::vector<std::filesystem::path> serverFolders() {
  std::vector<std::filesystem::path> folders;
  for (const auto& folder : com::Registry::instance().searchPath()) folders.emplace_back(folder);
  return folders;
}

std::string versionText(const std::string& program,
                        const std::vector<std::filesystem::path>& moduleFolders) {
  std::string text = fmt::format("{} {}\n", program, TALVEX_RELEASE);
  const auto modules = findModules(moduleFolders);
  if (modules.empty()) text += "Update modules: none found\n";
  for (const auto& module : modules) text += moduleLine(module);
  text += fmt::format("T-SQL layer {} on SQLite {}\n", tsql::layerVersion(), tsql::sqliteVersion());
  return text;
}

}  // namespace dbupdate
