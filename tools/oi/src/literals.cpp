#include "literals.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <regex>
#include <string>
#include <system_error>

#include "com/convert.h"

namespace oi {

std::optional<com::Variant> numberLiteral(std::string_view text) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (text.find_first_of(".eE") == std::string_view::npos) {
    int64_t whole = 0;
    auto [end, ec] = std::from_chars(first, last, whole);
    if (ec == std::errc() && end == last) {
      if (whole >= std::numeric_limits<int16_t>::min() &&
          whole <= std::numeric_limits<int16_t>::max())
        return com::Variant(static_cast<int16_t>(whole));
      if (whole >= std::numeric_limits<int32_t>::min() &&
          whole <= std::numeric_limits<int32_t>::max())
        return com::Variant(static_cast<int32_t>(whole));
    } else if (ec != std::errc::result_out_of_range || end != last) {
      return std::nullopt;
    }
  }
  double real = 0;
  auto [end, ec] = std::from_chars(first, last, real);
  if (ec != std::errc() || end != last) return std::nullopt;
  return com::Variant(real);
}

std::optional<com::Variant> dateLiteral(std::string_view text) {
  static const std::regex iso(
      R"(\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T]+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*)");
  static const std::regex german(
      R"(\s*(\d{1,2})\.(\d{1,2})\.(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*)");
  static const std::regex us(
      R"(\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*)");
  // The regex engine recurses once per character it repeats: a text far longer than any date
  // (a run of blanks between the hashes) would overflow the stack. Blanks around the date are
  // dropped here, and what is left must be of a date's length.
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return std::nullopt;
  text = text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
  constexpr size_t kLongestDate = 40;  // "2021-07-01 13:45:30" with blanks to spare
  if (text.size() > kLongestDate) return std::nullopt;
  std::string s(text);
  std::smatch m;
  int year = 0, month = 0, day = 0;
  auto num = [&](size_t i) { return m[i].matched ? std::stoi(m[i].str()) : 0; };
  if (std::regex_match(s, m, iso)) {
    year = num(1), month = num(2), day = num(3);
  } else if (std::regex_match(s, m, german)) {
    day = num(1), month = num(2), year = num(3);
  } else if (std::regex_match(s, m, us)) {
    month = num(1), day = num(2), year = num(3);
  } else {
    return std::nullopt;
  }
  int hour = num(4), minute = num(5), second = num(6);
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  double days = com::dateSerial(year, month, day);
  // dateSerial rolls 31.04. over into May; such a day is no date.
  com::DateParts back = com::dateParts(days);
  if (back.year != year || back.month != month || back.day != day) return std::nullopt;
  return com::Variant::date(days + com::timeSerial(hour, minute, second));
}

}  // namespace oi
