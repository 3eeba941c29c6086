#pragma once
// Application locks (sp_getapplock, sp_releaseapplock, APPLOCK_MODE, APPLOCK_TEST) held between
// every program that opens the same database file. The locks granted are rows of a small SQLite
// file beside the database ("<database>-applock"), changed under its write lock; each owner
// (one Database) holds an open-file-description lock on a byte of that file of its own for as
// long as it lives, so that the rows of a program that ended, however it ended, are recognised
// and removed by the next program that meets them. A database in memory has its locks to itself.
#include <cstdint>
#include <string>

struct sqlite3;

namespace tsql::detail {

class AppLocks {
 public:
  enum class Owner { Transaction, Session };

  explicit AppLocks(const std::string& databasePath);
  ~AppLocks();  // every lock of this owner goes
  AppLocks(const AppLocks&) = delete;
  AppLocks& operator=(const AppLocks&) = delete;

  // SQL Server's lock modes, as written in T-SQL (any case); false for another text
  static bool knownMode(const std::string& mode);
  // 0 granted at once, 1 granted after waiting for another owner, -1 not granted within
  // `timeoutMs` (-1 waits as long as it takes, 0 does not wait)
  int acquire(const std::string& resource, const std::string& mode, Owner owner, int64_t timeoutMs);
  // one grant of `resource` less; false when this owner holds none
  bool release(const std::string& resource, Owner owner);
  // the strongest mode this owner holds on `resource`, "NoLock" for none
  std::string mode(const std::string& resource, Owner owner);
  // whether `mode` could be granted now
  bool test(const std::string& resource, const std::string& mode);
  // the transaction ended: its locks go
  void endTransaction();

 private:
  bool grantable(const std::string& resource, const std::string& mode);
  void removeDeadOwners();
  bool ownerAlive(int64_t owner) const;
  void exec(const char* sql);

  sqlite3* db_ = nullptr;
  int fd_ = -1;        // the file whose bytes tell which owners live (-1 in memory)
  int64_t owner_ = 0;  // this owner's byte
};

}  // namespace tsql::detail
