#include "update_run.h"

#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <optional>

#include "com/error.h"
#include "com/registry.h"
#include "database_checks.h"
#include "database_files.h"
#include "database_state.h"
#include "exit_codes.h"
#include "host_lock.h"
#include "host_status.h"
#include "session/session.h"
#include "update_log.h"
#include "update_modules.h"
#include "updatehost/updatepublics.h"
#include "versions.h"

namespace dbupdate {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBuildTag = "2x3";

// A module of the run: constructed with its own status object and database object, and
// destroyed (gDestructor) however the run ends.
struct PlannedModule {
  PlannedModule(const UpdateModule& m, Display& display, UpdateLog* log)
      : module(m), update(createModule(m)), status(std::make_shared<HostStatus>(display, log)) {
    update->gConstructor(status,
                         com::createAs<updatehost::DBUDatabase>(updatehost::kDBUDatabaseProgId));
    lastVersion = lastVersionOf(module, *update);
  }
  ~PlannedModule() {
    try {
      update->gDestructor();
    } catch (const com::Error&) {
      // Releasing cannot be undone either way; the run's own result stands.
    }
  }
  PlannedModule(const PlannedModule&) = delete;
  PlannedModule& operator=(const PlannedModule&) = delete;

  UpdateModule module;
  std::shared_ptr<updatehost::IDBUpdate> update;
  std::shared_ptr<HostStatus> status;
  int32_t lastVersion = 0;
};

// The process's database for the run; closed again however the run ends, before a dry run's
// copy is removed.
class RunDatabase {
 public:
  explicit RunDatabase(const fs::path& file) {
    // A missing database is made at 21.01, with the demo data, for the update to bring up.
    session::useDatabase(
        session::openOrCreate(file.string(), true, session::Creation::BeforeUpdate));
  }
  ~RunDatabase() { session::closeDatabase(); }
  RunDatabase(const RunDatabase&) = delete;
  RunDatabase& operator=(const RunDatabase&) = delete;
};

std::string buildSummary(const std::vector<BuildReport>& builds) {
  double total = 0;
  for (const auto& b : builds) total += b.seconds;
  return fmt::format("{} build(s) in {}", builds.size(), secondsText(total));
}

// Records the target build, which the driver leaves to the host.
void recordTarget(int32_t target) {
  auto dbu = com::createAs<updatehost::DBUDatabase>(updatehost::kDBUDatabaseProgId);
  auto publics = com::createAs<updatehost::UpdatePublics>(updatehost::kUpdatePublicsProgId);
  publics->gSetDatabase(dbu);
  publics->gSetDBVersion(target, dottedVersion(target));
  if (session::installationType() != 1) dbu->gRecordBuild(dottedVersion(target), kBuildTag);
}

}  // namespace

int runUpdate(const Options& options, const HostPaths& paths, Display& display, std::FILE* err) {
  // Everything that can be wrong with the input is found before any file is touched.
  const auto modules = findModules(paths.moduleFolders);
  if (modules.empty()) throw HostError("no update modules found in the module folder(s)");
  requireDatabaseFolder(paths);
  if (paths.demoDatabase) fs::create_directories(paths.database.parent_path());
  requireDatabaseFile(paths.database, !options.dryRun);
  fs::path logFile = options.logFile;
  if (logFile.empty() && !options.dryRun) logFile = defaultLogPathFor(paths.database);
  if (!logFile.empty()) requireSeparateLog(logFile, paths.database);
  if (!options.dryRun) requireSuiteDatabase(paths.database, paths.database);  // a dry run: its copy

  HostLock lock(paths.database);
  std::optional<DryRunCopy> copy;
  fs::path work = paths.database;
  if (options.dryRun) {
    copy.emplace(paths.database);
    work = copy->database();
    requireSuiteDatabase(work, paths.database);
    display.message(
        fmt::format("Dry run on a temporary copy; {} stays as it is.", paths.database.string()));
  }
  const bool created = !fs::exists(work);
  std::optional<UpdateLog> log;
  if (!logFile.empty()) log.emplace(logFile);
  UpdateLog* logPtr = log ? &*log : nullptr;
  if (options.installationType) session::setInstallationType(*options.installationType);

  RunDatabase database(work);
  if (created)
    display.message(fmt::format("Created {} from the schema with the demo data at {}.",
                                options.dryRun ? "the database" : work.string(),
                                dottedVersion(kSchemaVersion)));
  const DatabaseState before = readDatabaseState(work);

  std::vector<std::unique_ptr<PlannedModule>> plan;
  int32_t target = 0;
  for (const auto& m : modules) {
    plan.push_back(std::make_unique<PlannedModule>(m, display, logPtr));
    target = std::max(target, plan.back()->lastVersion);
  }
  if (options.target) target = *options.target;
  // A module whose builds all lie above the target does not run.
  int32_t due = 0;
  for (const auto& p : plan)
    if (p->module.baseVersion < target) due += p->update->plTasks(before.version);

  if (due == 0 || before.version >= target) {
    const std::string text =
        !options.target ? fmt::format("The database is up to date at {}.", before.dottedVersion)
        : before.version >= target
            ? fmt::format("The database at {} is at or beyond the target {}: nothing to do.",
                          before.dottedVersion, dottedVersion(target))
            : fmt::format("No build up to the target {} is due: the database stays at {}.",
                          dottedVersion(target), before.dottedVersion);
    display.message(text);
    if (log) {
      log->beginRun(
          fmt::format("database {}, version {}", paths.database.string(), before.dottedVersion));
      log->endRun("nothing to do");
    }
    return exitcode::Ok;
  }

  std::string backupNote = options.dryRun ? ", dry run" : ", no backup";
  if (!options.dryRun && !options.noBackup) {
    const fs::path backup = backupPathFor(paths.database, std::chrono::system_clock::now());
    backupDatabase(work, backup);
    display.message(
        fmt::format("Backup of the database at {}: {}", before.dottedVersion, backup.string()));
    backupNote = ", backup " + backup.string();
  }
  if (log) {
    log->beginRun(fmt::format("database {}, version {}, target {}{}", paths.database.string(),
                              before.dottedVersion, dottedVersion(target), backupNote));
    display.message("Update log: " + log->path().string());
  }

  std::vector<BuildReport> builds;
  for (auto& p : plan) {
    const int32_t version = readDatabaseState(work).version;
    if (version >= target || p->module.baseVersion >= target || p->update->plTasks(version) == 0)
      continue;
    try {
      p->status->startBuilds();
      p->update->gDBU(version, target);
      if (p->lastVersion >= target) recordTarget(target);
      builds.insert(builds.end(), p->status->builds().begin(), p->status->builds().end());
    } catch (const com::Error& e) {
      display.finish();
      builds.insert(builds.end(), p->status->builds().begin(), p->status->builds().end());
      const DatabaseState now = readDatabaseState(work);
      const std::string where =
          p->status->lastInformation().empty() ? p->module.name : p->status->lastInformation();
      const std::string text = fmt::format("Update failed: {}", where);
      if (log) {
        log->error(text, e, p->status->secondsSinceLastBuild());
        log->endRun(
            fmt::format("failed at version {} after {}", now.dottedVersion, buildSummary(builds)));
      }
      fmt::print(err, "dbupdate: {}\nError {}\nSource: {}\nDescription: {}\n", text, e.number(),
                 e.source(), e.description());
      display.message(
          fmt::format("The database stands at {}: the builds before the failed one are recorded. "
                      "Remove the cause and run dbupdate again.",
                      now.dottedVersion));
      return exitcode::UpdateFailed;
    }
  }
  display.finish();

  const DatabaseState after = readDatabaseState(work);
  const std::string summary =
      fmt::format("{} from {} to {}: {}", options.dryRun ? "Would update" : "Updated",
                  before.dottedVersion, after.dottedVersion, buildSummary(builds));
  if (log) log->endRun(summary);
  display.message(summary);
  for (const auto& b : builds)
    display.message(fmt::format("  {}  {}", b.text, secondsText(b.seconds)));
  if (options.dryRun)
    display.message(fmt::format("Dry run: {} was not changed.", paths.database.string()));
  return exitcode::Ok;
}

}  // namespace dbupdate
