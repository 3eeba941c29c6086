#include "script_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace dbpatch {
namespace {

struct Split {
  std::vector<std::string> statements;
  std::optional<std::string> message;
};

Split split(std::string_view script) {
  Split out;
  out.message =
      splitScript(script, [&](std::string&& s) { out.statements.push_back(std::move(s)); });
  return out;
}

struct SplitCase {
  const char* what;
  std::string script;
  std::vector<std::string> statements;
};

TEST(ScriptSplit, CasesOfBatchesCommentsAndGoLines) {
  const SplitCase cases[] = {
      {"no GO: everything up to the last line", "SELECT 1\r\nFROM t", {"SELECT 1\r\nFROM t"}},
      {"no GO, final line end", "SELECT 1\r\nFROM t\r\n", {"SELECT 1\r\nFROM t\r\n"}},
      {"empty script", "", {}},
      {"empty lines are not taken", "A\r\n\r\nB\r\nGO", {"A\r\nB\r\n"}},
      {"GO inside a block comment", "A\r\n/* x\r\nGO\r\n*/\r\nB\r\nGO", {"A\r\nB\r\n"}},
      {"two GO lines give no empty statement", "A\r\nGO\r\nGO\r\nB", {"A\r\n", "B"}},
      {"only comments after the last GO", "A\r\nGO\r\n-- end\r\n  -- more\r\n", {"A\r\n"}},
      {"block comment after the last GO", "A\r\nGO\r\n/* end\r\nof it */", {"A\r\n"}},
      {"one-line block comment stays", "A /* x */ B\r\nGO", {"A /* x */ B\r\n"}},
      {"line comment behind code stays", "A -- note\r\nGO", {"A -- note\r\n"}},
      {"code before an opening comment is dropped", "A /* start\r\nx */ B\r\nC\r\nGO", {"C\r\n"}},
      {"dashes before the comment start",
       "A -- /* no comment\r\nB\r\nGO",
       {"A -- /* no comment\r\nB\r\n"}},
      {"lower-case and indented GO", "A\r\n  go\r\nB\r\n\tGo\r\nC", {"A\r\n", "B\r\n", "C"}},
      {"GO with a comment or a semicolon",
       "A\r\nGO -- x\r\nB\r\nGO;\r\nC",
       {"A\r\n", "B\r\n", "C"}},
      {"GOTO and GO_ do not separate", "GOTO Ende\r\nGO_X\r\nGO", {"GOTO Ende\r\nGO_X\r\n"}},
      {"GO followed by a digit separates", "A\r\nGO2\r\nB", {"A\r\n", "B"}},
      {"tabs and non-breaking spaces become blanks",
       "\tSELECT\xC2\xA0"
       "1\r\nGO",
       {" SELECT 1\r\n"}},
      {"a tabbed comment line is a comment", "\t-- x\r\nA\r\nGO", {"A\r\n"}},
      {"a blank line is taken", "A\r\n \r\nGO", {"A\r\n \r\n"}},
      {"the last line as GO", "A\r\nGO", {"A\r\n"}},
  };
  for (const SplitCase& c : cases) {
    const Split s = split(c.script);
    EXPECT_EQ(s.statements, c.statements) << c.what;
    EXPECT_FALSE(s.message) << c.what;
  }
}

TEST(ScriptSplit, DboCheckInItsThreeForms) {
  struct Case {
    const char* line;
    bool passes;
  } cases[] = {
      {"CREATE PROCEDURE p AS SELECT 1", false},  // first column, no schema
      {"create view v AS SELECT 1", false},       // compared upper-cased
      {"CREATE FUNCTION f()", false},
      {"CREATE TRIGGER t ON x", false},
      {"  CREATE PROCEDURE p AS SELECT 1", true},    // indented: second word is empty
      {"CREATE  PROCEDURE p", true},                 // two blanks: second word is empty
      {"CREATE PROCEDURE dbo.p AS SELECT 1", true},  // names the schema
      {"CREATE PROCEDURE [Dbo].p", true},
      {"CREATE TABLE t (a INT)", true},
      {"CREATEPROCEDURE p", true},
  };
  for (const auto& c : cases) EXPECT_EQ(!dboCheckMessage(c.line), c.passes) << c.line;
  EXPECT_EQ(dboCheckMessage("CREATE VIEW v"),
            "In der Zeile \r\nCREATE VIEW v\r\nfehlt die DBO-Angabe!\r\n");
}

TEST(ScriptSplit, FailedDboCheckEndsTheSplitWithoutTheStatementBeingBuilt) {
  const Split s =
      split("A\r\nGO\r\nB\r\n\tCREATE PROCEDURE dbo.q\r\nCREATE PROCEDURE p\r\nGO\r\nC");
  EXPECT_EQ(s.statements, std::vector<std::string>{"A\r\n"});
  EXPECT_EQ(s.message, "In der Zeile \r\nCREATE PROCEDURE p\r\nfehlt die DBO-Angabe!\r\n");
}

// Tabs and non-breaking spaces are blanks by the time a line is checked: between CREATE and the
// object kind they separate the words, in front of CREATE they indent it.
TEST(ScriptSplit, DboCheckSeesTabsAndNonBreakingSpacesAsBlanks) {
  struct Case {
    const char* script;
    const char* failingLine;  // nullptr: the script passes
  } cases[] = {
      {"CREATE\tPROCEDURE p\r\nGO", "CREATE PROCEDURE p"},
      {"CREATE\xC2\xA0VIEW v\r\nGO", "CREATE VIEW v"},
      {"\tCREATE PROCEDURE p\r\nGO", nullptr},
      {"\xC2\xA0"
       "CREATE FUNCTION f()\r\nGO",
       nullptr},
  };
  for (const Case& c : cases) {
    const Split s = split(c.script);
    if (c.failingLine) {
      EXPECT_EQ(s.message,
                "In der Zeile \r\n" + std::string(c.failingLine) + "\r\nfehlt die DBO-Angabe!\r\n")
          << c.script;
      EXPECT_TRUE(s.statements.empty()) << c.script;
    } else {
      EXPECT_FALSE(s.message) << c.script;
      EXPECT_EQ(s.statements.size(), 1u) << c.script;
    }
  }
}

TEST(ScriptSplit, NoDboCheckInsideABlockComment) {
  const Split s = split("/*\r\nCREATE PROCEDURE p\r\n*/\r\nA\r\nGO");
  EXPECT_EQ(s.statements, std::vector<std::string>{"A\r\n"});
  EXPECT_FALSE(s.message);
}

TEST(ScriptLines, GoLineRules) {
  for (const char* go : {"GO", "go", "  Go  ", "GO;", "GO -- end", "GO\t"})
    EXPECT_TRUE(isGoLine(blanksForTabs(go))) << go;
  for (const char* no : {"GOTO x", "GO_1", "GOx", "G O", "", "-- GO", "SELECT 1 GO"})
    EXPECT_FALSE(isGoLine(no)) << no;
}

TEST(ScriptLines, CommentStartAndEnd) {
  EXPECT_TRUE(isCommentStart("/* open"));
  EXPECT_TRUE(isCommentStart("code /* open"));
  EXPECT_FALSE(isCommentStart("/* closed */"));
  EXPECT_FALSE(isCommentStart("/*/"));
  EXPECT_FALSE(isCommentStart("-- /* in a line comment"));
  EXPECT_TRUE(isCommentStart("*/ x /* opens again"));  // only a close behind the open counts
  EXPECT_TRUE(isCommentEnd("end */ code"));
  EXPECT_FALSE(isCommentEnd("no end"));
}

}  // namespace
}  // namespace dbpatch
