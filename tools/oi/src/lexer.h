#pragma once
// Splits one line of a script into tokens. A statement never spans lines, so the lexer works on
// a single line and is told its number.
#include <string_view>
#include <vector>

#include "token.h"

namespace oi {

// The tokens of `line`, ending with one End token. Throws SyntaxError on an unterminated string
// or date literal or a character that starts no token.
std::vector<Token> tokenizeLine(std::string_view line, int lineNumber);

}  // namespace oi
