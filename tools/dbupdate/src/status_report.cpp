#include "status_report.h"

#include <fmt/format.h>

#include "database_checks.h"
#include "database_state.h"
#include "exit_codes.h"
#include "host_lock.h"
#include "server_database.h"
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

// A JSON string literal.
std::string json(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      out += fmt::format("\\u{:04x}", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

struct ModuleDue {
  std::string name;
  int32_t baseVersion = 0;
  int32_t lastVersion = 0;
  int32_t due = 0;  // builds that a run to the target would run
};

}  // namespace

int reportStatus(const Options& options, const HostPaths& paths, std::FILE* out) {
  const auto loaded = loadModules(findModules(paths.moduleFolders));
  if (options.target) requireReachableTarget(*options.target, loaded);
  if (!paths.onServer) {
    requireDatabaseFolder(paths);
    requireExistingDatabase(paths);
    requireDatabaseFile(paths.database, false);
    requireSuiteDatabase(paths.database, paths.database);
  }
  const bool exists = paths.onServer || std::filesystem::exists(paths.database);
  DatabaseState state;
  state.version = kSchemaVersion;
  state.dottedVersion = dottedVersion(kSchemaVersion);
  if (exists)
    state = paths.onServer ? readServerState(paths.database.string())
                           : readDatabaseState(paths.database);
  const pid_t holder = !exists          ? 0
                       : paths.onServer ? ServerLock::holder(paths.database.string())
                                        : HostLock::holder(paths.database);

  // The modules are only asked for their build counts, which needs no database.
  std::vector<ModuleDue> modules;
  int32_t last = 0;
  for (const auto& l : loaded) {
    ModuleDue m{l.module.name, l.module.baseVersion, l.lastVersion, 0};
    m.due = l.update->plTasks(state.version);
    l.update->gDestructor();
    last = std::max(last, m.lastVersion);
    modules.push_back(m);
  }
  const int32_t target = options.target.value_or(last);
  int32_t total = 0;
  for (auto& m : modules) {
    // a module whose builds all lie above the target does not run, nor does any at the target
    if (m.baseVersion >= target || state.version >= target) m.due = 0;
    total += m.due;
  }
  const bool newer = !modules.empty() && state.version > last;

  if (options.json) {
    std::string mods;
    for (const auto& m : modules)
      mods += fmt::format("{}{{\"name\": {}, \"lastVersion\": {}, \"due\": {}}}",
                          mods.empty() ? "" : ", ", json(m.name), m.lastVersion, m.due);
    line(out,
         fmt::format("{{\"database\": {}, \"exists\": {}, \"version\": {}, \"dottedVersion\": {}, "
                     "\"recordedBuilds\": {}, \"lastRecordedBuild\": {}, \"updateRunning\": {}, "
                     "\"lockHolder\": {}, \"target\": {}, \"due\": {}, \"upToDate\": {}, "
                     "\"newerThanModules\": {}, \"modules\": [{}]}}",
                     json(paths.database.string()), exists, state.version,
                     json(state.dottedVersion), state.recordedBuilds, json(state.lastRecordedBuild),
                     holder != 0, holder > 0 ? std::to_string(holder) : "null", target, total,
                     total == 0 && !newer, newer, mods));
    return exitcode::Ok;
  }

  line(out, fmt::format("Database:  {}", paths.database.string()));
  if (exists) {
    line(out, fmt::format("Version:   {} ({})", state.dottedVersion, state.version));
    line(out, fmt::format(
                  "Recorded:  {} build(s){}", state.recordedBuilds,
                  state.lastRecordedBuild.empty() ? "" : ", the last " + state.lastRecordedBuild));
    if (holder != 0)
      line(out, "Running:   another dbupdate is updating this database now" +
                    (holder > 0 ? fmt::format(" (process {})", holder) : std::string()));
  } else {
    line(out,
         fmt::format("Version:   none yet: an update creates the database with the demo data at {}",
                     dottedVersion(kSchemaVersion)));
  }
  if (modules.empty()) {
    line(out, fmt::format("Modules:   none found in {}", folderList(paths.moduleFolders)));
    return exitcode::Ok;
  }
  if (options.target) line(out, fmt::format("Target:    {}", dottedVersion(target)));
  line(out, "Modules:");
  for (const auto& m : modules) {
    std::string due = m.due == 0
                          ? "nothing to run"
                          : fmt::format("{} build(s) to run, {} to {}", m.due,
                                        dottedVersion(std::max(state.version, m.baseVersion) + 1),
                                        dottedVersion(m.lastVersion));
    if (m.due > 0 && options.target && target < m.lastVersion)
      due += fmt::format(", recorded up to {}", dottedVersion(target));
    line(out, fmt::format("  {}  builds up to {}: {}", m.name, dottedVersion(m.lastVersion), due));
  }
  if (newer)
    line(out, fmt::format("The database is newer than the update modules found (their last "
                          "build is {}).",
                          dottedVersion(last)));
  else
    line(out, total == 0 ? "The database is up to date." : fmt::format("{} build(s) due.", total));
  return exitcode::Ok;
}

}  // namespace dbupdate
