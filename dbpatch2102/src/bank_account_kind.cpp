#include "bank_account_kind.h"

namespace dbpatch {

bool BankAccountKind::isPrivate(const ClientBankAccount& account) {
  // A new period stays "new" until a sole trader's account has taken it.
  newPeriod_ = newPeriod_ || account.periodId != previousPeriod_;
  switch (account.clientKind) {
    case kClientPrivatePerson:
    case kClientAssociation:
      private_ = true;
      break;
    case kClientSoleTrader:
      private_ = !(newPeriod_ || account.preferred || account.directDebit);
      newPeriod_ = false;
      break;
    case kClientCompany:
      private_ = false;
      break;
    default:
      break;
  }
  previousPeriod_ = account.periodId;
  return private_;
}

}  // namespace dbpatch
