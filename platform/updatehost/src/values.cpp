#include "values.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "com/convert.h"

namespace updatehost {

namespace {

enum class Kind { None, Long, Integer, Byte, Boolean, Currency, Double, Date, Text };

Kind kindOf(const std::string& declaredType) {
  std::string t;
  for (char c : declaredType) {
    if (c == '(' || c == ' ') break;
    t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (t.empty()) return Kind::None;
  if (t == "INT" || t == "INTEGER" || t == "BIGINT") return Kind::Long;
  if (t == "SMALLINT") return Kind::Integer;
  if (t == "TINYINT") return Kind::Byte;
  if (t == "BIT") return Kind::Boolean;
  if (t == "MONEY" || t == "SMALLMONEY" || t == "DECIMAL" || t == "NUMERIC") return Kind::Currency;
  if (t == "FLOAT" || t == "REAL" || t == "DOUBLE") return Kind::Double;
  if (t == "DATETIME" || t == "DATE" || t == "SMALLDATETIME" || t == "DATETIME2") return Kind::Date;
  return Kind::Text;
}

// "YYYY-MM-DD[ HH:MM[:SS]]" -> days; false when the text has another form.
bool parseStoredDate(const std::string& text, double& days) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s);
  if (n < 3) return false;
  const double time = com::timeSerial(h, mi, s);
  const double date = com::dateSerial(y, mo, d);
  days = date >= 0 ? date + time : date - time;  // the time counts away from day 0
  return true;
}

com::Variant wholeNumber(int64_t v) {
  if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
    return com::Variant(static_cast<int32_t>(v));
  return com::Variant(static_cast<double>(v));
}

double numberOf(const tsql::Value& v) {
  switch (v.kind) {
    case tsql::Value::Kind::Integer:
      return static_cast<double>(v.i);
    case tsql::Value::Kind::Real:
      return v.r;
    default:
      return com::val(v.text);
  }
}

com::Variant storedKind(const tsql::Value& v) {
  switch (v.kind) {
    case tsql::Value::Kind::Null:
      return com::Variant::null();
    case tsql::Value::Kind::Integer:
      return wholeNumber(v.i);
    case tsql::Value::Kind::Real:
      return com::Variant(v.r);
    default:
      return com::Variant(v.text);
  }
}

}  // namespace

com::Variant toVariant(const tsql::Value& value, const std::string& declaredType) {
  if (value.isNull()) return com::Variant::null();
  const bool numeric =
      value.kind == tsql::Value::Kind::Integer || value.kind == tsql::Value::Kind::Real;
  switch (kindOf(declaredType)) {
    case Kind::None:
      return storedKind(value);
    case Kind::Text:
      return com::Variant(value.kind == tsql::Value::Kind::Text ||
                                  value.kind == tsql::Value::Kind::Blob
                              ? value.text
                              : com::toString(storedKind(value)));
    case Kind::Date: {
      double days = 0;
      if (numeric) return com::Variant::date(numberOf(value));
      if (parseStoredDate(value.text, days)) return com::Variant::date(days);
      return com::Variant(value.text);
    }
    default:
      break;
  }
  if (!numeric) return storedKind(value);  // text in a number column stays what it is
  const com::Variant number = storedKind(value);
  switch (kindOf(declaredType)) {
    case Kind::Long:
      return value.kind == tsql::Value::Kind::Integer ? wholeNumber(value.i)
                                                      : com::Variant(value.r);
    case Kind::Integer:
      return com::Variant(com::toInteger(number));
    case Kind::Byte:
      return com::Variant(com::toByte(number));
    case Kind::Boolean:
      return com::Variant(numberOf(value) != 0);
    case Kind::Currency:
      return com::Variant(com::toCurrency(number));
    default:
      return com::Variant(numberOf(value));
  }
}

std::string storedDateText(double days, bool withTime) {
  const com::DateParts p = com::dateParts(days);
  if (!withTime) return fmt::format("{:04}-{:02}-{:02} 00:00:00", p.year, p.month, p.day);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", p.year, p.month, p.day, p.hour,
                     p.minute, p.second);
}

}  // namespace updatehost
