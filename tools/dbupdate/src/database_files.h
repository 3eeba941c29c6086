#pragma once
// The files around a database: its backup before an update (and putting one back), the
// temporary copy of a dry run, and the default place of the update log.
#include <chrono>
#include <filesystem>

namespace dbupdate {

// "<folder>/<stem>.backup-YYYYMMDD-HHMMSS<extension>" beside the database; a number is added
// when a backup of the same second exists already.
std::filesystem::path backupPathFor(const std::filesystem::path& database,
                                    std::chrono::system_clock::time_point when);
// Where a backup is written until it is complete: "<backup>.partial".
std::filesystem::path partialPathOf(const std::filesystem::path& backup);

// Writes a consistent copy of the database (every committed row, write-ahead log included) to
// `destination` through SQLite's online backup. It is written under its partial name, read back
// with SQLite's quick check, written to disk and only then given its name: a file under a
// backup's name is always a complete backup. Raises std::runtime_error when it fails; nothing
// of the partial copy is left.
void backupDatabase(const std::filesystem::path& database,
                    const std::filesystem::path& destination);
// Removes the partial backups of this database that a killed run left beside it.
void removeUnfinishedBackups(const std::filesystem::path& database);

// Puts the backup's pages into the database in one transaction of the database (a restore that
// does not finish leaves the database as it was). The caller holds the host lock.
void restoreDatabase(const std::filesystem::path& backup, const std::filesystem::path& database);

// A temporary folder with a copy of the database for a dry run, made through SQLite from a
// connection that only reads (the original keeps every byte and gets no file beside it), and
// writable whatever the original's permissions. The folder is removed when the object goes,
// and also when a signal (INT, TERM, HUP, QUIT, PIPE) ends the process.
class DryRunCopy {
 public:
  explicit DryRunCopy(const std::filesystem::path& database);
  ~DryRunCopy();
  DryRunCopy(const DryRunCopy&) = delete;
  DryRunCopy& operator=(const DryRunCopy&) = delete;
  const std::filesystem::path& database() const { return copy_; }

 private:
  void release();
  std::filesystem::path folder_;
  std::filesystem::path copy_;
};

// "<folder>/<stem>.update.log" beside the database.
std::filesystem::path defaultLogPathFor(const std::filesystem::path& database);

}  // namespace dbupdate
