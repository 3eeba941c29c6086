// Number patterns of Format. Numbers are rounded half away from zero on their decimal digits,
// as Format rounds (unlike CInt and CLng, which round half to even).
#include <cmath>
#include <cstdio>
#include <vector>

#include "com/convert.h"
#include "format_parts.h"

namespace com::detail {

namespace {

void normalize(DecimalNumber& n) {
  size_t first = n.digits.find_first_not_of('0');
  n.digits = first == std::string::npos ? std::string() : n.digits.substr(first);
  while (!n.digits.empty() && n.digits.back() == '0') {
    n.digits.pop_back();
    ++n.exponent;
  }
  if (n.digits.empty()) n.negative = false, n.exponent = 0;
}

DecimalNumber fromDouble(double x, int significant) {
  DecimalNumber n;
  if (x == 0 || !std::isfinite(x)) return n;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, x);
  std::string s = buf;
  n.negative = s.front() == '-';
  if (n.negative) s.erase(0, 1);
  size_t e = s.find('e');
  std::string mantissa = s.substr(0, e);
  int exp10 = std::stoi(s.substr(e + 1));
  for (char c : mantissa)
    if (c != '.') n.digits += c;
  n.exponent = exp10 - static_cast<int>(n.digits.size()) + 1;
  normalize(n);
  return n;
}

DecimalNumber fromInteger(int64_t v) {
  DecimalNumber n;
  n.negative = v < 0;
  uint64_t u = n.negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  n.digits = std::to_string(u);
  normalize(n);
  return n;
}

// The magnitude rounded to `decimals` places: whole digits ("0" at least) and exactly
// `decimals` fraction digits.
std::pair<std::string, std::string> roundTo(const DecimalNumber& n, int decimals) {
  std::string r = n.digits;
  int shift = n.exponent + decimals;
  if (shift >= 0) {
    r.append(static_cast<size_t>(shift), '0');
  } else {
    size_t drop = static_cast<size_t>(-shift);
    bool up;
    if (drop > r.size()) {
      up = false;
      r.clear();
    } else {
      up = r[r.size() - drop] >= '5';
      r.resize(r.size() - drop);
    }
    if (up) {
      int i = static_cast<int>(r.size()) - 1;
      while (i >= 0 && r[static_cast<size_t>(i)] == '9') r[static_cast<size_t>(i--)] = '0';
      if (i < 0)
        r.insert(r.begin(), '1');
      else
        ++r[static_cast<size_t>(i)];
    }
  }
  if (r.size() < static_cast<size_t>(decimals) + 1)
    r.insert(0, static_cast<size_t>(decimals) + 1 - r.size(), '0');
  std::string whole = r.substr(0, r.size() - static_cast<size_t>(decimals));
  size_t first = whole.find_first_not_of('0');
  whole = first == std::string::npos ? "0" : whole.substr(first);
  return {whole, r.substr(r.size() - static_cast<size_t>(decimals))};
}

std::vector<std::string_view> splitSections(std::string_view p) {
  std::vector<std::string_view> out;
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '"')
      quoted = !quoted;
    else if (!quoted && p[i] == '\\')
      ++i;
    else if (!quoted && p[i] == ';') {
      out.push_back(p.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(p.substr(start));
  return out;
}

size_t utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// One section of a number pattern, split into its parts.
struct Section {
  enum class Item { Literal, Whole, Point, Fraction, Exponent };
  std::vector<std::pair<Item, std::string>> items;  // in pattern order; literals with their text
  std::string wholePlaceholders, fractionPlaceholders;
  bool grouping = false;
  int scaleThousands = 0, percent = 0;
  bool exponent = false, exponentAlwaysSigned = false;
  std::string exponentLetter;
  int exponentDigits = 0;
};

Section parseSection(std::string_view p) {
  Section s;
  bool afterPoint = false;
  int pendingCommas = 0;  // commas after the last whole placeholder, not yet known as grouping
  auto addLiteral = [&](std::string text) {
    if (!s.items.empty() && s.items.back().first == Section::Item::Literal)
      s.items.back().second += text;
    else
      s.items.emplace_back(Section::Item::Literal, std::move(text));
  };
  for (size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    if (s.exponent && (c == '0' || c == '#')) {
      ++s.exponentDigits;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        if (s.fractionPlaceholders.empty()) s.items.emplace_back(Section::Item::Fraction, "");
        s.fractionPlaceholders += c;
      } else {
        if (pendingCommas) s.grouping = true;
        pendingCommas = 0;
        if (s.wholePlaceholders.empty()) s.items.emplace_back(Section::Item::Whole, "");
        s.wholePlaceholders += c;
      }
    } else if (c == ',' && !afterPoint) {
      if (!s.wholePlaceholders.empty()) ++pendingCommas;
    } else if (c == '.' && !afterPoint) {
      s.scaleThousands += pendingCommas;
      pendingCommas = 0;
      afterPoint = true;
      s.items.emplace_back(Section::Item::Point, "");
    } else if ((c == 'E' || c == 'e') && i + 1 < p.size() && (p[i + 1] == '+' || p[i + 1] == '-') &&
               !s.exponent) {
      s.exponent = true;
      s.exponentAlwaysSigned = p[i + 1] == '+';
      s.exponentLetter = std::string(1, c);
      s.items.emplace_back(Section::Item::Exponent, "");
      ++i;
    } else if (c == '%') {
      ++s.percent;
      addLiteral("%");
    } else if (c == '"') {
      size_t end = p.find('"', i + 1);
      if (end == std::string_view::npos) end = p.size();
      addLiteral(std::string(p.substr(i + 1, end - i - 1)));
      i = end;
    } else if (c == '\\' && i + 1 < p.size()) {
      size_t len = utf8Length(static_cast<unsigned char>(p[i + 1]));
      addLiteral(std::string(p.substr(i + 1, len)));
      i += len;
    } else {
      size_t len = utf8Length(static_cast<unsigned char>(c));
      addLiteral(std::string(p.substr(i, len)));
      i += len - 1;
    }
  }
  s.scaleThousands += pendingCommas;
  return s;
}

std::string group(const std::string& whole, const std::string& separator) {
  std::string out;
  size_t n = whole.size();
  for (size_t i = 0; i < n; ++i) {
    out += whole[i];
    size_t left = n - i - 1;
    if (left && left % 3 == 0) out += separator;
  }
  return out;
}

std::string render(DecimalNumber n, const Section& s, const RegionalSettings& rs) {
  n.negative = false;
  n.exponent += 2 * s.percent - 3 * s.scaleThousands;
  if (n.digits.empty()) n.exponent = 0;
  int decimals = static_cast<int>(s.fractionPlaceholders.size());
  int exp10 = 0;
  if (s.exponent && !n.digits.empty()) {
    // Normalise so that the mantissa has as many whole digits as the pattern has placeholders.
    int wholeDigits = std::max<int>(1, static_cast<int>(s.wholePlaceholders.size()));
    int leading = static_cast<int>(n.digits.size()) + n.exponent - 1;
    exp10 = leading - (wholeDigits - 1);
    n.exponent -= exp10;
    if (static_cast<int>(roundTo(n, decimals).first.size()) > wholeDigits) {
      ++exp10;
      --n.exponent;
    }
  }
  auto [whole, fraction] = roundTo(n, decimals);

  // Fraction: "0" places always, "#" places only up to the last digit that is not zero.
  size_t keep = 0;
  for (size_t i = 0; i < fraction.size(); ++i)
    if (s.fractionPlaceholders[i] == '0' || fraction[i] != '0') keep = i + 1;
  fraction.resize(keep);

  // Whole part: at least as many digits as there are placeholders from the first "0" on.
  size_t firstZero = s.wholePlaceholders.find('0');
  size_t minDigits = firstZero == std::string::npos ? 0 : s.wholePlaceholders.size() - firstZero;
  if (whole == "0" && minDigits == 0) whole.clear();
  if (whole.size() < minDigits) whole.insert(0, minDigits - whole.size(), '0');
  if (s.grouping) whole = group(whole, rs.thousandsSeparator);

  std::string out;
  for (const auto& [item, text] : s.items) {
    switch (item) {
      case Section::Item::Literal:
        out += text;
        break;
      case Section::Item::Whole:
        out += whole;
        break;
      case Section::Item::Point:
        out += rs.decimalSeparator;
        break;
      case Section::Item::Fraction:
        out += fraction;
        break;
      case Section::Item::Exponent: {
        out += s.exponentLetter;
        if (exp10 < 0)
          out += '-';
        else if (s.exponentAlwaysSigned)
          out += '+';
        std::string digits = std::to_string(exp10 < 0 ? -exp10 : exp10);
        if (digits.size() < static_cast<size_t>(s.exponentDigits))
          digits.insert(0, static_cast<size_t>(s.exponentDigits) - digits.size(), '0');
        out += digits;
        break;
      }
    }
  }
  return out;
}

}  // namespace

DecimalNumber decimalOf(const Variant& v) {
  switch (v.type()) {
    case VarType::Currency: {
      DecimalNumber n = fromInteger(v.currencyValue().scaled);
      if (!n.digits.empty()) n.exponent -= 4;
      return n;
    }
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte:
    case VarType::Boolean:
      return fromInteger(toLong(v));
    case VarType::Single:
      return fromDouble(v.singleValue(), 7);
    default:
      return fromDouble(toDouble(v), 15);
  }
}

std::string formatNumber(const DecimalNumber& n, std::string_view pattern,
                         const RegionalSettings& rs) {
  std::vector<std::string_view> sections = splitSections(pattern);
  bool zero = n.digits.empty();
  if (n.negative && sections.size() >= 2 && !sections[1].empty())
    return render(n, parseSection(sections[1]), rs);
  if (zero && sections.size() >= 3 && !sections[2].empty())
    return render(n, parseSection(sections[2]), rs);
  std::string body = render(n, parseSection(sections[0]), rs);
  // A negative number that rounds to zero is written without its sign.
  bool allZero = body.find_first_of("123456789") == std::string::npos;
  return n.negative && !allZero ? "-" + body : body;
}

std::string formatNullSection(std::string_view pattern) {
  std::vector<std::string_view> sections = splitSections(pattern);
  if (sections.size() < 4) return {};
  Section s = parseSection(sections[3]);
  std::string out;
  for (const auto& [item, text] : s.items)
    if (item == Section::Item::Literal) out += text;
  return out;
}

}  // namespace com::detail
