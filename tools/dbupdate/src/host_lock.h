#pragma once
// One update host per database: an exclusive OS lock on a lock file beside the database. The
// kernel releases it when the process ends in any way, a crash included, so a stale lock file
// never blocks the next run. The file itself is left in place: removing it would let a third
// process lock a new file while the second still waits on the old one.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace dbupdate {

// Raised when another process holds the lock.
class DatabaseLocked : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HostLock {
 public:
  // "<database>.lock" beside the file itself (links followed)
  static std::filesystem::path lockFileOf(const std::filesystem::path& database);

  // Takes the lock at once or raises DatabaseLocked; std::runtime_error when the lock file
  // cannot be opened.
  explicit HostLock(const std::filesystem::path& database);
  ~HostLock();
  HostLock(const HostLock&) = delete;
  HostLock& operator=(const HostLock&) = delete;

  // True when some process holds the lock of this database right now (probe only).
  static bool isHeld(const std::filesystem::path& database);

 private:
  int fd_ = -1;
};

}  // namespace dbupdate
