// Fuzz target of the oi shell's language: the input as a script through the parser, each of its
// lines through the lexer, and the text as number and date literal. SyntaxError is the parser's
// answer to a bad line; the literal readers answer with nothing.
#include <algorithm>
#include <string>

#include "fuzz_targets.h"
#include "lexer.h"
#include "literals.h"
#include "parser.h"

namespace fuzz {

void oiSyntax(std::string_view input) {
  const oi::ParsedScript script = oi::parseScript(input);
  const int lines = static_cast<int>(std::count(input.begin(), input.end(), '\n')) + 1;
  require(static_cast<int>(script.statements.size() + script.errors.size()) <= lines,
          "more statements and errors than lines");
  for (const oi::SyntaxError& e : script.errors)
    require(e.position().line >= 1 && e.position().line <= lines && e.position().column >= 1,
            "a syntax error outside the script: " + std::string(e.what()));

  size_t start = 0;
  for (int number = 1; start <= input.size(); ++number) {
    const size_t end = std::min(input.find('\n', start), input.size());
    try {
      const auto tokens = oi::tokenizeLine(input.substr(start, end - start), number);
      require(!tokens.empty() && tokens.back().kind == oi::Token::Kind::End,
              "tokens without an End token");
    } catch (const oi::SyntaxError&) {
    }
    start = end + 1;
  }

  oi::numberLiteral(input);
  oi::dateLiteral(input);
}

}  // namespace fuzz
