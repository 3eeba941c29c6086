#pragma once
// Text rules of SQL Server's default collation (case-insensitive, accent-sensitive) for UTF-8,
// with the German letters: compare, LIKE, find, upper and lower case.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tsql::detail {

std::vector<char32_t> decodeUtf8(std::string_view s);
std::string encodeUtf8(const std::vector<char32_t>& cps);
void appendUtf8(std::string& out, char32_t cp);
size_t utf8Length(std::string_view s);

char32_t foldCase(char32_t c);  // lower case
// The letters a lower-case letter stands for in SQL Server's Windows collations, which compare
// it equal to them: ß "ss", æ "ae", œ "oe", ĳ "ij", the ligatures ﬀ ﬁ ﬂ ﬃ ﬄ ﬅ ﬆ; nullptr for
// others.
const char* expansion(char32_t lower);
char32_t upperCase(char32_t c);
std::string toLower(std::string_view s);
std::string toUpper(std::string_view s);

// <0, 0, >0 like SQL Server's case-insensitive collation: trailing blanks are ignored, case
// is ignored, and letters with umlauts or accents sort right after their base letter.
int compareCi(std::string_view a, std::string_view b);
bool equalCi(std::string_view a, std::string_view b);

// T-SQL LIKE: % _ [set] [^set] [a-z], optional escape character; case-insensitive.
bool likeMatch(std::string_view pattern, std::string_view text, char32_t escape = 0);
// 1-based code-point position of `needle` in `hay` from `start` (1-based), 0 when absent.
int64_t findCi(std::string_view needle, std::string_view hay, int64_t start = 1);
std::string replaceCi(std::string_view s, std::string_view find, std::string_view repl);

}  // namespace tsql::detail
