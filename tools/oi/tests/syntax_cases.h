#pragma once
// A line that must not parse, with where and why it fails.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "syntax_error.h"

namespace oi {

struct BadLine {
  const char* line;
  int column;
  const char* message;
};

inline void expectSyntaxError(const std::function<void(const char*, int)>& parse, const BadLine& c,
                              int lineNumber) {
  try {
    parse(c.line, lineNumber);
    ADD_FAILURE() << "no syntax error for " << c.line;
  } catch (const SyntaxError& e) {
    EXPECT_EQ(e.position().line, lineNumber) << c.line;
    EXPECT_EQ(e.position().column, c.column) << c.line;
    EXPECT_EQ(std::string(e.what()), c.message);
  }
}

}  // namespace oi
