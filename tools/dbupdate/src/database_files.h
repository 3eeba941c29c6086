#pragma once
// The files around a database: its backup before an update, the temporary copy of a dry run,
// and the default places of the update log.
#include <chrono>
#include <filesystem>

namespace dbupdate {

// "<folder>/<stem>.backup-YYYYMMDD-HHMMSS<extension>" beside the database; a number is added
// when a backup of the same second exists already.
std::filesystem::path backupPathFor(const std::filesystem::path& database,
                                    std::chrono::system_clock::time_point when);

// Writes a consistent copy of the database (committed state, write-ahead log included) to
// `destination` through SQLite's online backup, so the copy is one self-contained file.
// Raises std::runtime_error when it fails; a half-written copy is removed.
void backupDatabase(const std::filesystem::path& database,
                    const std::filesystem::path& destination);

// A temporary folder with a byte copy of the database file and of its write-ahead log, for a
// dry run. The original is only read as files, never opened as a database, so not one of its
// bytes changes. The folder is removed when the object goes.
class DryRunCopy {
 public:
  explicit DryRunCopy(const std::filesystem::path& database);
  ~DryRunCopy();
  DryRunCopy(const DryRunCopy&) = delete;
  DryRunCopy& operator=(const DryRunCopy&) = delete;
  const std::filesystem::path& database() const { return copy_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path copy_;
};

// "<folder>/<stem>.update.log" beside the database.
std::filesystem::path defaultLogPathFor(const std::filesystem::path& database);

}  // namespace dbupdate
