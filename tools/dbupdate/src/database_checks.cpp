#include "database_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "database_state.h"
#include "host_lock.h"

namespace dbupdate {

namespace fs = std::filesystem;

void requireDatabaseFolder(const HostPaths& paths) {
  const fs::path folder = paths.database.parent_path();
  if (paths.demoDatabase || fs::is_directory(folder)) return;
  throw HostError("the folder " + folder.string() + " of the database " + paths.database.string() +
                  " does not exist; nothing was changed");
}

void requireDatabaseFile(const fs::path& database, bool forWriting) {
  struct stat st {};
  if (::stat(database.c_str(), &st) != 0) return;  // missing: the run creates it
  if (!S_ISREG(st.st_mode))
    throw HostError(database.string() + " is not a database file" +
                    (S_ISDIR(st.st_mode) ? " but a folder" : "") + "; nothing was changed");
  if (!forWriting) return;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(database.c_str(), W_OK) != 0)
    throw HostError("the database " + database.string() +
                    " is read-only; nothing was changed (--dry-run works on a copy)");
  const fs::path folder = database.parent_path();
  if (::access(folder.c_str(), W_OK) != 0)
    throw HostError("cannot write in the folder " + folder.string() +
                    ", where the backup, the log and the database's journal go; nothing was "
                    "changed");
}

void requireSuiteDatabase(const fs::path& database, const fs::path& shownAs) {
  if (!fs::exists(database)) return;
  try {
    readDatabaseState(database);
  } catch (const std::runtime_error& e) {
    std::string text = e.what();
    if (auto at = text.find(database.string()); at != std::string::npos)
      text.replace(at, database.string().size(), shownAs.string());
    throw HostError(text + "; nothing was changed");
  }
}

void requireExistingDatabase(const HostPaths& paths) {
  if (paths.demoDatabase || fs::exists(paths.database)) return;
  throw HostError("the database " + paths.database.string() +
                  " does not exist; nothing was changed (dbupdate create makes a new one)");
}

void requireIntactDatabase(const fs::path& database, const fs::path& shownAs) {
  if (!fs::exists(database)) return;
  const std::string damage = damageOf(database);
  if (damage.empty()) return;
  throw HostError("the database " + shownAs.string() + " is damaged (" + damage +
                  "); nothing was changed. Put a backup back in its place (dbupdate restore "
                  "--database " +
                  shownAs.string() + " --from BACKUP) or repair it first");
}

void requireSeparateLog(const fs::path& log, const fs::path& database) {
  const fs::path logFile = fs::weakly_canonical(fs::absolute(log));
  if (fs::is_directory(logFile))
    throw HostError("the update log " + log.string() + " is a folder; name a file with --log");
  if (!fs::is_directory(logFile.parent_path()))
    throw HostError("the folder " + logFile.parent_path().string() + " of the update log " +
                    log.string() + " does not exist; nothing was changed");
  const std::string db = fs::weakly_canonical(database).string();
  for (const std::string& kept :
       {db, db + "-wal", db + "-shm", db + "-journal", HostLock::lockFileOf(database).string()})
    if (logFile == fs::path(kept))
      throw HostError("the update log " + log.string() +
                      " would overwrite the database or a file kept beside it; name another "
                      "file with --log");
}

}  // namespace dbupdate
