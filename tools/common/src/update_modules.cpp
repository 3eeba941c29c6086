#include "update_modules.h"

#include <algorithm>
#include <regex>

#include "com/registry.h"

namespace dbupdate {

namespace fs = std::filesystem;

bool isModuleName(const std::string& name) {
  static const std::regex pattern("dbpatch[0-9]{4}");
  return std::regex_match(name, pattern);
}

std::vector<UpdateModule> findModules(const std::vector<fs::path>& folders) {
  std::vector<UpdateModule> found;
  for (const auto& folder : folders) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const fs::path& file = entry.path();
      const std::string name = file.stem().string();
      if (file.extension() != ".so" || !isModuleName(name)) continue;
      if (std::any_of(found.begin(), found.end(),
                      [&](const UpdateModule& m) { return m.name == name; }))
        continue;
      const int32_t release = std::stoi(name.substr(7));  // "2102": major 21, minor 02
      found.push_back(UpdateModule{name, file, release / 100 * 10000 + release % 100 * 100});
    }
  }
  std::sort(found.begin(), found.end(), [](const UpdateModule& a, const UpdateModule& b) {
    return a.baseVersion < b.baseVersion;
  });
  return found;
}

std::shared_ptr<updatehost::IDBUpdate> createModule(const UpdateModule& module) {
  com::Registry::instance().loadServer(module.file.string());
  return com::createAs<updatehost::IDBUpdate>(module.name + ".CDBUpdate");
}

std::vector<LoadedModule> loadModules(const std::vector<UpdateModule>& modules) {
  std::vector<LoadedModule> out;
  for (const auto& module : modules) {
    auto update = createModule(module);
    const int32_t last = lastVersionOf(module, *update);
    out.push_back(LoadedModule{module, std::move(update), last});
  }
  return out;
}

int32_t lastVersionOf(const UpdateModule& module, updatehost::IDBUpdate& update) {
  return module.baseVersion + update.plTasks(0);
}

}  // namespace dbupdate
