// The per-client decision between private and business bank accounts, account by account in the
// order of the client's periods.
#include "bank_account_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dbpatch {
namespace {

struct Case {
  const char* name;
  int32_t clientKind;
  // Per account in query order: period, preferred, direct debit.
  std::vector<std::tuple<int32_t, bool, bool>> accounts;
  std::string expected;  // per account: P private, B business
};

TEST(BankAccountKind, DecisionPerClientKindAndAccount) {
  const Case cases[] = {
      {"private person, two periods",
       kClientPrivatePerson,
       {{1, false, false}, {1, true, false}, {2, false, true}},
       "PPP"},
      {"association", kClientAssociation, {{1, true, true}, {2, false, false}}, "PP"},
      {"company", kClientCompany, {{1, false, false}, {1, false, false}, {2, false, false}}, "BBB"},
      {"sole trader: the first account of each period",
       kClientSoleTrader,
       {{1, false, false},
        {1, false, false},
        {1, false, false},
        {2, false, false},
        {2, false, false}},
       "BPPBP"},
      {"sole trader: preferred and direct-debit accounts",
       kClientSoleTrader,
       {{1, true, false},
        {1, false, true},
        {1, false, false},
        {2, false, false},
        {2, false, false},
        {2, true, true}},
       "BBPBPB"},
      {"sole trader: one account per period",
       kClientSoleTrader,
       {{1, false, false}, {2, false, false}, {3, false, false}},
       "BBB"},
      {"another kind keeps the decision before: business from the start",
       3,
       {{1, false, false}, {1, true, false}, {2, false, false}},
       "BBB"},
  };
  for (const Case& c : cases) {
    BankAccountKind kind;
    std::string got;
    for (const auto& [period, preferred, directDebit] : c.accounts)
      got += kind.isPrivate(ClientBankAccount{period, preferred, directDebit, c.clientKind}) ? 'P'
                                                                                             : 'B';
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace dbpatch
