#pragma once
// The fuzz targets: each entry takes any bytes and returns normally when the code under test
// answered them as it should (a result or its own error type). Everything else is a finding: a
// crash, a sanitizer report, a hang, an exception of another type escaping, or a broken
// invariant (thrown as fuzz::Violation). The same entries run under libFuzzer (clang) and in the
// corpus replay test (any compiler), so a finding reproduces in both.
#include <stdexcept>
#include <string>
#include <string_view>

namespace fuzz {

// A property of a result that must hold for every input.
class Violation : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

inline void require(bool holds, const std::string& what) {
  if (!holds) throw Violation(what);
}

// T-SQL: a statement translated, and the input run as a batch on a small in-memory database.
void tsqlBatch(std::string_view input);
// Text conversions and Format of the component model; the first byte picks regional settings and
// Format's week options, the text before the first line break is the value, the rest the pattern.
void comText(std::string_view input);
// The oi shell's lexer, literals and parser.
void oiSyntax(std::string_view input);
// The update module's script splitting, through the script runner and its line rules.
void scriptSplit(std::string_view input);

struct Target {
  const char* name;  // also the folder of its seed corpus
  void (*entry)(std::string_view);
};

inline constexpr Target kTargets[] = {
    {"tsql", tsqlBatch},
    {"com_text", comText},
    {"oi_syntax", oiSyntax},
    {"script_split", scriptSplit},
};

}  // namespace fuzz
