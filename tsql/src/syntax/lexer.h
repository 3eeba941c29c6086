#pragma once
// Splits T-SQL text into tokens: identifiers (plain, [bracketed], "quoted"), @variables,
// strings ('...' with doubled quotes, N'...'), numbers, 0x binary literals and operators.
// Comments (-- and nested /* */) are skipped. A line holding only GO ends a batch.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/ascii_case.h"

namespace tsql::detail {

enum class Tok {
  End,
  Ident,        // plain identifier or keyword; text as written
  QuotedIdent,  // [x] or "x"; text without the quotes
  Variable,     // @name or @@name; text including the @ signs
  String,       // '...'; text unescaped
  NString,      // N'...'
  Number,       // 12, 1.5, 1e3, .5
  Binary,       // 0x0A1B; text is the hex digits
  Op,           // punctuation and operators
  BatchEnd,     // a GO line
};

struct Token {
  Tok kind = Tok::End;
  std::string text;
  std::string upper;  // of an identifier: its text upper-cased (ASCII), once by the lexer
  size_t begin = 0;   // byte offsets into the source
  size_t end = 0;
  int line = 1;

  // Plain identifier equal to the keyword, compared without regard to case.
  bool is(std::string_view keyword) const;
  bool isOp(std::string_view op) const { return kind == Tok::Op && text == op; }
};

// What the text is: T-SQL as written by a caller, or a definition that SQLite keeps (the layer
// wrote it or another program did), which may hold SQLite's blob literal X'0A1B'.
enum class SourceForm { TSql, StoredDefinition };

// Throws the syntax error 102/105 for unclosed strings, brackets and comments.
std::vector<Token> tokenize(std::string_view source, SourceForm form = SourceForm::TSql);

}  // namespace tsql::detail
