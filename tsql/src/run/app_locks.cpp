// Application locks between the programs that share a database: see app_locks.h.
#include "run/app_locks.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "support/ascii_case.h"
#include "support/errors.h"

namespace tsql::detail {

namespace {

// The owners' bytes lie far beyond anything SQLite locks in the same file.
constexpr int64_t kOwnerBytes = int64_t(1) << 40;

// The modes in their SQL Server spelling, weakest first, and which of them may be held by other
// owners while one is granted (SQL Server's compatibility of lock modes).
const char* const kModes[] = {"IntentShared", "Shared", "Update", "IntentExclusive", "Exclusive"};
const bool kCompatible[5][5] = {
    // held:  IS     S      U      IX     X
    {true, true, true, true, false},      // IntentShared
    {true, true, true, false, false},     // Shared
    {true, true, false, false, false},    // Update
    {true, false, false, true, false},    // IntentExclusive
    {false, false, false, false, false},  // Exclusive
};

int modeIndex(const std::string& mode) {
  for (int i = 0; i < 5; ++i)
    if (iequals(mode, kModes[i])) return i;
  return -1;
}

const char* ownerText(AppLocks::Owner owner) {
  return owner == AppLocks::Owner::Session ? "Session" : "Transaction";
}

struct Statement {
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
      throwSql(-2147467259,
               std::string("The application locks cannot be read: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(st); }
  Statement& text(int i, const std::string& v) {
    sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& integer(int i, int64_t v) {
    sqlite3_bind_int64(st, i, v);
    return *this;
  }
  bool row() {
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
      throwSql(-2147467259, std::string("The application locks cannot be written: ") +
                                sqlite3_errmsg(sqlite3_db_handle(st)));
    return false;
  }
  sqlite3_stmt* st = nullptr;
};

// The side file's write lock for the span of one look at the locks.
struct WriteLock {
  explicit WriteLock(AppLocks& locks, sqlite3* db) : db(db) {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      throwSql(1222, "Lock request time out period exceeded.");
    (void)locks;
  }
  ~WriteLock() {
    if (!sqlite3_get_autocommit(db))
      sqlite3_exec(db, open ? "ROLLBACK" : "COMMIT", nullptr, nullptr, nullptr);
  }
  void commit() {
    open = false;
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3* db;
  bool open = true;
};

}  // namespace

AppLocks::AppLocks(const std::string& databasePath) {
  bool inMemory = databasePath.empty() || databasePath == ":memory:" ||
                  databasePath.rfind("file::memory:", 0) == 0;
  std::string path = inMemory ? std::string(":memory:") : databasePath + "-applock";
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throwSql(-2147467259, "The application locks of the database cannot be opened: " + message);
  }
  sqlite3_busy_timeout(db_, 10000);
  exec(
      "CREATE TABLE IF NOT EXISTS applock (resource TEXT NOT NULL, mode INTEGER NOT NULL, owner "
      "INTEGER NOT "
      "NULL, scope TEXT NOT NULL, grants INTEGER NOT NULL, PRIMARY KEY (resource, owner, scope, "
      "mode))");
  std::random_device random;
  std::mt19937_64 bits((uint64_t(random()) << 32) ^ random() ^ uint64_t(getpid()));
  owner_ = int64_t(bits() % uint64_t(kOwnerBytes)) + 1;
  if (inMemory) return;
  fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  struct flock mine {};
  mine.l_type = F_WRLCK;
  mine.l_whence = SEEK_SET;
  mine.l_start = kOwnerBytes + owner_;
  mine.l_len = 1;
  if (fd_ < 0 || fcntl(fd_, F_OFD_SETLK, &mine) != 0) {
    if (fd_ >= 0) ::close(fd_);
    sqlite3_close(db_);
    throwSql(-2147467259, "The application locks of the database cannot be held: " + path);
  }
}

AppLocks::~AppLocks() {
  try {
    Statement(db_, "DELETE FROM applock WHERE owner = ?1").integer(1, owner_).row();
  } catch (...) {
    // the byte of this owner goes with the file below: the next program removes the rows
  }
  sqlite3_close(db_);
  if (fd_ >= 0) ::close(fd_);
}

bool AppLocks::knownMode(const std::string& mode) { return modeIndex(mode) >= 0; }

void AppLocks::exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "";
    sqlite3_free(error);
    throwSql(-2147467259, "The application locks cannot be written: " + message);
  }
}

bool AppLocks::ownerAlive(int64_t owner) const {
  if (fd_ < 0) return true;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = kOwnerBytes + owner;
  probe.l_len = 1;
  if (fcntl(fd_, F_OFD_GETLK, &probe) != 0) return true;
  return probe.l_type != F_UNLCK;
}

void AppLocks::removeDeadOwners() {
  std::vector<int64_t> owners;
  Statement others(db_, "SELECT DISTINCT owner FROM applock WHERE owner <> ?1");
  others.integer(1, owner_);
  while (others.row()) owners.push_back(sqlite3_column_int64(others.st, 0));
  for (int64_t owner : owners)
    if (!ownerAlive(owner))
      Statement(db_, "DELETE FROM applock WHERE owner = ?1").integer(1, owner).row();
}

bool AppLocks::grantable(const std::string& resource, const std::string& mode) {
  int wanted = modeIndex(mode);
  Statement held(db_, "SELECT mode FROM applock WHERE resource = ?1 AND owner <> ?2");
  held.text(1, resource).integer(2, owner_);
  while (held.row())
    if (!kCompatible[wanted][sqlite3_column_int(held.st, 0)]) return false;
  return true;
}

int AppLocks::acquire(const std::string& resource, const std::string& mode, Owner owner,
                      int64_t timeoutMs) {
  auto start = std::chrono::steady_clock::now();
  bool waited = false;
  while (true) {
    {
      WriteLock lock(*this, db_);
      removeDeadOwners();
      if (grantable(resource, mode)) {
        Statement(
            db_,
            "INSERT INTO applock (resource, mode, owner, scope, grants) VALUES (?1, ?2, ?3, ?4, 1) "
            "ON CONFLICT (resource, owner, scope, mode) DO UPDATE SET grants = grants + 1")
            .text(1, resource)
            .integer(2, modeIndex(mode))
            .integer(3, owner_)
            .text(4, ownerText(owner))
            .row();
        lock.commit();
        return waited ? 1 : 0;
      }
    }
    auto waitedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    if (timeoutMs >= 0 && waitedMs >= timeoutMs) return -1;
    waited = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool AppLocks::release(const std::string& resource, Owner owner) {
  WriteLock lock(*this, db_);
  // the strongest grant goes first
  Statement held(
      db_,
      "SELECT mode, grants FROM applock WHERE resource = ?1 AND owner = ?2 AND scope = ?3 ORDER BY "
      "mode DESC LIMIT 1");
  held.text(1, resource).integer(2, owner_).text(3, ownerText(owner));
  if (!held.row()) return false;
  int mode = sqlite3_column_int(held.st, 0);
  bool last = sqlite3_column_int64(held.st, 1) <= 1;
  Statement(
      db_,
      last ? "DELETE FROM applock WHERE resource = ?1 AND owner = ?2 AND scope = ?3 AND mode = ?4"
           : "UPDATE applock SET grants = grants - 1 WHERE resource = ?1 AND owner = ?2 AND scope "
             "= ?3 "
             "AND mode = ?4")
      .text(1, resource)
      .integer(2, owner_)
      .text(3, ownerText(owner))
      .integer(4, mode)
      .row();
  lock.commit();
  return true;
}

std::string AppLocks::mode(const std::string& resource, Owner owner) {
  Statement held(db_,
                 "SELECT max(mode) FROM applock WHERE resource = ?1 AND owner = ?2 AND scope = ?3");
  held.text(1, resource).integer(2, owner_).text(3, ownerText(owner));
  if (!held.row() || sqlite3_column_type(held.st, 0) == SQLITE_NULL) return "NoLock";
  return kModes[sqlite3_column_int(held.st, 0)];
}

bool AppLocks::test(const std::string& resource, const std::string& mode) {
  WriteLock lock(*this, db_);
  removeDeadOwners();
  bool free = grantable(resource, mode);
  lock.commit();
  return free;
}

void AppLocks::endTransaction() {
  Statement(db_, "DELETE FROM applock WHERE owner = ?1 AND scope = 'Transaction'")
      .integer(1, owner_)
      .row();
}

}  // namespace tsql::detail
