// The files around a database: backup and restore through SQLite's online backup, the dry run's
// copy with its clean-up on signals, and where the update log goes by default.
#include "database_files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>

#include "com/error.h"
#include "database_state.h"
#include "tsql/database_file.h"

namespace dbupdate {

namespace fs = std::filesystem;

namespace {

// Copies every page of `from` into `to` in one transaction of `to` (see DatabaseFileReader);
// `what` says what was being done when it fails.
void copyPages(const fs::path& from, const fs::path& to, const std::string& what,
               tsql::DatabaseFileReader::CopyJournal journal =
                   tsql::DatabaseFileReader::CopyJournal::AsSource) {
  try {
    tsql::DatabaseFileReader(from.string()).copyInto(to.string(), journal);
  } catch (const com::Error& e) {
    throw std::runtime_error(what + ": " + e.description());
  }
}

void syncPath(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void removeQuietly(const fs::path& file) {
  std::error_code ignored;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"})
    fs::remove(file.string() + suffix, ignored);
}

}  // namespace

fs::path backupPathFor(const fs::path& database, std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  const fs::path folder = database.parent_path();
  const std::string stem = database.stem().string();
  const std::string ext = database.extension().string();
  fs::path candidate = folder / fmt::format("{}.backup-{}{}", stem, stamp, ext);
  for (int n = 2; fs::exists(candidate) || fs::exists(partialPathOf(candidate)); ++n)
    candidate = folder / fmt::format("{}.backup-{}-{}{}", stem, stamp, n, ext);
  return candidate;
}

fs::path partialPathOf(const fs::path& backup) { return fs::path(backup.string() + ".partial"); }

void backupDatabase(const fs::path& database, const fs::path& destination) {
  const fs::path partial = partialPathOf(destination);
  removeQuietly(partial);
  try {
    // a file of its own, without a journal beside it
    copyPages(database, partial, "cannot back up " + database.string() + " to " + partial.string(),
              tsql::DatabaseFileReader::CopyJournal::Own);
    if (std::string damage = damageOf(partial); !damage.empty())
      throw std::runtime_error("the backup " + partial.string() + " does not read back: " + damage);
    syncPath(partial);
    fs::rename(partial, destination);
    syncPath(destination.parent_path());
  } catch (const fs::filesystem_error& e) {
    removeQuietly(partial);
    throw std::runtime_error("cannot back up " + database.string() + ": " + e.code().message());
  } catch (...) {
    removeQuietly(partial);
    throw;
  }
}

void removeUnfinishedBackups(const fs::path& database) {
  const std::string prefix = database.stem().string() + ".backup-";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(database.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    for (const char* end : {".partial", ".partial-journal"})
      if (name.size() > std::strlen(end) && name.ends_with(end)) fs::remove(entry.path(), ec);
  }
}

void restoreDatabase(const fs::path& backup, const fs::path& database) {
  copyPages(backup, database, "cannot restore " + database.string() + " from " + backup.string());
}

// ------------------------------------------------------------------------------------------------

namespace {

// The folder of the dry run's copy, for the signal handler: removed when the process is ended
// by a signal that can be caught.
char gCopyFolder[4096];
char gCopyFile[4096];
std::atomic<bool> gCopyArmed{false};
struct sigaction gPrevious[32];
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

void removeCopyAndDie(int sig) {
  if (gCopyArmed.exchange(false)) {
    // unlink and rmdir are async-signal-safe; the copy's files are known by name
    const char* suffixes[] = {"", "-wal", "-shm", "-journal"};
    char path[4200];
    for (const char* s : suffixes) {
      std::size_t n = std::strlen(gCopyFile);
      std::memcpy(path, gCopyFile, n);
      std::size_t m = std::strlen(s);
      std::memcpy(path + n, s, m + 1);
      ::unlink(path);
    }
    ::rmdir(gCopyFolder);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

DryRunCopy::DryRunCopy(const fs::path& database) {
  std::string pattern = (fs::temp_directory_path() / "dbupdate-dry-run-XXXXXX").string();
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error(std::string("cannot create a temporary folder for the dry run: ") +
                             std::strerror(errno));
  folder_ = pattern;
  copy_ = folder_ / database.filename();
  if (folder_.string().size() < sizeof gCopyFolder - 1 &&
      copy_.string().size() < sizeof gCopyFile - 1) {
    std::strcpy(gCopyFolder, folder_.c_str());
    std::strcpy(gCopyFile, copy_.c_str());
    gCopyArmed = true;
    struct sigaction action {};
    action.sa_handler = removeCopyAndDie;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) ::sigaction(sig, &action, &gPrevious[sig]);
  }
  if (!fs::exists(database)) return;  // the run makes the database in the folder
  try {
    // through SQLite, so that the copy is consistent even while another program writes, and
    // writable whatever the original's permissions
    copyPages(database, copy_, "cannot copy " + database.string() + " for the dry run");
  } catch (...) {
    release();
    throw;
  }
}

DryRunCopy::~DryRunCopy() { release(); }

void DryRunCopy::release() {
  if (gCopyArmed.exchange(false))
    for (int sig : kSignals) ::sigaction(sig, &gPrevious[sig], nullptr);
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

fs::path defaultLogPathFor(const fs::path& database) {
  return database.parent_path() / (database.stem().string() + ".update.log");
}

}  // namespace dbupdate
