#pragma once
// Parses the shell's language: one statement per line, blank lines and comments ignored.
#include <optional>
#include <string_view>
#include <vector>

#include "ast.h"
#include "syntax_error.h"

namespace oi {

// The statement of one line, or nothing for a blank or comment line. Throws SyntaxError.
std::optional<Statement> parseLine(std::string_view line, int lineNumber);

struct ParsedScript {
  std::vector<Statement> statements;
  std::vector<SyntaxError> errors;  // every line that did not parse, in line order
};

// Parses every line of a script; a line that fails is recorded and the rest still parsed, so
// that all syntax errors can be shown at once.
ParsedScript parseScript(std::string_view text);

}  // namespace oi
