#pragma once
// Case of names and keywords, which T-SQL compares without regard to case: ASCII letters only
// (the collation of texts, with the German letters, is text_fold.h).
#include <string>
#include <string_view>

namespace tsql::detail {

bool iequals(std::string_view a, std::string_view b);
std::string toLowerAscii(std::string_view s);
std::string toUpperAscii(std::string_view s);

}  // namespace tsql::detail
