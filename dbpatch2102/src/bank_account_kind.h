#pragma once
// Whether a client's bank account is private or a business account, decided account by account
// in the order of the client's periods (by period end, then preferred, direct-debit and bank
// code). The decision depends on the client's kind (Pl_Art) and, for a sole trader, on the rows
// before: the first account of each period, and every preferred or direct-debit account, is a
// business account.
#include <cstdint>

namespace dbpatch {

// Pl_Art of a client.
inline constexpr int32_t kClientPrivatePerson = 0;
inline constexpr int32_t kClientSoleTrader = 1;
inline constexpr int32_t kClientCompany = 2;
inline constexpr int32_t kClientAssociation = 4;

struct ClientBankAccount {
  int32_t periodId = 0;      // Zt_Id
  bool preferred = false;    // Bk_VorzugKz <> 0
  bool directDebit = false;  // diLastschrift <> 0
  int32_t clientKind = 0;    // Pl_Art
};

class BankAccountKind {
 public:
  // The decision for the next account of the client: true private, false business. A kind of
  // client other than the four above keeps the decision of the account before (business for
  // the first).
  bool isPrivate(const ClientBankAccount& account);

 private:
  int32_t previousPeriod_ = 0;
  bool newPeriod_ = false;
  bool private_ = false;
};

}  // namespace dbpatch
