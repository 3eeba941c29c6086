// The update of release 21.2 on a database the platform creates, run as the update host runs it:
// the module constructed with a status object and the host's database object, every build from
// the database's version to the module's last one, the last build recorded by the host.
#include "installation.h"

#include <utility>

#include "com/registry.h"
#include "schema/schema.h"
#include "session/session.h"
#include "state.h"
#include "updatehost/idbupdate.h"
#include "updatehost/updatepublics.h"

namespace session {

namespace {

constexpr const char* kBuildTag = "2x3";
constexpr int32_t kReleaseBaseVersion = 210200;  // one below the first build of release 21.2

// Nobody watches a database being made: progress, lines and log entries are dropped. Failures
// do not travel this way; they are raised.
class SilentStatus final : public updatehost::UpdateStatus {
 public:
  void gSetStatusbar(int32_t, const com::Variant&) override {}
};

// The database under construction is the process's database while the update runs, and no
// longer afterwards, however the update ends.
class InstallingScope {
 public:
  explicit InstallingScope(std::shared_ptr<tsql::Database> db) {
    std::lock_guard lock(state().mutex);
    previous_ = std::exchange(state().installing, std::move(db));
  }
  ~InstallingScope() {
    std::lock_guard lock(state().mutex);
    state().installing = std::move(previous_);
  }
  InstallingScope(const InstallingScope&) = delete;
  InstallingScope& operator=(const InstallingScope&) = delete;

 private:
  std::shared_ptr<tsql::Database> previous_;
};

int32_t databaseVersion(tsql::Database& db) {
  auto results = db.execute("SELECT dlVersion FROM dbo.tSysDBVersion WHERE idDBVersion = 1");
  if (results.empty() || results.front().rows.empty())
    com::raise(com::err::InvalidCall, "session", "Die Datenbank hat keine Versionsangabe.");
  return static_cast<int32_t>(results.front().rows.front().front().i);
}

// 210222 -> "21.02.22", as the update host writes a version.
std::string dottedVersion(int32_t version) {
  const int32_t build = version % 100, minor = version / 100 % 100, major = version / 10000;
  return std::to_string(major) + "." + (minor < 10 ? "0" : "") + std::to_string(minor) + "." +
         std::to_string(build);
}

void runReleaseUpdate() {
  auto dbu = com::createAs<updatehost::DBUDatabase>(updatehost::kDBUDatabaseProgId);
  auto update = com::createAs<updatehost::IDBUpdate>(kReleaseUpdateProgId);
  update->gConstructor(std::make_shared<SilentStatus>(), dbu);
  struct Destructor {
    updatehost::IDBUpdate& update;
    ~Destructor() {
      try {
        update.gDestructor();
      } catch (const com::Error&) {
        // Releasing the module's objects cannot fail the database it made.
      }
    }
  } destructor{*update};

  const int32_t source = databaseVersion(*database());
  const int32_t target = kReleaseBaseVersion + update->plTasks(0);
  if (source >= target || update->plTasks(source) == 0) return;
  update->gDBU(source, target);
  // The driver leaves the version of the last build to the host.
  auto publics = com::createAs<updatehost::UpdatePublics>(updatehost::kUpdatePublicsProgId);
  publics->gSetDatabase(dbu);
  publics->gSetDBVersion(target, dottedVersion(target));
  if (installationType() != 1) dbu->gRecordBuild(dottedVersion(target), kBuildTag);
}

}  // namespace

void installRelease(const std::shared_ptr<tsql::Database>& db, bool withDemoData) {
  {
    InstallingScope scope(db);
    runReleaseUpdate();
  }
  if (withDemoData) schema::addDemoDataAfterUpdate(*db);
}

}  // namespace session
