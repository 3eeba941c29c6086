#pragma once
// The update modules: servers named "dbpatch" followed by the four digits of their release
// (dbpatch2102.so for release 21.02), each publishing "<name>.CDBUpdate". They run in release
// order.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "updatehost/idbupdate.h"

namespace dbupdate {

struct UpdateModule {
  std::string name;            // "dbpatch2102"
  std::filesystem::path file;  // the server file
  int32_t baseVersion = 0;     // 210200: one below its first build
};

// True for "dbpatch" + four digits.
bool isModuleName(const std::string& name);

// The modules in the folders, in release order; a module found in two folders counts once, from
// the first folder.
std::vector<UpdateModule> findModules(const std::vector<std::filesystem::path>& folders);

// Loads the module's server and creates its CDBUpdate.
std::shared_ptr<updatehost::IDBUpdate> createModule(const UpdateModule& module);

// A module created (not yet constructed) with the version of its last build. Each module is
// created once per run: the modules of one folder may share their class identifier.
struct LoadedModule {
  UpdateModule module;
  std::shared_ptr<updatehost::IDBUpdate> update;
  int32_t lastVersion = 0;
};
std::vector<LoadedModule> loadModules(const std::vector<UpdateModule>& modules);

// The version of the module's last build: its base version plus the number of builds it runs
// on a database older than its release.
int32_t lastVersionOf(const UpdateModule& module, updatehost::IDBUpdate& update);

}  // namespace dbupdate
