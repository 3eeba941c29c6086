#include "build_transaction.h"

#include <utility>

#include "com/error.h"

namespace dbupdate {

BuildTransaction::BuildTransaction(std::shared_ptr<tsql::Database> db, int32_t firstVersion,
                                   int32_t lastVersion, int32_t target,
                                   std::function<void(int32_t)> recordTarget)
    : db_(std::move(db)),
      version_(firstVersion),
      lastVersion_(lastVersion),
      target_(target),
      recordTarget_(std::move(recordTarget)) {}

BuildTransaction::~BuildTransaction() { abandon(); }

void BuildTransaction::begin() { db_->beginEnclosing(); }

bool BuildTransaction::buildEnded() {
  if (version_ == target_) recordTarget_(version_);
  if (version_ >= lastVersion_) return false;  // with what the module does after it
  db_->commitEnclosing();
  ++version_;
  db_->beginEnclosing();
  return true;
}

void BuildTransaction::finish() {
  if (db_->inEnclosing()) db_->commitEnclosing();
}

void BuildTransaction::abandon() {
  try {
    db_->rollbackEnclosing();
  } catch (const com::Error&) {
    // Nothing was committed of the open build; the database ends it when the connection goes.
  }
}

}  // namespace dbupdate
