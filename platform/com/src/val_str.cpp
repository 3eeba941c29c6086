// Val and Str: the locale-independent number readers and writers of the platform.
#include <cctype>
#include <string>

#include "com/convert.h"
#include "com/error.h"
#include "number_text.h"

namespace com {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

double val(std::string_view text) {
  // Val ignores blanks, tabs and line feeds anywhere, even between digits.
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
  if (s.size() >= 2 && s[0] == '&') {
    bool hex = s[1] == 'H' || s[1] == 'h';
    size_t start = (hex || s[1] == 'O' || s[1] == 'o') ? 2 : 1;
    size_t end = start;
    while (end < s.size() && (hex ? std::isxdigit(static_cast<unsigned char>(s[end])) != 0
                                  : (s[end] >= '0' && s[end] <= '7')))
      ++end;
    auto v = detail::radixValue(std::string_view(s).substr(start, end - start), hex ? 16 : 8);
    return v ? *v : 0;
  }
  // The longest leading part of the form [sign] digits [. digits] [E|D [sign] digits].
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digitsStart = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  if (i < s.size() && s[i] == '.') {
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
  std::string number = s.substr(0, end);
  for (char& c : number)
    if (c == 'D' || c == 'd') c = 'E';
  RegionalSettings plain;
  plain.decimalSeparator = ".";
  plain.thousandsSeparator.clear();
  plain.currencySymbol.clear();
  auto n = detail::parseNumber(number, plain);
  return n ? detail::toDouble(*n) : 0;
}

double val(const Variant& v) {
  if (v.isNumeric()) return toDouble(v);
  if (v.isNull()) raise(err::InvalidUseOfNull);
  if (v.isEmpty()) return 0;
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
