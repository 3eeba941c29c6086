// Val and Str: the locale-independent number readers and writers of the platform.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "com/convert.h"
#include "com/error.h"
#include "com/regional.h"
#include "number_text.h"

namespace com {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isValBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The settings a plain number is read under: a point as decimal separator, nothing else.
const RegionalSettings& plainNumbers() {
  static const RegionalSettings plain = [] {
    RegionalSettings p;
    p.decimalSeparator = ".";
    p.thousandsSeparator.clear();
    p.currencySymbol.clear();
    return p;
  }();
  return plain;
}

// Digits with at most 15 significant ones and at most 22 after the point, read without the
// general reader: the digits as a whole number and the power of ten are both exact doubles, so
// the one division rounds once, to the value a correctly rounding reader gives.
bool readShortDecimal(std::string_view digits, size_t point, bool negative, double& out) {
  uint64_t m = 0;
  int significant = 0;
  size_t fraction = 0;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i == point) continue;
    if (i > point) ++fraction;
    m = m * 10 + static_cast<uint64_t>(digits[i] - '0');
    if (m != 0 && ++significant > 15) return false;
  }
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (fraction > 22) return false;
  double v = static_cast<double>(m) / kPowers[fraction];
  out = negative && m != 0 ? -v : v;
  return true;
}

double valOfCompact(std::string_view s) {
  if (s.size() >= 2 && s[0] == '&') {
    bool hex = s[1] == 'H' || s[1] == 'h';
    size_t start = (hex || s[1] == 'O' || s[1] == 'o') ? 2 : 1;
    size_t end = start;
    while (end < s.size() && (hex ? std::isxdigit(static_cast<unsigned char>(s[end])) != 0
                                  : (s[end] >= '0' && s[end] <= '7')))
      ++end;
    auto v = detail::radixValue(s.substr(start, end - start), hex ? 16 : 8);
    return v ? *v : 0;
  }
  // The longest leading part of the form [sign] digits [. digits] [E|D [sign] digits].
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digitsStart = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  size_t point = std::string_view::npos;
  if (i < s.size() && s[i] == '.') {
    point = i - digitsStart;
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i;
  }
  if (i == digitsStart || (i == digitsStart + 1 && s[digitsStart] == '.')) return 0;
  size_t end = i;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && isDigit(s[j])) {
      while (j < s.size() && isDigit(s[j])) ++j;
      end = j;
    }
  }
  double fast;
  if (end == i &&
      readShortDecimal(s.substr(digitsStart, i - digitsStart), point, s[0] == '-', fast))
    return fast;
  // The number reader takes "D" as an exponent mark as well as "E".
  auto n = detail::parseNumber(s.substr(0, end), plainNumbers());
  return n ? detail::toDouble(*n) : 0;
}

}  // namespace

double val(std::string_view text) {
  // Val ignores blanks, tabs and line feeds anywhere, even between digits; only a text that has
  // some is copied without them.
  if (std::none_of(text.begin(), text.end(), isValBlank)) return valOfCompact(text);
  std::string compact;
  for (char c : text)
    if (!isValBlank(c)) compact += c;
  return valOfCompact(compact);
}

double val(const Variant& v) {
  if (v.isString()) return val(std::string_view(v.stringValue()));
  // Val reads text: any other value goes through its text under the regional settings first,
  // so that under the German setting 2.5 becomes "2,5" and reads as 2.
  return val(toString(v));
}

std::string str(const Variant& v) {
  std::string text;
  switch (v.type()) {
    case VarType::Null:
      raise(err::InvalidUseOfNull);
    case VarType::Boolean:
      return v.boolValue() ? "True" : "False";
    case VarType::Date:
      return toString(v);
    case VarType::Empty:
      text = "0";
      break;
    case VarType::Integer:
      text = std::to_string(v.integerValue());
      break;
    case VarType::Long:
      text = std::to_string(v.longValue());
      break;
    case VarType::Byte:
      text = std::to_string(v.byteValue());
      break;
    case VarType::Single:
      text = detail::singleText(v.singleValue(), ".");
      break;
    case VarType::Currency:
      text = detail::currencyText(v.currencyValue().scaled, ".");
      break;
    case VarType::String:
      text = detail::doubleText(toDouble(v), ".");
      break;
    default:
      text = detail::doubleText(toDouble(v), ".");
      break;
  }
  if (text.front() != '-') text.insert(text.begin(), ' ');
  return text;
}

}  // namespace com
