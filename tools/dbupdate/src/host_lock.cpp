#include "host_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace dbupdate {

namespace {

// The process that holds a lock on the open file, from the kernel's table of locks
// (/proc/locks: "1: FLOCK  ADVISORY  WRITE 4711 fe:00:10954625 0 EOF"); 0 when none is found.
pid_t holderOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return 0;
  char file[64];
  std::snprintf(file, sizeof file, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long>(st.st_ino));
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    if (line.find("->") != std::string::npos) continue;  // a process waiting for a lock
    std::istringstream fields(line);
    std::string number, kind, advisory, mode, pid, where;
    fields >> number >> kind >> advisory >> mode >> pid >> where;
    if (kind == "FLOCK" && where == file) return static_cast<pid_t>(std::atol(pid.c_str()));
  }
  return 0;
}

}  // namespace

std::filesystem::path HostLock::lockFileOf(const std::filesystem::path& database) {
  // Through links to the file itself, so that two names of one database share one lock.
  const auto file = std::filesystem::weakly_canonical(std::filesystem::absolute(database));
  return std::filesystem::path(file.string() + ".lock");
}

HostLock::HostLock(const std::filesystem::path& database) {
  const auto file = lockFileOf(database);
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    const int e = errno;
    throw std::runtime_error("cannot create the lock file " + file.string() + ": " +
                             std::strerror(e) +
                             (e == EACCES || e == EROFS ? " (no write access to the folder)" : "") +
                             "; nothing was changed");
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    const pid_t pid = holderOf(fd_);
    ::close(fd_);
    fd_ = -1;
    if (e == EWOULDBLOCK)
      throw DatabaseLocked("the database " + database.string() +
                           " is being updated by another dbupdate" +
                           (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
                           "; try again when it has finished");
    throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(e));
  }
}

HostLock::~HostLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

pid_t HostLock::holder(const std::filesystem::path& database) {
  const auto file = lockFileOf(database);
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  pid_t pid = 0;
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) pid = holderOf(fd);
  if (pid == 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0) pid = -1;  // held, holder not found
  ::close(fd);
  return pid;
}

}  // namespace dbupdate
