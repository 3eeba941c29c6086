#include "host_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace dbupdate {

namespace {

int openLockFile(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0)
    throw std::runtime_error("cannot open the lock file " + file.string() + ": " +
                             std::strerror(errno));
  return fd;
}

// The process id the holder wrote into the lock file, or an empty text.
std::string holderOf(int fd) {
  char buf[32] = {};
  ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  std::string pid(buf, n > 0 ? static_cast<size_t>(n) : 0);
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  return pid;
}

}  // namespace

std::filesystem::path HostLock::lockFileOf(const std::filesystem::path& database) {
  // Through links to the file itself, so that two names of one database share one lock.
  const auto file = std::filesystem::weakly_canonical(std::filesystem::absolute(database));
  return std::filesystem::path(file.string() + ".lock");
}

HostLock::HostLock(const std::filesystem::path& database) {
  const auto file = lockFileOf(database);
  fd_ = openLockFile(file);
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    const std::string pid = holderOf(fd_);
    ::close(fd_);
    fd_ = -1;
    if (e == EWOULDBLOCK)
      throw DatabaseLocked("the database " + database.string() +
                           " is being updated by another dbupdate" +
                           (pid.empty() ? std::string() : " (process " + pid + ")") +
                           "; try again when it has finished");
    throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(e));
  }
  // Tell a second host who holds the lock.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
}

HostLock::~HostLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

bool HostLock::isHeld(const std::filesystem::path& database) {
  const auto file = lockFileOf(database);
  if (!std::filesystem::exists(file)) return false;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

}  // namespace dbupdate
