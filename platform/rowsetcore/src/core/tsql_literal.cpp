#include "tsql_literal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "com/convert.h"
#include "tsql/database.h"
#include "tsql/quote.h"

namespace rowsetcore {

namespace {

std::string currencyText(com::Currency c) {
  const bool negative = c.scaled < 0;
  const uint64_t magnitude =
      negative ? static_cast<uint64_t>(-(c.scaled + 1)) + 1 : static_cast<uint64_t>(c.scaled);
  std::string whole = std::to_string(magnitude / com::Currency::kScale);
  std::string fraction =
      std::to_string(magnitude % com::Currency::kScale + com::Currency::kScale).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

std::string doubleText(double d) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  std::string s(buf, end);
  // the layer reads a bare exponent form like 1e+20 as a number too, but keep it plain
  return s;
}

// A stored date text as an ISO 8601 literal ("YYYY-MM-DDTHH:MM:SS"), which T-SQL reads the
// same under every date order of the session.
std::string isoLiteral(std::string stored) {
  if (stored.size() > 10 && stored[10] == ' ') stored[10] = 'T';
  return tsql::quoteText(stored);
}

std::string dateLiteral(const com::Variant& v) {
  if (v.isString()) {
    if (v.stringValue().empty()) return "NULL";
    return isoLiteral(tsql::normaliseDateText(v.stringValue()));
  }
  const double days = com::toDate(v);
  if (days == 0) return "NULL";  // the zero date stands for an absent date
  return isoLiteral(dateText(days));
}

}  // namespace

std::string dateText(double days) {
  const com::DateParts p = com::dateParts(days);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return buf;
}

std::string tsqlLiteral(const com::Variant& v, ValueKind kind) {
  if (v.isNull()) return "NULL";
  switch (kind) {
    case ValueKind::Date:
      return dateLiteral(v);
    case ValueKind::Long:
      return std::to_string(com::toLong(v));
    case ValueKind::Integer:
      return std::to_string(com::toInteger(v));
    case ValueKind::Byte:
      return std::to_string(com::toByte(v));
    case ValueKind::Boolean:
      return com::toBoolean(v) ? "1" : "0";
    case ValueKind::Currency:
      return currencyText(com::toCurrency(v));
    case ValueKind::Double:
    case ValueKind::Single:
      return doubleText(com::toDouble(v));
    case ValueKind::String:
      return tsql::quoteUnicodeText(com::toString(v));
    case ValueKind::Auto:
    case ValueKind::Binary:
      if (v.isString()) return tsql::quoteUnicodeText(v.stringValue());
      if (v.type() == com::VarType::Date) return isoLiteral(dateText(v.dateValue()));
      if (v.type() == com::VarType::Currency) return currencyText(v.currencyValue());
      if (v.type() == com::VarType::Boolean) return v.boolValue() ? "1" : "0";
      if (v.isNumeric()) return doubleText(com::toDouble(v));
      return tsql::quoteUnicodeText(com::toString(v));
  }
  return "NULL";
}

}  // namespace rowsetcore
