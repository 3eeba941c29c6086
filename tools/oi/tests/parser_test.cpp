#include "parser.h"

#include <gtest/gtest.h>

#include <random>

#include "com/convert.h"
#include "syntax_cases.h"

namespace oi {
namespace {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string show(const Expr* e);

std::string showList(const ExprList& list) {
  std::string out;
  for (const ExprPtr& e : list) out += " " + show(e.get());
  return out;
}

std::string showNode(const Expr& e);

// A compact picture of a syntax tree, so that a test states the whole expected shape. An
// expression in brackets of its own (passed by value) shows in square brackets.
std::string show(const Expr* e) {
  if (!e) return "<missing>";
  return e->bracketed ? "[" + showNode(*e) + "]" : showNode(*e);
}

std::string showNode(const Expr& e) {
  return std::visit(
      Overloaded{
          [](const Literal& l) {
            if (l.value.isString()) return "\"" + l.value.stringValue() + "\"";
            if (l.value.isObject()) return std::string("Nothing");
            if (l.value.type() == com::VarType::Boolean)
              return std::string(l.value.boolValue() ? "True" : "False");
            if (l.value.isNull()) return std::string("Null");
            if (l.value.isEmpty()) return std::string("Empty");
            std::string digits = com::str(l.value);
            if (digits.front() == ' ') digits.erase(0, 1);
            switch (l.value.type()) {
              case com::VarType::Integer:
                return "i" + digits;
              case com::VarType::Long:
                return "l" + digits;
              case com::VarType::Double:
                return "d" + digits;
              default:
                return "?" + digits;
            }
          },
          [](const Variable& v) { return "$" + v.name; },
          [](const Element& el) { return "(elem $" + el.name + showList(el.indexes) + ")"; },
          [](const Function& f) { return "(" + f.name + showList(f.args) + ")"; },
          [](const MemberAccess& m) {
            return "(." + m.member + " " + show(m.object.get()) + showList(m.args) + ")";
          },
          [](const Negation& n) { return "(- " + show(n.operand.get()) + ")"; },
      },
      e.node);
}

std::string show(const Statement& s) {
  return std::visit(
      Overloaded{
          [](const SetStatement& x) {
            return "set " + show(x.target.get()) + " " + show(x.value.get());
          },
          [](const AssignStatement& x) { return "assign $" + x.name + " " + show(x.value.get()); },
          [](const LetStatement& x) {
            return "let " + show(x.target.get()) + " " + show(x.value.get());
          },
          [](const CallStatement& x) { return "call " + show(x.call.get()); },
          [](const PrintStatement& x) { return "print" + showList(x.values); },
          [](const ExecuteStatement& x) { return "execute " + show(x.batch.get()); },
          [](const DumpStatement& x) { return "dump " + show(x.object.get()); },
      },
      s.node);
}

std::string parsed(std::string_view line) {
  auto st = parseLine(line, 1);
  return st ? show(*st) : "<none>";
}

struct Shape {
  const char* line;
  const char* tree;
};

class ParserShapes : public testing::TestWithParam<Shape> {};

TEST_P(ParserShapes, Parse) { EXPECT_EQ(parsed(GetParam().line), GetParam().tree); }

// Number literals show as i (Integer), l (Long) or d (Double) and their value.
INSTANTIATE_TEST_SUITE_P(
    Statements, ParserShapes,
    testing::Values(
        Shape{"Set o = CreateObject(\"taxkeydata.OIStSchlClass\")",
              "set $o (CreateObject \"taxkeydata.OIStSchlClass\")"},
        Shape{"set o = nothing", "set $o Nothing"},
        Shape{"Set r = o.poSteuersatz", "set $r (.poSteuersatz $o)"},
        Shape{"Set o.poChild = c", "set (.poChild $o) $c"},
        Shape{"o.weModus = 2", "let (.weModus $o) i2"},
        Shape{"o.pvProperty(\"plNr\") = -3", "let (.pvProperty $o \"plNr\") i-3"},
        Shape{"o.gOpenSet True", "call (.gOpenSet $o True)"},
        Shape{"o.gCloseSet", "call (.gCloseSet $o)"},
        Shape{"o.gFoo 1, , \"x\"", "call (.gFoo $o i1 <missing> \"x\")"},
        Shape{"o.gFoo , 2", "call (.gFoo $o <missing> i2)"},
        Shape{"o.gFoo(1, , 3)", "call (.gFoo $o i1 <missing> i3)"},
        Shape{"o.gSetFilter (f)", "call (.gSetFilter $o [$f])"},
        Shape{"o.gSetFilter(f)", "call (.gSetFilter $o [$f])"},
        Shape{"o.gSetFilter (f), , True", "call (.gSetFilter $o [$f] <missing> True)"},
        Shape{"o.gSetFilter f, (g)", "call (.gSetFilter $o $f [$g])"},
        Shape{"Print o.Twice((n)), o.Twice(n)", "print (.Twice $o [$n]) (.Twice $o $n)"},
        Shape{"o.gSetFilter f, False", "call (.gSetFilter $o $f False)"},
        Shape{"a.b.c 1", "call (.c (.b $a) i1)"},
        Shape{"f = \"#plNr# = 1\"", "assign $f \"#plNr# = 1\""},
        Shape{"x = Empty", "assign $x Empty"}, Shape{"x = -y", "assign $x (- $y)"},
        Shape{"x = 7.5", "assign $x d7.5"}, Shape{"x = 70000", "assign $x l70000"},
        Shape{"x = k(0)", "assign $x (elem $k i0)"}, Shape{"Print", "print"},
        Shape{"Print 1, \"a\", Null, o.plNr, o.pvProperty(\"Nr\")",
              "print i1 \"a\" Null (.plNr $o) (.pvProperty $o \"Nr\")"},
        Shape{"PRINT UBound(k), LBound(k, 1), Join(k, \"|\"), TypeName(o)",
              "print (UBound $k) (LBound $k i1) (Join $k \"|\") (TypeName $o)"},
        Shape{"Print (1)", "print [i1]"}, Shape{"Execute \"SELECT 1\"", "execute \"SELECT 1\""},
        Shape{"Dump o", "dump $o"}, Shape{"", "<none>"}, Shape{"   ' comment only", "<none>"},
        Shape{"Print 1 ' trailing comment", "print i1"}));

TEST(Parser, ReadsDateLiteralsAsDates) {
  auto st = parseLine("x = #2021-07-01#", 1);
  ASSERT_TRUE(st);
  const auto& value = std::get<Literal>(std::get<AssignStatement>(st->node).value->node).value;
  EXPECT_EQ(value.type(), com::VarType::Date);
  EXPECT_EQ(value.dateValue(), com::dateSerial(2021, 7, 1));
}

class ParserErrors : public testing::TestWithParam<BadLine> {};

TEST_P(ParserErrors, NameLineAndColumn) {
  expectSyntaxError([](const char* line, int n) { parseLine(line, n); }, GetParam(), 12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParserErrors,
    testing::Values(
        BadLine{"Set o CreateObject(\"x\")", 7, "expected '=', found 'CreateObject'"},
        BadLine{"Set 5 = o", 5, "Set needs a variable or a property on its left side"},
        BadLine{"o.gFoo 1,", 10, "expected an argument after ',', found the end of the line"},
        BadLine{"o.gFoo(1) 2", 11, "expected '=' or the end of the statement, found the number 2"},
        BadLine{"o.gFoo(1, 2), 3", 13, "expected '=' or the end of the statement, found ','"},
        BadLine{"o.gFoo (1),", 12, "expected an argument after ',', found the end of the line"},
        BadLine{"Print 1 2", 9, "expected the end of the statement, found the number 2"},
        BadLine{"Print , 2", 7, "expected a value, found ','"},
        BadLine{"Print UBound(k, )", 17, "expected an argument after ',', found ')'"},
        BadLine{"Print Join(, \"|\")", 12, "expected an argument, found ','"},
        BadLine{"Print UBound", 13, "expected '(', found the end of the line"},
        BadLine{"Print o.", 9, "expected a member name after '.', found the end of the line"},
        BadLine{"x", 1, "expected a statement: an assignment, a member call or a keyword"},
        BadLine{"Nothing = 1", 1, "'Nothing' is a reserved word"},
        BadLine{"x = #2021-02-30#", 5, "invalid date #2021-02-30#"},
        BadLine{"= 1", 1, "expected a statement, found '='"}));

TEST(ParseScript, SkipsAByteOrderMark) {
  ParsedScript s = parseScript("\xEF\xBB\xBFPrint 1\n");
  EXPECT_TRUE(s.errors.empty());
  ASSERT_EQ(s.statements.size(), 1u);
  EXPECT_EQ(s.statements[0].pos.column, 1);
}

TEST(ParseScript, CollectsEverySyntaxErrorWithItsLine) {
  ParsedScript s = parseScript("Print 1\n\nPrint 1 2\nx = \"open\n' fine\r\nPrint 3\r\n");
  EXPECT_EQ(s.statements.size(), 2u);
  ASSERT_EQ(s.errors.size(), 2u);
  EXPECT_EQ(s.errors[0].position().line, 3);
  EXPECT_EQ(s.errors[0].position().column, 9);
  EXPECT_EQ(s.errors[1].position().line, 4);
  EXPECT_EQ(s.errors[1].position().column, 5);
  EXPECT_EQ(s.statements[1].pos.line, 6);
}

// Each kind of nesting, `levels` deep.
std::string nested(const std::string& kind, int levels) {
  std::string line;
  auto repeat = [](const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
  };
  if (kind == "brackets") line = "Print " + repeat("(", levels) + "1" + repeat(")", levels);
  if (kind == "negations") line = "x = " + repeat("-", levels) + "y";
  if (kind == "members") line = "Print a" + repeat(".b", levels);
  if (kind == "arguments") line = "Print " + repeat("k(", levels) + "0" + repeat(")", levels);
  return line;
}

class ParserNesting : public testing::TestWithParam<const char*> {};

// A line nested deeper than the tree walks can take is a syntax error, not a stack overflow
// (a hundred thousand brackets or ".b" members used to crash the shell); 99 levels, the depth
// the README promises, parse.
TEST_P(ParserNesting, DeepLinesAreSyntaxErrors) {
  EXPECT_TRUE(parseLine(nested(GetParam(), 99), 1).has_value());
  for (int levels : {100, 100000}) {
    try {
      parseLine(nested(GetParam(), levels), 1);
      ADD_FAILURE() << GetParam() << " " << levels << " levels deep parsed";
    } catch (const SyntaxError& e) {
      EXPECT_STREQ(e.what(), "expression nested too deeply");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ParserNesting,
                         testing::Values("brackets", "negations", "members", "arguments"));

}  // namespace
}  // namespace oi

namespace oi {
namespace {

// Lines made of random pieces of the language either parse or raise a SyntaxError that points
// into the line; nothing else escapes, and the sanitizers watch the memory.
TEST(Parser, RandomLinesParseOrFailWithAPlaceInTheLine) {
  const std::vector<std::string> pieces = {"Set ",   "o",      ".",     "m",        "(",
                                           ")",      ",",      " ",     "=",        "-",
                                           "1",      "7.5",    "\"a\"", "\"",       "#2021-07-01#",
                                           "#",      "Print ", "Dump ", "Execute ", "Nothing",
                                           "UBound", "Join(",  "'",     "Rem ",     "True",
                                           "\t",     "Ä",      "1e",    "x"};
  std::mt19937 random(20210701);
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    int length = static_cast<int>(random() % 12);
    for (int j = 0; j < length; ++j) line += pieces[random() % pieces.size()];
    try {
      parseLine(line, 1);
    } catch (const SyntaxError& e) {
      EXPECT_EQ(e.position().line, 1);
      EXPECT_GE(e.position().column, 1) << line;
      EXPECT_LE(static_cast<size_t>(e.position().column), line.size() + 1) << line;
    }
  }
}

}  // namespace
}  // namespace oi
