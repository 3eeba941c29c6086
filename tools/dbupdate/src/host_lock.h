#pragma once
// One update host per database: an exclusive OS lock (flock) on a lock file beside the database.
// The kernel releases it when the process ends in any way, a crash included, so a stale lock
// file never blocks the next run, and the kernel's table of locks tells who holds it: no process
// id is written down that could be out of date. The file itself is left in place: removing it
// would let a third process lock a new file while the second still waits on the old one.
#include <sys/types.h>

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

  // Takes the lock at once or raises DatabaseLocked naming the holder; std::runtime_error when
  // the lock file cannot be made.
  explicit HostLock(const std::filesystem::path& database);
  ~HostLock();
  HostLock(const HostLock&) = delete;
  HostLock& operator=(const HostLock&) = delete;

  // The process that holds the lock of this database right now: 0 when none, -1 when it is held
  // but the holder cannot be told (probe only; a missing lock file is not created).
  static pid_t holder(const std::filesystem::path& database);
  static bool isHeld(const std::filesystem::path& database) { return holder(database) != 0; }

 private:
  int fd_ = -1;
};

}  // namespace dbupdate
