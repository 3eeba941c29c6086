#pragma once
// Every build of a run in one transaction of the database: its steps and scripts, the version
// and the record of the build commit together when the build's end reaches the host, or nothing
// of the build stays. A kill or a failure at any statement leaves the database at the end of the
// previous build, and the next run goes on from there. The scripts' own transactions are
// savepoints inside it (tsql::Database::beginEnclosing).
//
// The driver leaves the record of the target build to the host: it is written in the target
// build's transaction, before that commits. What a module does after its last build (its closing
// stamp) belongs to the last build: that transaction commits when the module returns.
#include <cstdint>
#include <functional>
#include <memory>

#include "tsql/database.h"

namespace dbupdate {

class BuildTransaction {
 public:
  // `firstVersion`: the version of the first build the module will run; `recordTarget` records
  // the target build (version, record of the build) when the build of that version ends.
  BuildTransaction(std::shared_ptr<tsql::Database> db, int32_t firstVersion, int32_t lastVersion,
                   int32_t target, std::function<void(int32_t)> recordTarget);
  // Rolls back what is still open: a run that did not reach finish() keeps nothing of it.
  ~BuildTransaction();
  BuildTransaction(const BuildTransaction&) = delete;
  BuildTransaction& operator=(const BuildTransaction&) = delete;

  void begin();
  // The end of a build reached the host (its "Datenbankupdate" log entry): the build commits,
  // and the next transaction begins; true. The module's last build commits with finish():
  // false. Raises when the commit fails; then nothing of the build stays.
  bool buildEnded();
  // The module returned: what it did after its last build commits.
  void finish();
  // A failure: the open build is rolled back.
  void abandon();

  // The version of the build running now (or the next one to run).
  int32_t currentVersion() const { return version_; }

 private:
  std::shared_ptr<tsql::Database> db_;
  int32_t version_;
  int32_t lastVersion_;
  int32_t target_;
  std::function<void(int32_t)> recordTarget_;
};

}  // namespace dbupdate
