#pragma once
// The one home of quoting for T-SQL text that callers compose: names as bracketed identifiers
// and texts as string literals, so that nothing of a value can change what a statement does.
#include <string>
#include <string_view>

namespace tsql {

// [name] with every "]" doubled.
std::string quoteName(std::string_view name);
// 'text' with every "'" doubled.
std::string quoteText(std::string_view text);
// N'text' with every "'" doubled: a Unicode text literal.
std::string quoteUnicodeText(std::string_view text);

// `text` between `open` and `close`, every `close` inside doubled.
std::string enclosed(std::string_view text, char open, char close);

}  // namespace tsql
