#include "maintenance_commands.h"

#include <fmt/format.h>

#include "database_checks.h"
#include "database_files.h"
#include "database_state.h"
#include "exit_codes.h"
#include "host_lock.h"
#include "server_database.h"
#include "session/session.h"
#include "versions.h"

namespace dbupdate {

namespace fs = std::filesystem;

int createCommand(const Options& options, const HostPaths& paths, std::FILE* out) {
  if (paths.demoDatabase) throw UsageError("dbupdate create needs --database FILE");
  if (paths.onServer)
    throw HostError(
        "a database on a server is created by the server's administrator; dbupdate "
        "creates database files only; nothing was changed");
  if (fs::exists(paths.database))
    throw HostError("the database " + paths.database.string() +
                    " exists already; nothing was changed");
  requireDatabaseFolder(paths);
  session::createDatabase(paths.database.string(), !options.noDemoData,
                          session::Creation::BeforeUpdate);
  fmt::print(out, "Created {} at {}{}.\n", paths.database.string(), dottedVersion(kSchemaVersion),
             options.noDemoData ? " without demo data" : " with the demo data");
  return exitcode::Ok;
}

int restoreCommand(const Options& options, const HostPaths& paths, std::FILE* out) {
  if (paths.demoDatabase) throw UsageError("dbupdate restore needs --database FILE");
  if (paths.onServer)
    throw HostError(
        "a database on a server is restored by the server from its own backup "
        "(RESTORE DATABASE); nothing was changed");
  const fs::path backup = fs::absolute(options.from);
  if (!fs::is_regular_file(backup))
    throw HostError("the backup " + backup.string() + " does not exist; nothing was changed");
  requireSuiteDatabase(backup, backup);
  requireIntactDatabase(backup, backup);
  requireDatabaseFolder(paths);
  if (fs::exists(paths.database)) requireDatabaseFile(paths.database, true);
  HostLock lock(paths.database);
  const DatabaseState state = readDatabaseState(backup);
  restoreDatabase(backup, paths.database);
  fmt::print(out, "Restored {} from {}: the database stands at {}.\n", paths.database.string(),
             backup.string(), state.dottedVersion);
  return exitcode::Ok;
}

int historyCommand(const HostPaths& paths, std::FILE* out) {
  if (!paths.onServer) {
    requireExistingDatabase(paths);
    requireDatabaseFile(paths.database, false);
    requireSuiteDatabase(paths.database, paths.database);
  }
  const auto builds =
      paths.onServer ? serverBuilds(paths.database.string()) : recordedBuilds(paths.database);
  fmt::print(out, "Database:  {}\n", paths.database.string());
  if (builds.empty()) fmt::print(out, "No build is recorded.\n");
  for (const auto& b : builds) fmt::print(out, "  {:<10} {:<5} {}\n", b.version, b.tag, b.date);
  return exitcode::Ok;
}

}  // namespace dbupdate
