#include "lexer.h"

#include <gtest/gtest.h>

#include "syntax_cases.h"

namespace oi {
namespace {

using K = Token::Kind;

std::vector<K> kinds(const std::vector<Token>& tokens) {
  std::vector<K> out;
  for (const Token& t : tokens) out.push_back(t.kind);
  return out;
}

TEST(Lexer, SplitsAMemberCallWithMissingArgument) {
  auto t = tokenizeLine("o.gFoo 1, , \"a\"", 1);
  EXPECT_EQ(kinds(t), (std::vector<K>{K::Name, K::Dot, K::Name, K::Number, K::Comma, K::Comma,
                                      K::String, K::End}));
  EXPECT_EQ(t[2].text, "gFoo");
  EXPECT_EQ(t[6].text, "a");
}

TEST(Lexer, UndoesDoubledQuotes) {
  auto t = tokenizeLine(R"(Print "say ""hi""")", 1);
  ASSERT_EQ(t[1].kind, K::String);
  EXPECT_EQ(t[1].text, "say \"hi\"");
}

TEST(Lexer, ColumnsCountCharactersNotBytes) {
  auto t = tokenizeLine("x = \"Ä\" y", 4);
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[3].text, "y");
  EXPECT_EQ(t[3].pos.line, 4);
  EXPECT_EQ(t[3].pos.column, 9);
}

TEST(Lexer, CommentsEndTheLine) {
  EXPECT_EQ(kinds(tokenizeLine("Print 1 ' a comment \"", 1)),
            (std::vector<K>{K::Name, K::Number, K::End}));
  EXPECT_EQ(kinds(tokenizeLine("   ' only a comment", 1)), (std::vector<K>{K::End}));
  EXPECT_EQ(kinds(tokenizeLine("Rem a comment", 1)), (std::vector<K>{K::End}));
  // "Rem" is a comment only at the start of a line, and only as a word of its own.
  EXPECT_EQ(kinds(tokenizeLine("Remark = 1", 1)),
            (std::vector<K>{K::Name, K::Equals, K::Number, K::End}));
  EXPECT_EQ(kinds(tokenizeLine("o.Rem 1", 1)),
            (std::vector<K>{K::Name, K::Dot, K::Name, K::Number, K::End}));
}

TEST(Lexer, ReadsNumbersAndDates) {
  auto t = tokenizeLine("7.5 .5 1e3 #2021-07-01#", 1);
  EXPECT_EQ(kinds(t), (std::vector<K>{K::Number, K::Number, K::Number, K::Date, K::End}));
  EXPECT_EQ(t[0].text, "7.5");
  EXPECT_EQ(t[1].text, ".5");
  EXPECT_EQ(t[2].text, "1e3");
  EXPECT_EQ(t[3].text, "2021-07-01");
}

class LexerErrors : public testing::TestWithParam<BadLine> {};

TEST_P(LexerErrors, NameTheColumn) {
  expectSyntaxError([](const char* line, int n) { tokenizeLine(line, n); }, GetParam(), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, LexerErrors,
                         testing::Values(BadLine{"Print \"open", 7, "unterminated string"},
                                         BadLine{"x = #2021-07-01", 5, "unterminated date literal"},
                                         BadLine{"x = 1 + 2", 7, "unexpected character '+'"},
                                         BadLine{"x = 12ab", 7,
                                                 "a number must not be followed by a name"}));

}  // namespace
}  // namespace oi
