#include "update_run.h"

#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <optional>

#include "build_transaction.h"
#include "com/error.h"
#include "com/registry.h"
#include "database_checks.h"
#include "database_files.h"
#include "database_state.h"
#include "exit_codes.h"
#include "host_lock.h"
#include "host_status.h"
#include "server_database.h"
#include "session/session.h"
#include "tsql/catalogue.h"
#include "update_log.h"
#include "update_modules.h"
#include "updatehost/updatepublics.h"
#include "versions.h"

namespace dbupdate {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBuildTag = "2x3";
constexpr int32_t kLockTimeOut = 1222;  // the layer's number when SQLite stayed busy

// A module of the run: constructed with its own status object and database object, and
// destroyed (gDestructor) however the run ends.
struct PlannedModule {
  PlannedModule(const LoadedModule& m, Display& display, UpdateLog* log)
      : module(m.module),
        update(m.update),
        status(std::make_shared<HostStatus>(display, log)),
        lastVersion(m.lastVersion) {
    update->gConstructor(status,
                         com::createAs<updatehost::DBUDatabase>(updatehost::kDBUDatabaseProgId));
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
    // A missing demo database is made at 21.01, with the demo data, for the update to bring up.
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

// The rows that break a foreign key after the update, one text per table ("Tabelle: 3 Zeilen").
std::vector<std::string> foreignKeyFindings() {
  std::vector<std::string> out;
  try {
    for (const auto& v : tsql::Catalogue(*session::database()).foreignKeyViolations())
      out.push_back(fmt::format("{} row(s) of {} refer to rows of {} that do not exist", v.rows,
                                v.table, v.parent));
  } catch (const com::Error& e) {
    out.push_back("the check of the foreign keys failed: " + e.description());
  }
  return out;
}

// What a run on a database server cannot do is refused before anything is touched.
void requireServerRun(const Options& options) {
  if (options.dryRun)
    throw UsageError(
        "a dry run works on a copy of the database file; a database on a server has none");
  if (!options.noBackup)
    throw HostError(
        "dbupdate makes no backup of a database on a server: the server backs it up itself "
        "(BACKUP DATABASE). Back it up there, then run again with --no-backup; nothing was "
        "changed");
}

}  // namespace

int runUpdate(const Options& options, const HostPaths& paths, Display& display, std::FILE* err) {
  // Everything that can be wrong with the input is found before any file is touched.
  const auto modules = loadModules(findModules(paths.moduleFolders));
  if (modules.empty()) throw HostError("no update modules found in the module folder(s)");
  if (options.target) requireReachableTarget(*options.target, modules);
  fs::path logFile = options.logFile;
  if (paths.onServer) {
    requireServerRun(options);
  } else {
    requireDatabaseFolder(paths);
    requireExistingDatabase(paths);
    // the demo database's folder belongs to the build; it is made when missing
    if (paths.demoDatabase) fs::create_directories(paths.database.parent_path());
    requireDatabaseFile(paths.database, !options.dryRun);
    if (logFile.empty() && !options.dryRun) logFile = defaultLogPathFor(paths.database);
    if (!logFile.empty()) requireSeparateLog(logFile, paths.database);
    requireSuiteDatabase(paths.database, paths.database);
    requireIntactDatabase(paths.database, paths.database);
  }
  const bool exists = paths.onServer || fs::exists(paths.database);
  const std::optional<DatabaseState> found =
      !exists          ? std::nullopt
      : paths.onServer ? std::optional(readServerState(paths.database.string()))
                       : std::optional(readDatabaseState(paths.database));

  // The log comes first: a log that cannot be written ends the run before anything changes.
  std::optional<UpdateLog> log;
  if (!logFile.empty()) {
    log.emplace(logFile);
    log->beginRun(fmt::format("database {}, {}{}", paths.database.string(),
                              found ? "version " + found->dottedVersion : "to be created",
                              options.dryRun ? ", dry run" : ""));
  }
  UpdateLog* logPtr = log ? &*log : nullptr;
  // From here on every failure of the host is written to the log as well.
  auto hostFailure = [&](const std::string& text) {
    if (!log) return;
    try {
      log->entry(kHostSource, text, kErrorMarker);
      log->endRun("failed, nothing of the run's unfinished build was kept");
    } catch (const std::exception&) {
      // the log failed as well; the message reaches the error stream
    }
  };
  try {
    // A dry run takes no lock: it works on its own copy (of what is committed).
    std::optional<HostLock> lock;
    std::optional<ServerLock> serverLock;
    if (paths.onServer) {
      serverLock.emplace(paths.database.string());
    } else if (!options.dryRun) {
      lock.emplace(paths.database);
      removeUnfinishedBackups(paths.database);
    }
    std::optional<DryRunCopy> copy;
    fs::path work = paths.database;
    if (options.dryRun) {
      copy.emplace(paths.database);
      work = copy->database();
      display.message(
          fmt::format("Dry run on a temporary copy; {} stays as it is.", paths.database.string()));
    }
    if (options.installationType) session::setInstallationType(*options.installationType);

    const bool created = !paths.onServer && !fs::exists(work);
    RunDatabase database(work);
    if (created)
      display.message(fmt::format("Created {} from the schema with the demo data at {}.",
                                  work.string(), dottedVersion(kSchemaVersion)));
    const DatabaseState before =
        paths.onServer ? readServerState(work.string()) : readDatabaseState(work);

    std::vector<std::unique_ptr<PlannedModule>> plan;
    int32_t last = 0;
    for (const auto& m : modules) {
      plan.push_back(std::make_unique<PlannedModule>(m, display, logPtr));
      last = std::max(last, plan.back()->lastVersion);
    }
    const int32_t target = options.target.value_or(last);
    // A module whose builds all lie above the target does not run.
    int32_t due = 0;
    for (const auto& p : plan)
      if (p->module.baseVersion < target) due += p->update->plTasks(before.version);

    if (due == 0 || before.version >= target) {
      const std::string text =
          before.version > last
              ? fmt::format(
                    "The database at {} is newer than the update modules found (their "
                    "last build is {}): nothing to do.",
                    before.dottedVersion, dottedVersion(last))
          : !options.target ? fmt::format("The database is up to date at {}.", before.dottedVersion)
          : before.version >= target
              ? fmt::format("The database at {} is at or beyond the target {}: nothing to do.",
                            before.dottedVersion, dottedVersion(target))
              : fmt::format("No build up to the target {} is due: the database stays at {}.",
                            dottedVersion(target), before.dottedVersion);
      display.message(text);
      if (log) log->endRun(text);
      return exitcode::Ok;
    }

    std::optional<fs::path> backup;
    if (!options.dryRun && !options.noBackup) {
      backup = backupPathFor(paths.database, std::chrono::system_clock::now());
      backupDatabase(work, *backup);
      display.message(
          fmt::format("Backup of the database at {}: {}", before.dottedVersion, backup->string()));
      if (log) log->note("backup " + backup->string());
    }
    if (log) display.message("Update log: " + log->path().string());

    std::vector<BuildReport> builds;
    std::vector<std::string> warnings;
    auto collect = [&](PlannedModule& p) {
      builds.insert(builds.end(), p.status->builds().begin(), p.status->builds().end());
      warnings.insert(warnings.end(), p.status->warningTexts().begin(),
                      p.status->warningTexts().end());
    };
    for (auto& p : plan) {
      const int32_t version = readDatabaseState(work).version;
      if (version >= target || p->module.baseVersion >= target || p->update->plTasks(version) == 0)
        continue;
      BuildTransaction transaction(session::database(),
                                   std::max(version, p->module.baseVersion) + 1, p->lastVersion,
                                   target, [](int32_t v) { recordTarget(v); });
      p->status->onBuildEnd([&] { return transaction.buildEnded(); });
      try {
        p->status->startBuilds();
        transaction.begin();
        p->update->gDBU(version, target);
        transaction.finish();
        p->status->releaseHeldEntry();
        collect(*p);
      } catch (const com::Error& e) {
        transaction.abandon();
        display.finish();
        collect(*p);
        const DatabaseState now = readDatabaseState(work);
        const std::string where =
            p->status->lastInformation().empty() ? p->module.name : p->status->lastInformation();
        const std::string text = fmt::format("Update failed: {}", where);
        const std::string kept = fmt::format(
            "Nothing of the failed build was kept: the database stands at {}, the end of the "
            "last build that completed.",
            now.dottedVersion);
        const std::string restore =
            backup ? fmt::format(
                         "The backup made before this run: {} (to put it back: dbupdate "
                         "restore --database {} --from {}).",
                         backup->string(), paths.database.string(), backup->string())
                   : std::string();
        if (log) {
          log->error(text, e, p->status->secondsSinceLastBuild());
          log->endRun(fmt::format("failed at version {} after {}{}", now.dottedVersion,
                                  buildSummary(builds),
                                  backup ? ", backup " + backup->string() : ""));
        }
        fmt::print(err, "dbupdate: {}\nError {}\nSource: {}\nDescription: {}\n", text, e.number(),
                   withLineBreaks(e.source(), "        "),
                   withLineBreaks(e.description(), "             "));
        display.message(kept +
                        " Remove the cause and run dbupdate again: it goes on with the "
                        "failed build.");
        if (backup) display.message(restore);
        return exitcode::UpdateFailed;
      }
    }
    display.finish();

    for (const auto& finding : foreignKeyFindings()) {
      warnings.push_back("Foreign keys: " + finding);
      if (log) log->entry(kHostSource, "#WARNUNG#Foreign keys: " + finding, "--> WARNUNG");
    }
    const DatabaseState after = readDatabaseState(work);
    const std::string summary = fmt::format(
        "{} from {} to {}: {}, {} warning(s)", options.dryRun ? "Would update" : "Updated",
        before.dottedVersion, after.dottedVersion, buildSummary(builds), warnings.size());
    if (log) log->endRun(summary);
    display.message(summary);
    for (const auto& b : builds)
      display.message(fmt::format("  {}  {}", b.text, secondsText(b.seconds)));
    if (!warnings.empty()) display.message("Warnings:");
    for (const auto& w : warnings) display.message("  " + withLineBreaks(w, "    "));
    if (options.dryRun)
      display.message(fmt::format("Dry run: {} was not changed.", paths.database.string()));
    return exitcode::Ok;
  } catch (const DatabaseLocked& e) {
    hostFailure(e.what());
    throw;
  } catch (const com::Error& e) {
    if (e.number() == kLockTimeOut) {
      // Another program (not a host) writes to the database and held it longer than SQLite
      // waits: said so, without the statement that happened to wait.
      const std::string text = fmt::format(
          "the database {} is locked by another program that is writing to it (SQLite waited "
          "10 s for it); nothing of the run's unfinished build was kept. Try again when that "
          "program has finished",
          paths.database.string());
      hostFailure(text);
      throw HostError(text);
    }
    hostFailure(fmt::format("error {}: {}", e.number(), e.description()));
    throw;
  } catch (const std::exception& e) {
    hostFailure(e.what());
    throw;
  }
}

}  // namespace dbupdate
