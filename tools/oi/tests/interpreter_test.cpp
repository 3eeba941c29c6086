#include "interpreter.h"

#include <gtest/gtest.h>

#include "com/convert.h"
#include "probe.h"
#include "run_script.h"
#include "testserver.h"
#include "tsql/database.h"

namespace oi::test {
namespace {

using Outcome = Interpreter::Outcome;

class InterpreterTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { Probe::registerClass(); }
};

TEST_F(InterpreterTest, PrintsLiteralsByThePrintingRules) {
  ScriptRun r = runScript(
      "Print 12, -3, 7.5, \"say \"\"hi\"\"\", True, False, Empty, Null, #2021-07-01#\n"
      "Print\n"
      "Print 70000, -x, 1e3\n");
  EXPECT_EQ(r.out, "12\t-3\t7,5\tsay \"hi\"\tTrue\tFalse\t\tNull\t01.07.2021\n\n70000\t0\t1000\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.outcome, Outcome::Succeeded);
}

TEST_F(InterpreterTest, PrintsArraysInBracketsAndTheirBounds) {
  ScriptRun r = runScript(
      "Set p = CreateObject(\"oitest.Probe\")\n"
      "k = p.pvGetKeys\n"
      "Print k, UBound(k), LBound(k), k(1), Join(k, \"|\"), Join(k)\n"
      "Print p.pvMatrix, UBound(p.pvMatrix, 2), LBound(p.pvMatrix, 2)\n"
      "Print p.pvNone, TypeName(k), TypeName(p.pvNone)\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "[ID, Name]\t1\t0\tName\tID|Name\tID Name\n"
            "[[1, a], [2, True]]\t2\t1\n"
            "[]\tVariant()\tVariant()\n");
}

TEST_F(InterpreterTest, PassesPlainVariablesByReference) {
  ScriptRun r = runScript(
      "Set p = CreateObject(\"oitest.Probe\")\n"
      "f = \"#Nr# > 10 AND #Nr# < 20\"\n"
      "p.gSetFilter f\n"
      "Print f\n"
      "' a literal, or a variable in brackets of its own, is passed by value\n"
      "p.gSetFilter \"#Nr#\"\n"
      "g = \"#Nr#\"\n"
      "p.gSetFilter (g)\n"
      "p.gSetFilter(g)\n"
      "p.gSetFilter (g), 1\n"
      "Print g, p.Describe((g), g)\n"
      "' two arguments in the call's own brackets go by reference\n"
      "p.gSetFilter(g, 1)\n"
      "Print g\n"
      "' a variable keeps what the member left there even when the member fails\n"
      "t = \"before\"\n"
      "p.gFail t\n"
      "Print t\n");
  EXPECT_EQ(r.err.rfind("Error "), 0u) << r.err;  // gFail alone fails
  EXPECT_EQ(r.out, "tS.Nr > 10 AND tS.Nr < 20\n#Nr#\t#Nr#|#Nr#\ntS.Nr\ntouched\n");
}

// The scripts name the test server's class as a user would; the constants say the same.
static_assert(std::string_view(comtest::kCalcProgId) == "comtestserver.TestCalc");
static_assert(std::string_view(comtest::kCalcClsid) == "{6B1F3C2A-0E4D-4F7A-9B21-5C3D2E1F0A01}");

TEST_F(InterpreterTest, ByReferenceThroughALoadedServer) {
  ScriptRun r = runScript(R"(Set c = CreateObject("comtestserver.TestCalc")
n = 21
old = c.Twice(n)
Print old, n
c.Twice n
Print n, TypeName(n)
)");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "21\t42\n84\tLong\n");
}

TEST_F(InterpreterTest, PassesArgumentsLeftOutAsMissing) {
  ScriptRun r = runScript(R"(Set p = CreateObject("oitest.Probe")
Print p.Describe(1, , "drei")
Print p.Describe(, 2)
Set c = CreateObject("{6b1f3c2a-0e4d-4f7a-9b21-5c3d2e1f0a01}")
Print c.Greet("Welt"), c.Greet("Welt", "Moin")
c.Greet
)");
  EXPECT_EQ(r.out, "1|<missing>|drei\n<missing>|2\nHallo, Welt\tMoin, Welt\n");
  EXPECT_EQ(r.err, "Error 449 (0x000001C1): Argument not optional\nSource: Runtime\n");
}

TEST_F(InterpreterTest, SetsPropertiesPlainParametrisedAndObjects) {
  ScriptRun r = runScript(R"(Set c = CreateObject("comtestserver.TestCalc")
c.Counter = "7"
c.Item(3) = #2021-07-01#
c.Item(4) = c.Counter
Print c.Counter, c.Item(3), c.Item(4), TypeName(c.Item(3))
Set c.Child = CreateObject("comtestserver.TestCalc")
c.Child.Counter = 5
Set d = c.Child
Print TypeName(d), d.Counter
)");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "7\t01.07.2021\t7\tDate\nTestCalc\t5\n");
}

TEST_F(InterpreterTest, SetNothingReleasesTheObject) {
  std::ostringstream out, err;
  Interpreter in(out, err);
  int before = Probe::liveCount();
  in.runScript("Set p = CreateObject(\"oitest.Probe\")\nSet q = p\n");
  EXPECT_EQ(Probe::liveCount(), before + 1);
  in.runScript("Set p = Nothing\n");
  EXPECT_EQ(Probe::liveCount(), before + 1);  // q still holds it
  in.runScript("Set q = Nothing\nPrint TypeName(q)\n");
  EXPECT_EQ(Probe::liveCount(), before);
  EXPECT_EQ(out.str(), "Nothing\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(InterpreterTest, ReportsErrorsAndGoesOn) {
  ScriptRun r = runScript(
      "Set p = CreateObject(\"oitest.Probe\")\n"
      "Print \"one\"\n"
      "p.gNoSuchMember 1\n"
      "Print \"two\"\n"
      "Print p.psNoSuchProperty\n"
      "Set q = CreateObject(\"oitest.NoSuchClass\")\n"
      "x.gOpenSet True\n"
      "Set p = Nothing\n"
      "p.gMove 3, True\n"
      "Set q = 5\n"
      "Print p\n"
      "s = \"text\"\n"
      "Print s(1)\n"
      "Print \"three\"\n");
  EXPECT_EQ(r.out, "one\ntwo\nthree\n");
  EXPECT_EQ(r.err,
            "Error 438 (0x000001B6): Object doesn't support this property or method\n"
            "Source: Probe\n"
            "Error 438 (0x000001B6): Object doesn't support this property or method\n"
            "Source: Probe\n"
            "Error 429 (0x000001AD): Component can't create object: no class 'oitest.NoSuchClass' "
            "is registered or "
            "found in a server on the search path\n"
            "Source: com.Registry\n"
            "Error 424 (0x000001A8): Object required: 'x'\n"
            "Source: oi\n"
            "Error 91 (0x0000005B): Object variable or With block variable not set\n"
            "Source: oi\n"
            "Error 424 (0x000001A8): Object required\n"
            "Source: oi\n"
            "Error 13 (0x0000000D): Type mismatch\n"
            "Source: Runtime\n"
            "Error 13 (0x0000000D): Type mismatch: 's'\n"
            "Source: oi\n");
  EXPECT_EQ(r.outcome, Outcome::StatementFailed);
}

TEST_F(InterpreterTest, PrintsTheWholeErrorChain) {
  ScriptRun r = runScript("Set p = CreateObject(\"oitest.Probe\")\np.gFail\n");
  EXPECT_EQ(r.err,
            "Error -2147220928 (0x80040240): In diesem Modus nicht verfügbar [gFail]\n"
            "Source: 0021|0002|0000|oitest|Runtime\n"
            "        Probe.mStep\n"
            "        Probe.gFail\n");
}

TEST_F(InterpreterTest, SyntaxErrorsStopTheScriptBeforeItRuns) {
  ScriptRun r = runScript("Print \"first\"\nPrint 1 2\n\nSet = 3\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(
      r.err,
      "Syntax error in line 2, column 9: expected the end of the statement, found the number 2\n"
      "Syntax error in line 4, column 5: expected a value, found '='\n");
  EXPECT_EQ(r.outcome, Outcome::SyntaxError);
}

TEST_F(InterpreterTest, LinesAtThePromptRunOneByOne) {
  std::ostringstream out, err;
  Interpreter in(out, err);
  EXPECT_TRUE(in.runLine("x = 5", 1));
  EXPECT_FALSE(in.runLine("Print x x", 2));
  EXPECT_TRUE(in.runLine("Print x", 3));
  EXPECT_TRUE(in.runLine("' nothing", 4));
  EXPECT_EQ(out.str(), "5\n");
  EXPECT_EQ(err.str(),
            "Syntax error in line 2, column 9: expected the end of the statement, found 'x'\n");
  EXPECT_TRUE(in.anyFailed());
  ASSERT_NE(in.variable("X"), nullptr);  // names compare without regard to case
  EXPECT_EQ(in.variable("X")->type(), com::VarType::Integer);
}

TEST_F(InterpreterTest, DumpWalksFromTheCurrentRowToTheEnd) {
  ScriptRun r = runScript(
      "Set p = CreateObject(\"oitest.Probe\")\n"
      "p.gMove 3, True\n"
      "Dump p\n"
      "Print p.pbEOF\n"
      "Dump p\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "plID\tpsName\n2\tzwei\n3\tdrei\nTrue\nplID\tpsName\n");
}

TEST_F(InterpreterTest, ExecutePrintsEveryResultAsATable) {
  auto db = tsql::Database::open(":memory:");
  db->execute("CREATE TABLE t (a INT, b VARCHAR(10), c FLOAT)");
  ScriptRun r = runScript(
      "Execute \"INSERT INTO t (a, b, c) VALUES (1, 'eins', 7.5); INSERT INTO t (a, b, c) VALUES "
      "(2, NULL, NULL)\"\n"
      "Execute \"SELECT a, b, c FROM t ORDER BY a; SELECT COUNT(*) AS n FROM t WHERE a > 5\"\n"
      "Execute \"SELECT nix FROM t\"\n",
      db);
  EXPECT_EQ(r.out, "a\tb\tc\n1\teins\t7,5\n2\tNull\tNull\n\nn\n0\n") << r.err;
  EXPECT_NE(r.err.find("Error "), std::string::npos);
  EXPECT_EQ(r.outcome, Outcome::StatementFailed);
}

TEST_F(InterpreterTest, ExecuteWithoutADatabaseIsAnError) {
  ScriptRun r = runScript("Execute \"SELECT 1\"\n");
  EXPECT_EQ(r.err, "Error 91 (0x0000005B): No database is open\nSource: oi\n");
}

}  // namespace
}  // namespace oi::test
