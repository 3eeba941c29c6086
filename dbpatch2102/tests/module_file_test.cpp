#include "module_file.h"

#include <gtest/gtest.h>

namespace dbpatch {
namespace {

TEST(ModuleFile, ReleaseComesFromCharactersEightToEleven) {
  struct Case {
    const char* name;
    int32_t major, minor;
  } cases[] = {
      {"dbpatch2102", 21, 2}, {"dbpatch0905", 9, 5}, {"dbpatch2102_tests", 21, 2},
      {"dbpatchXX03", 0, 3},  {"dbpatch", 0, 0},     {"dbpatch21", 21, 0},
  };
  for (const Case& c : cases) {
    const Release r = releaseOf(c.name);
    EXPECT_EQ(r.major, c.major) << c.name;
    EXPECT_EQ(r.minor, c.minor) << c.name;
  }
}

TEST(ModuleFile, BaseNameIsThatOfTheFileTheCodeRunsIn) {
  EXPECT_EQ(moduleFileBaseName(), "dbpatch2102_tests");
}

}  // namespace
}  // namespace dbpatch
