#include "number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "com/convert.h"

namespace com::detail {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  // A no-break space (U+00A0) counts as a blank too: it is the thousands separator of some
  // settings and turns up around copied numbers.
  while (s.size() >= 2 && s.substr(0, 2) == "\xC2\xA0") s.remove_prefix(2);
  while (s.size() >= 2 && s.substr(s.size() - 2) == "\xC2\xA0") s.remove_suffix(2);
  return s;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && equalsNoCase(s.substr(0, prefix.size()), prefix);
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool consume(std::string_view& s, std::string_view what) {
  if (what.empty() || s.substr(0, what.size()) != what) return false;
  s.remove_prefix(what.size());
  return true;
}

void skipBlanks(std::string_view& s) { s = trimBlanks(s); }

DecimalNumber fromInt64(int64_t v) {
  DecimalNumber n;
  n.negative = v < 0;
  uint64_t u = n.negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  if (u) n.digits = std::to_string(u);
  return n;
}

// What may stand before or after the digits: blanks, one sign, one opening/closing
// parenthesis, the currency symbol.
struct Affixes {
  bool sign = false;
  bool negative = false;
  bool paren = false;
  bool currency = false;
};

void readAffixes(std::string_view& s, Affixes& a, const RegionalSettings& rs, bool leading) {
  for (;;) {
    skipBlanks(s);
    if (!a.sign && !s.empty() && (s.front() == '-' || s.front() == '+')) {
      a.negative = s.front() == '-';
      a.sign = true;
      s.remove_prefix(1);
    } else if (!a.currency && consume(s, rs.currencySymbol)) {
      a.currency = true;
    } else if (leading && !a.paren && consume(s, "(")) {
      a.paren = true;
    } else {
      return;
    }
  }
}

std::optional<DecimalNumber> parseRadix(std::string_view s) {
  int radix = 8;
  if (startsWithNoCase(s, "&H"))
    radix = 16, s.remove_prefix(2);
  else if (startsWithNoCase(s, "&O"))
    s.remove_prefix(2);
  else
    s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  auto v = radixValue(s, radix);
  if (!v) return std::nullopt;
  return fromInt64(*v);
}

}  // namespace

std::optional<int32_t> radixValue(std::string_view digits, int radix) {
  uint64_t v = 0;
  for (char c : digits) {
    int d;
    if (isDigit(c))
      d = c - '0';
    else if (radix == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (radix == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return std::nullopt;
    if (d >= radix) return std::nullopt;
    v = v * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  if (v <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(v));
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

std::optional<DecimalNumber> parseNumber(std::string_view text, const RegionalSettings& rs) {
  std::string_view s = trimBlanks(text);
  Affixes a;
  readAffixes(s, a, rs, true);
  if (!s.empty() && s.front() == '&') {
    auto n = parseRadix(s.substr(0, s.find_first_of(" \t)")));
    if (!n) return std::nullopt;
    s.remove_prefix(std::min(s.size(), s.find_first_of(" \t)")));
    readAffixes(s, a, rs, false);
    if (a.paren && !consume(s, ")")) return std::nullopt;
    skipBlanks(s);
    if (!s.empty()) return std::nullopt;
    if (a.negative != a.paren) n->negative = !n->negative;
    return n;
  }

  DecimalNumber n;
  bool anyDigit = false;
  std::string digits;
  // Whole part: digits, with thousands separators between digits.
  while (!s.empty()) {
    if (isDigit(s.front())) {
      digits += s.front();
      s.remove_prefix(1);
      anyDigit = true;
    } else if (anyDigit && s.size() > rs.thousandsSeparator.size() &&
               s.substr(0, rs.thousandsSeparator.size()) == rs.thousandsSeparator &&
               !rs.thousandsSeparator.empty() && isDigit(s[rs.thousandsSeparator.size()])) {
      s.remove_prefix(rs.thousandsSeparator.size());
    } else {
      break;
    }
  }
  int fractionDigits = 0;
  if (consume(s, rs.decimalSeparator)) {
    while (!s.empty() && isDigit(s.front())) {
      digits += s.front();
      s.remove_prefix(1);
      ++fractionDigits;
      anyDigit = true;
    }
  }
  if (!anyDigit) return std::nullopt;
  int exponent = 0;
  if (!s.empty() &&
      (s.front() == 'E' || s.front() == 'e' || s.front() == 'D' || s.front() == 'd')) {
    std::string_view e = s.substr(1);
    bool negExp = false;
    if (!e.empty() && (e.front() == '+' || e.front() == '-')) {
      negExp = e.front() == '-';
      e.remove_prefix(1);
    }
    if (e.empty() || !isDigit(e.front())) return std::nullopt;
    long value = 0;
    while (!e.empty() && isDigit(e.front())) {
      if (value < 100000) value = value * 10 + (e.front() - '0');
      e.remove_prefix(1);
    }
    exponent = static_cast<int>(negExp ? -value : value);
    s = e;
  }
  readAffixes(s, a, rs, false);
  if (a.paren && !consume(s, ")")) return std::nullopt;
  skipBlanks(s);
  if (!s.empty()) return std::nullopt;

  size_t firstNonZero = digits.find_first_not_of('0');
  n.digits = firstNonZero == std::string::npos ? std::string() : digits.substr(firstNonZero);
  n.exponent = exponent - fractionDigits;
  // Trailing zeros carry no value; dropping them keeps the digit string short.
  while (!n.digits.empty() && n.digits.back() == '0') {
    n.digits.pop_back();
    ++n.exponent;
  }
  n.negative = (a.negative != a.paren) && !n.digits.empty();
  return n;
}

namespace {

// The digits read with from_chars (locale-independent, correctly rounded); nullopt when the
// value is too large for T, zero when too small.
template <class T>
std::optional<T> readFloating(const DecimalNumber& n) {
  if (n.digits.empty()) return T(0);
  std::string text = n.digits + "e" + std::to_string(n.exponent);
  T v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    if (n.exponent > 0) return std::nullopt;
    v = 0;
  }
  return n.negative ? -v : v;
}

}  // namespace

template <class T>
DecimalNumber shortest(T x) {
  DecimalNumber n;
  if (!std::isfinite(x) || x == 0) return n;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
  n.negative = s.front() == '-';
  if (n.negative) s.remove_prefix(1);
  size_t e = s.find('e');
  for (char c : s.substr(0, e))
    if (c != '.') n.digits += c;
  int exp10 = 0;
  std::string_view es = s.substr(e + 1);
  if (es.front() == '+') es.remove_prefix(1);
  std::from_chars(es.data(), es.data() + es.size(), exp10);
  n.exponent = exp10 - static_cast<int>(n.digits.size()) + 1;
  while (!n.digits.empty() && n.digits.back() == '0') {
    n.digits.pop_back();
    ++n.exponent;
  }
  return n;
}

DecimalNumber shortestDecimal(double x) { return shortest(x); }
DecimalNumber shortestDecimal(float x) { return shortest(x); }

double toDouble(const DecimalNumber& n) {
  auto v = readFloating<double>(n);
  if (!v) return n.negative ? -HUGE_VAL : HUGE_VAL;
  return *v;
}

std::optional<float> toFloat(const DecimalNumber& n) { return readFloating<float>(n); }

std::optional<int64_t> toScaled(const DecimalNumber& n) {
  if (n.digits.empty()) return 0;
  int shift = n.exponent + 4;  // digits × 10^shift is the scaled value
  std::string keep = n.digits;
  std::string dropped;
  if (shift >= 0) {
    if (keep.size() + static_cast<size_t>(shift) > 20) return std::nullopt;
    keep.append(static_cast<size_t>(shift), '0');
  } else {
    size_t drop = static_cast<size_t>(-shift);
    if (drop >= keep.size()) {
      dropped = std::string(drop - keep.size(), '0') + keep;
      keep.clear();
    } else {
      dropped = keep.substr(keep.size() - drop);
      keep.resize(keep.size() - drop);
    }
  }
  if (keep.size() > 20) return std::nullopt;
  unsigned __int128 v = 0;
  for (char c : keep) v = v * 10 + static_cast<unsigned>(c - '0');
  if (!dropped.empty()) {
    // Half to even on the digits dropped.
    char first = dropped.front();
    bool restNonZero = dropped.find_first_not_of('0', 1) != std::string::npos;
    bool up = first > '5' || (first == '5' && (restNonZero || (v & 1)));
    if (up) ++v;
  }
  unsigned __int128 limit =
      n.negative ? (static_cast<unsigned __int128>(INT64_MAX) + 1) : INT64_MAX;
  if (v > limit) return std::nullopt;
  if (n.negative) return static_cast<int64_t>(0 - static_cast<uint64_t>(v));
  return static_cast<int64_t>(v);
}

namespace {

// printf's %G with the decimal point replaced and a negative zero written as zero.
std::string gText(double x, int precision, std::string_view decimalSeparator) {
  if (x == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", precision, x);
  std::string out;
  for (const char* p = buf; *p; ++p) {
    if (*p == '.')
      out += decimalSeparator;
    else
      out += *p;
  }
  return out;
}

}  // namespace

std::string doubleText(double x, std::string_view decimalSeparator) {
  return gText(x, 15, decimalSeparator);
}
std::string singleText(float x, std::string_view decimalSeparator) {
  return gText(static_cast<double>(x), 7, decimalSeparator);
}

std::string currencyText(int64_t scaled, std::string_view decimalSeparator) {
  bool negative = scaled < 0;
  uint64_t u = negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  std::string out = negative ? "-" : "";
  out += std::to_string(u / 10000);
  uint64_t frac = u % 10000;
  if (frac) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04u", static_cast<unsigned>(frac));
    std::string f = buf;
    while (f.back() == '0') f.pop_back();
    out += decimalSeparator;
    out += f;
  }
  return out;
}

}  // namespace com::detail
