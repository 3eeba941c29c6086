#pragma once
// dbupdate on a database that lives on a server (its name is a connection string, see the tsql
// README): the version and the recorded builds are read through the layer, the one update host
// per database is an application lock the server holds for a session of the host, and what
// belongs to a file (its backup, a dry run on a copy, a log beside it, the file checks) does
// not apply.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "database_state.h"

namespace tsql {
class Database;
}

namespace dbupdate {

// True when `name` names a database on a server instead of a file.
bool onServer(const std::string& name);

DatabaseState readServerState(const std::string& name);
std::vector<RecordedBuild> serverBuilds(const std::string& name);

// The server's application lock of the update host, held by a session of its own for as long
// as the object lives (the server lets go of it when the session ends, a crash included).
class ServerLock {
 public:
  // Takes the lock at once or raises DatabaseLocked.
  explicit ServerLock(const std::string& name);
  ~ServerLock();
  ServerLock(const ServerLock&) = delete;
  ServerLock& operator=(const ServerLock&) = delete;

  // -1 when another session holds the lock (the server does not say which process), else 0.
  static pid_t holder(const std::string& name);

 private:
  std::shared_ptr<tsql::Database> session_;
};

}  // namespace dbupdate
