#include "ansi_text.h"

#include <gtest/gtest.h>

#include "com/error.h"
#include "resources.h"

namespace dbpatch {
namespace {

TEST(AnsiText, TurnsWindows1252BytesIntoUtf8) {
  struct Case {
    std::string bytes, utf8;
  } cases[] = {
      {"SELECT 1\r\nGO\r\n", "SELECT 1\r\nGO\r\n"},  // ASCII and line ends unchanged
      {"Gr\xFC\xDF"
       "e",
       "Gr\xC3\xBC\xC3\x9F"
       "e"},                             // Latin-1 range
      {"\x80", "\xE2\x82\xAC"},          // euro sign of the 0x80 block
      {"\x9F\x8A", "\xC5\xB8\xC5\xA0"},  // Y with diaeresis, S with caron
      {"a\xA0"
       "b",
       "a\xC2\xA0"
       "b"},                             // non-breaking space
      {"\x81\x9D", "\xC2\x81\xC2\x9D"},  // unassigned bytes keep their number
  };
  for (const Case& c : cases) EXPECT_EQ(windows1252ToUtf8(c.bytes), c.utf8) << c.bytes;
}

TEST(Resources, FindsEmbeddedScriptsByNameAndTypeWithoutRegardToCase) {
  EXPECT_FALSE(loadResData("dbu210201", "custom").empty());
  EXPECT_EQ(loadResData("DBU210222", "CUSTOM"), "UPDATE dbo.tTest SET dlNr = dlNr\r\nGO\r\n");
}

TEST(Resources, MissingResourceRaises326) {
  try {
    loadResData("DBU210208", "CUSTOM");
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 326);
    EXPECT_NE(e.description().find("DBU210208"), std::string::npos);
  }
  EXPECT_THROW(loadResData("DBU210201", "RCDATA"), com::Error);
}

}  // namespace
}  // namespace dbpatch
