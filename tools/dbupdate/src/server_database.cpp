// The update host's reads and its lock on a database server.
#include "server_database.h"

#include "com/error.h"
#include "host_lock.h"
#include "tsql/database.h"
#include "tsql/database_file.h"

namespace dbupdate {

namespace {

// One name for every update host of every installation: the lock is the server's, per database.
constexpr const char* kLockResource = "talvex.dbupdate";

std::shared_ptr<tsql::Database> openServer(const std::string& name) {
  return tsql::Database::open(name, tsql::Database::OpenMode::Existing);
}

std::string textOf(const tsql::Value& v) {
  return v.kind == tsql::Value::Kind::Integer ? std::to_string(v.i) : v.text;
}

}  // namespace

bool onServer(const std::string& name) {
  return tsql::inspectDatabaseFile(name) == tsql::DatabaseFileKind::OnServer;
}

DatabaseState readServerState(const std::string& name) {
  auto db = openServer(name);
  DatabaseState state;
  auto version =
      db->execute("SELECT dlVersion, dcVersion FROM tSysDBVersion WHERE idDBVersion = 1");
  if (version.empty() || version.front().rows.empty())
    throw std::runtime_error(db->path() + " holds no version");
  state.version = static_cast<int32_t>(version.front().rows.front()[0].i);
  state.dottedVersion = textOf(version.front().rows.front()[1]);
  // Portable SQL: the last build is the first row in descending order.
  auto builds = db->execute("SELECT dcVersion FROM tSysDBBuilds ORDER BY idDBBuild DESC");
  if (!builds.empty()) {
    state.recordedBuilds = static_cast<int32_t>(builds.front().rows.size());
    if (!builds.front().rows.empty())
      state.lastRecordedBuild = textOf(builds.front().rows.front()[0]);
  }
  return state;
}

std::vector<RecordedBuild> serverBuilds(const std::string& name) {
  auto db = openServer(name);
  std::vector<RecordedBuild> out;
  auto rows = db->execute("SELECT dcVersion, dcTag, ddtAm FROM tSysDBBuilds ORDER BY idDBBuild");
  if (rows.empty()) return out;
  for (const auto& r : rows.front().rows)
    out.push_back(RecordedBuild{textOf(r[0]), textOf(r[1]), textOf(r[2])});
  return out;
}

ServerLock::ServerLock(const std::string& name) : session_(openServer(name)) {
  if (!session_->tryLockExclusively(kLockResource))
    throw DatabaseLocked("another dbupdate is updating " + session_->path() +
                         " now (the server holds its lock for another session); nothing was "
                         "changed");
}

ServerLock::~ServerLock() {
  try {
    session_->unlock(kLockResource);
  } catch (const com::Error&) {
    // the session ends right after, and the server lets go of the lock with it
  }
}

pid_t ServerLock::holder(const std::string& name) {
  auto db = openServer(name);
  if (!db->tryLockExclusively(kLockResource)) return -1;
  db->unlock(kLockResource);
  return 0;
}

}  // namespace dbupdate
