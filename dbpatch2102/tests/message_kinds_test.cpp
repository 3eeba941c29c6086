// Whether the message kinds of a template hold kind 26, and what counts as a kind number.
#include "message_kinds.h"

#include <gtest/gtest.h>

namespace dbpatch {
namespace {

TEST(MessageKinds, AnElementMatchesOnlyAsAWholeNumber) {
  const std::pair<const char*, bool> cases[] = {
      {"12,26", true},    {"26", true},
      {"12,30", false},   {"", false},
      {"12, 26 ", true},  {"026", true},
      {"12,Fax", false},  {"Fax,26", true},
      {"26a,12", false},  {"2.6e1", false},
      {"12,,30", false},  {"-26", false},
      {"260,126", false}, {"99999999999999999999999,26", true},
      {"Fax, 26,", true},
  };
  for (const auto& [list, expected] : cases) EXPECT_EQ(listHasKind(list, 26), expected) << list;
}

}  // namespace
}  // namespace dbpatch
