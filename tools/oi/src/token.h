#pragma once
// Tokens of the shell's language. Keywords are recognised by the parser (names compare without
// regard to case), so the lexer only knows names.
#include <string>

namespace oi {

// A place in the script: 1-based line and column (columns count characters, not bytes).
struct Position {
  int line = 1;
  int column = 1;
};

struct Token {
  enum class Kind {
    Name,    // an identifier or keyword
    Number,  // digits with an optional fraction and exponent; `text` holds them
    String,  // "..." with doubled quotes undone; `text` holds the content
    Date,    // #...#; `text` holds what stands between the hashes
    Comma,
    Dot,
    LParen,
    RParen,
    Equals,
    Minus,
    End,  // end of the line (a comment ends it too)
  };
  Kind kind = Kind::End;
  std::string text;
  Position pos;
};

}  // namespace oi
