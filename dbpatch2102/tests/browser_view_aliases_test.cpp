#include "browser_view_aliases.h"

#include <gtest/gtest.h>

namespace dbpatch {
namespace {

constexpr const char* kOld =
    "<Fld><FldName>zuständiger Mitarbeiter</FldName><FldAlias>zuständiger "
    "Mitarbeiter</FldAlias><Cap>zuständiger Mitarbeiter</Cap></Fld>";
constexpr const char* kNew =
    "<Fld><FldName>zuständiger Mitarbeiter</FldName><FldAlias>hauptzust. "
    "Mitarbeiter</FldAlias><Cap>hauptzust. Mitarbeiter</Cap></Fld>";
constexpr const char* kOldNr =
    "<Fld><FldName>Nr. zust. Mitarbeiter</FldName><FldAlias>Nr. zust. "
    "Mitarbeiter</FldAlias><Cap>Nr. zust. Mitarbeiter</Cap></Fld>";
constexpr const char* kNewNr =
    "<Fld><FldName>Nr. zust. Mitarbeiter</FldName><FldAlias>hauptzust. "
    "Mit-Nr.</FldAlias><Cap>hauptzust. Mit-Nr.</Cap></Fld>";

TEST(BrowserViewAliases, RenamedOnlyWhereFieldAndOldAliasAreBothThere) {
  const std::string both = std::string(kOld) + kOldNr;
  struct Case {
    std::string configuration;
    std::optional<std::string> expected;
  } cases[] = {
      {kOld, kNew},
      {kOldNr, kNewNr},
      {both, std::string(kNew) + kNewNr},
      // An alias of the user's own: the field stays as it is.
      {"<FldName>zuständiger Mitarbeiter</FldName><FldAlias>Betreuer</FldAlias>"
       "<Cap>zuständiger Mitarbeiter</Cap>",
       std::nullopt},
      // The alias without its field (another field named so by the user).
      {"<FldName>Sachbearbeiter</FldName><FldAlias>zuständiger Mitarbeiter</FldAlias>",
       std::nullopt},
      // Other letter case, German letters included; the replacements are written as the release
      // writes them, everything else stays as it was.
      {"<FLDNAME>ZUSTÄNDIGER MITARBEITER</FLDNAME><fldalias>Zuständiger Mitarbeiter</fldalias>"
       "<CAP>ZUSTÄNDIGER mitarbeiter</CAP>",
       "<FLDNAME>ZUSTÄNDIGER MITARBEITER</FLDNAME><FldAlias>hauptzust. Mitarbeiter</FldAlias>"
       "<Cap>hauptzust. Mitarbeiter</Cap>"},
      // Every occurrence of the alias and the caption, also in a second field entry.
      {std::string(kOld) + "<Cap>zuständiger Mitarbeiter</Cap>",
       std::string(kNew) + "<Cap>hauptzust. Mitarbeiter</Cap>"},
      // Apostrophes are text like any other here.
      {std::string("<Note>Mandant's</Note>") + kOldNr,
       std::string("<Note>Mandant's</Note>") + kNewNr},
      // Renamed already: nothing to do a second time.
      {kNew, std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(renamedResponsibilityAliases(c.configuration), c.expected) << c.configuration;
}

}  // namespace
}  // namespace dbpatch
