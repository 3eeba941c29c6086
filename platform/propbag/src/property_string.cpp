#include "property_string.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "com/convert.h"
#include "com/error.h"

namespace propbag {

namespace {

constexpr const char* kSource = "propbag.PrCPropertyColClass";

[[noreturn]] void malformed(size_t at, std::string_view why) {
  com::raise(com::err::InvalidCall, kSource,
             fmt::format("Ungültige Eigenschaftszeichenfolge an Stelle {}: {}", at + 1, why));
}

std::string escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case ';':
        out += "\\;";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The text of a value in the string; Empty is written as an empty text.
std::string valueText(const com::Variant& v, int32_t varType) {
  if (v.isEmpty() || v.isNull()) return {};
  switch (varType) {
    case 2:
    case 3:
    case 17:
      return std::to_string(com::toLong(v));
    case 4:
    case 5:
      return fmt::format("{}", com::toDouble(v));
    case 6: {
      // The magnitude unsigned: the smallest amount has no positive counterpart.
      const int64_t scaled = com::toCurrency(v).scaled;
      const uint64_t magnitude = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : scaled;
      return fmt::format("{}{}.{:04}", scaled < 0 ? "-" : "", magnitude / 10000, magnitude % 10000);
    }
    case 7: {
      const com::DateParts p = com::dateParts(com::toDate(v));
      return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", p.year, p.month, p.day, p.hour,
                         p.minute, p.second);
    }
    case 11:
      return com::toBoolean(v) ? "-1" : "0";
    default:
      return com::toString(v);
  }
}

// An amount written as this service writes it ("-12.3456", at most four decimals), read
// exactly: a double holds the largest amounts only to about a tenth. Other number texts give
// nothing and are read as a number.
std::optional<com::Currency> exactCurrency(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals =
      point == text.npos ? std::string_view() : text.substr(point + 1);
  auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() || decimals.size() > 4 || !digits(whole) || !digits(decimals))
    return std::nullopt;
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  auto append = [&](char digit) {
    const uint64_t d = static_cast<uint64_t>(digit - '0');
    if (magnitude > (limit - d) / 10)
      com::raise(com::err::Overflow, std::string(com::kRuntimeSource));
    magnitude = magnitude * 10 + d;
  };
  for (char c : whole) append(c);
  for (size_t i = 0; i < 4; ++i) append(i < decimals.size() ? decimals[i] : '0');
  return com::Currency{negative ? static_cast<int64_t>(0 - magnitude)
                                : static_cast<int64_t>(magnitude)};
}

template <class T>
bool parseWhole(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

com::Variant valueOf(std::string_view text, int32_t varType, size_t at) {
  if (varType == 8) return com::Variant(std::string(text));
  if (text.empty()) return com::Variant();
  int64_t whole = 0;
  switch (varType) {
    case 2:
    case 3:
    case 17:
    case 11:
      if (!parseWhole(text, whole)) malformed(at, "keine ganze Zahl");
      if (varType == 11) return com::Variant(whole != 0);
      return asPropertyType(com::Variant(static_cast<double>(whole)), varType);
    case 6:
      if (auto amount = exactCurrency(text)) return com::Variant(*amount);
      [[fallthrough]];
    case 4:
    case 5: {
      double d = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
      if (ec != std::errc() || end != text.data() + text.size()) malformed(at, "keine Zahl");
      return asPropertyType(com::Variant(d), varType);
    }
    case 7: {
      int y, mo, d, h = 0, mi = 0, s = 0;
      if (std::sscanf(std::string(text).c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &y, &mo, &d, &h, &mi,
                      &s) < 3)
        malformed(at, "kein Datum");
      return com::Variant::date(com::dateSerial(y, mo, d) + com::timeSerial(h, mi, s));
    }
    default:
      malformed(at, "unbekannter Typ");
  }
}

}  // namespace

bool isPropertyType(int32_t t) {
  return t == 2 || t == 3 || t == 4 || t == 5 || t == 6 || t == 7 || t == 8 || t == 11 || t == 17;
}

bool isPropertyName(std::string_view name) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (name.empty() || !letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

com::Variant asPropertyType(const com::Variant& value, int32_t varType) {
  if (value.isEmpty()) return value;
  switch (varType) {
    case 2:
      return com::Variant(com::toInteger(value));
    case 3:
      return com::Variant(com::toLong(value));
    case 4:
      return com::Variant(com::toSingle(value));
    case 5:
      return com::Variant(com::toDouble(value));
    case 6:
      return com::Variant(com::toCurrency(value));
    case 7:
      return com::Variant::date(com::toDate(value));
    case 11:
      return com::Variant(com::toBoolean(value));
    case 17:
      return com::Variant(com::toByte(value));
    default:
      return com::Variant(com::toString(value));
  }
}

std::vector<PropertyEntry> parsePropertyString(std::string_view text) {
  std::vector<PropertyEntry> out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    if (text[pos] == ';') {  // an empty entry
      ++pos;
      continue;
    }
    const size_t eq = text.find('=', pos);
    const size_t colon = eq == text.npos ? text.npos : text.find(':', eq);
    if (eq == text.npos || colon == text.npos) malformed(start, "erwartet Name=Typ:Wert");
    PropertyEntry e;
    e.name = std::string(text.substr(pos, eq - pos));
    if (!isPropertyName(e.name)) malformed(start, "ungültiger Name");
    if (!parseWhole(text.substr(eq + 1, colon - eq - 1), e.varType) || !isPropertyType(e.varType))
      malformed(eq + 1, "ungültiger Typ");
    std::string raw;
    pos = colon + 1;
    for (; pos < text.size() && text[pos] != ';'; ++pos) {
      if (text[pos] != '\\') {
        raw += text[pos];
        continue;
      }
      if (++pos == text.size()) malformed(pos - 1, "\\ am Ende");
      switch (text[pos]) {
        case '\\':
          raw += '\\';
          break;
        case ';':
          raw += ';';
          break;
        case 'r':
          raw += '\r';
          break;
        case 'n':
          raw += '\n';
          break;
        default:
          malformed(pos - 1, "unbekannte Folge nach \\");
      }
    }
    e.value = valueOf(raw, e.varType, colon + 1);
    out.push_back(std::move(e));
  }
  return out;
}

std::string writePropertyString(const std::vector<PropertyEntry>& entries) {
  std::string out;
  for (const auto& e : entries) {
    if (!out.empty()) out += ';';
    out += fmt::format("{}={}:{}", e.name, e.varType, escape(valueText(e.value, e.varType)));
  }
  return out;
}

}  // namespace propbag
