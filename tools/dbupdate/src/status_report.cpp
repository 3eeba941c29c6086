#include "status_report.h"

#include <fmt/format.h>

#include "database_checks.h"
#include "database_state.h"
#include "exit_codes.h"
#include "host_lock.h"
#include "update_modules.h"
#include "versions.h"

namespace dbupdate {

namespace {

void line(std::FILE* out, const std::string& text) { fmt::print(out, "{}\n", text); }

std::string folderList(const std::vector<std::filesystem::path>& folders) {
  std::string out;
  for (const auto& f : folders) out += (out.empty() ? "" : ", ") + f.string();
  return out;
}

}  // namespace

int reportStatus(const HostPaths& paths, std::FILE* out) {
  requireDatabaseFolder(paths);
  requireDatabaseFile(paths.database, false);
  int32_t version = kSchemaVersion;
  line(out, fmt::format("Database:  {}", paths.database.string()));
  if (std::filesystem::exists(paths.database)) {
    const DatabaseState state = readDatabaseState(paths.database);
    version = state.version;
    line(out, fmt::format("Version:   {} ({})", state.dottedVersion, state.version));
    line(out, fmt::format(
                  "Recorded:  {} build(s){}", state.recordedBuilds,
                  state.lastRecordedBuild.empty() ? "" : ", the last " + state.lastRecordedBuild));
    if (HostLock::isHeld(paths.database))
      line(out, "Running:   another dbupdate is updating this database now");
  } else {
    line(out,
         fmt::format("Version:   none yet: an update creates the database with the demo data at {}",
                     dottedVersion(kSchemaVersion)));
  }
  const auto modules = findModules(paths.moduleFolders);
  if (modules.empty()) {
    line(out, fmt::format("Modules:   none found in {}", folderList(paths.moduleFolders)));
    return exitcode::Ok;
  }
  line(out, "Modules:");
  int32_t total = 0;
  for (const auto& module : modules) {
    auto update = createModule(module);
    const int32_t tasks = update->plTasks(version);
    const int32_t last = lastVersionOf(module, *update);
    update->gDestructor();
    total += tasks;
    std::string due = tasks == 0
                          ? "nothing to run"
                          : fmt::format("{} build(s) to run, {} to {}", tasks,
                                        dottedVersion(std::max(version, module.baseVersion) + 1),
                                        dottedVersion(last));
    line(out, fmt::format("  {}  builds up to {}: {}", module.name, dottedVersion(last), due));
  }
  line(out, total == 0 ? "The database is up to date." : fmt::format("{} build(s) due.", total));
  return exitcode::Ok;
}

}  // namespace dbupdate
