#include "value_kind.h"

#include <cmath>
#include <limits>
#include <string>

#include "com/convert.h"

namespace rowsetcore {

namespace {

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

bool startsWith(const std::string& s, std::string_view p) { return s.rfind(p, 0) == 0; }
bool contains(const std::string& s, std::string_view p) { return s.find(p) != std::string::npos; }

com::Variant wholeNumber(int64_t i) {
  if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
    return com::Variant(static_cast<int32_t>(i));
  return com::Variant(static_cast<double>(i));
}

com::Variant byValue(const Cell& v) {
  switch (v.kind) {
    case tsql::Value::Kind::Null:
      return com::Variant::null();
    case tsql::Value::Kind::Integer:
      return wholeNumber(v.i);
    case tsql::Value::Kind::Real:
      return com::Variant(v.r);
    case tsql::Value::Kind::Text:
      return com::Variant(v.text);
    case tsql::Value::Kind::Blob: {
      std::vector<com::Variant> bytes;
      bytes.reserve(v.text.size());
      for (unsigned char b : v.text) bytes.emplace_back(static_cast<uint8_t>(b));
      return com::Variant(com::Array::of(std::move(bytes), com::VarType::Byte));
    }
  }
  return com::Variant::null();
}

bool isNumber(const Cell& v) {
  return v.kind == tsql::Value::Kind::Integer || v.kind == tsql::Value::Kind::Real;
}
double numberOf(const Cell& v) {
  return v.kind == tsql::Value::Kind::Integer ? static_cast<double>(v.i) : v.r;
}

// A whole number of the column kind, when the value is one and fits; else the value as it is.
template <class T>
com::Variant integral(const Cell& v, int64_t lo, int64_t hi) {
  if (v.kind == tsql::Value::Kind::Integer)
    return v.i >= lo && v.i <= hi ? com::Variant(static_cast<T>(v.i)) : byValue(v);
  if (!isNumber(v)) return byValue(v);
  double d = numberOf(v);
  if (d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi))
    return byValue(v);
  return com::Variant(static_cast<T>(static_cast<int64_t>(d)));
}

int digits(std::string_view s, size_t pos, size_t n, bool& ok) {
  int v = 0;
  if (pos + n > s.size()) {
    ok = false;
    return 0;
  }
  for (size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') ok = false;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

ValueKind kindOfDeclType(std::string_view declType) {
  const std::string t = upper(declType);
  if (t.empty()) return ValueKind::Auto;
  if (startsWith(t, "DATE") || startsWith(t, "SMALLDATETIME") || startsWith(t, "TIME"))
    return ValueKind::Date;
  if (startsWith(t, "BIT") || startsWith(t, "BOOL")) return ValueKind::Boolean;
  if (startsWith(t, "TINYINT")) return ValueKind::Byte;
  if (startsWith(t, "SMALLINT")) return ValueKind::Integer;
  if (startsWith(t, "BIGINT")) return ValueKind::Auto;
  if (contains(t, "INT")) return ValueKind::Long;
  if (startsWith(t, "MONEY") || startsWith(t, "SMALLMONEY") || startsWith(t, "DECIMAL") ||
      startsWith(t, "NUMERIC"))
    return ValueKind::Currency;
  if (startsWith(t, "REAL")) return ValueKind::Single;
  if (startsWith(t, "FLOAT") || startsWith(t, "DOUBLE")) return ValueKind::Double;
  if (contains(t, "CHAR") || contains(t, "TEXT") || contains(t, "CLOB") ||
      startsWith(t, "UNIQUEIDENTIFIER") || startsWith(t, "SYSNAME") || startsWith(t, "XML"))
    return ValueKind::String;
  if (contains(t, "BINARY") || contains(t, "BLOB") || startsWith(t, "IMAGE") ||
      startsWith(t, "ROWVERSION") || startsWith(t, "TIMESTAMP"))
    return ValueKind::Binary;
  return ValueKind::Auto;
}

bool dateTextToDays(std::string_view s, double& days) {
  bool ok = true;
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return false;
  int y = digits(s, 0, 4, ok), m = digits(s, 5, 2, ok), d = digits(s, 8, 2, ok);
  int hh = 0, mm = 0, ss = 0;
  double fraction = 0;
  if (s.size() > 10) {
    if ((s[10] != ' ' && s[10] != 'T') || s.size() < 19 || s[13] != ':' || s[16] != ':')
      return false;
    hh = digits(s, 11, 2, ok), mm = digits(s, 14, 2, ok), ss = digits(s, 17, 2, ok);
    if (s.size() > 19) {
      if (s[19] != '.') return false;
      double scale = 0.1;
      for (size_t i = 20; i < s.size(); ++i, scale /= 10) {
        if (s[i] < '0' || s[i] > '9') return false;
        fraction += (s[i] - '0') * scale;
      }
    }
  }
  if (!ok || m < 1 || m > 12 || d < 1 || d > 31 || hh > 23 || mm > 59 || ss > 59) return false;
  // 30.12.1899 is day 0 of the platform, 25569 days before 01.01.1970.
  const double day = static_cast<double>(
      daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) + 25569);
  const double time = (hh * 3600 + mm * 60 + ss + fraction) / 86400.0;
  // Before day 0 the platform counts the time away from zero as well: -1.25 is 29.12.1899 06:00.
  days = day >= 0 ? day + time : day - time;
  return true;
}

Cell cellOf(const tsql::Value& v) {
  Cell c;
  c.kind = v.kind;
  c.i = v.i;
  c.r = v.r;
  c.text = v.text;
  return c;
}

void assignVariant(com::Variant& out, const Cell& v, ValueKind kind) {
  if (v.kind == tsql::Value::Kind::Text && (kind == ValueKind::String || kind == ValueKind::Auto) &&
      out.isString()) {
    out.stringValue().assign(v.text);
    return;
  }
  out = toVariant(v, kind);
}

com::Variant toVariant(const Cell& v, ValueKind kind) {
  if (v.kind == tsql::Value::Kind::Null) return com::Variant::null();
  switch (kind) {
    case ValueKind::Auto:
      return byValue(v);
    case ValueKind::Date: {
      double days = 0;
      if (v.kind == tsql::Value::Kind::Text && dateTextToDays(v.text, days))
        return com::Variant::date(days);
      return byValue(v);
    }
    case ValueKind::Long:
      return integral<int32_t>(v, std::numeric_limits<int32_t>::min(),
                               std::numeric_limits<int32_t>::max());
    case ValueKind::Integer:
      return integral<int16_t>(v, std::numeric_limits<int16_t>::min(),
                               std::numeric_limits<int16_t>::max());
    case ValueKind::Byte:
      return integral<uint8_t>(v, 0, 255);
    case ValueKind::Boolean:
      if (!isNumber(v)) return byValue(v);
      return com::Variant(numberOf(v) != 0);
    case ValueKind::Currency:
      if (!isNumber(v)) return byValue(v);
      if (v.kind == tsql::Value::Kind::Integer)
        return com::Variant::currency(v.i * com::Currency::kScale);
      return com::Variant(com::toCurrency(com::Variant(v.r)));
    case ValueKind::Double:
      if (!isNumber(v)) return byValue(v);
      return com::Variant(numberOf(v));
    case ValueKind::Single:
      if (!isNumber(v)) return byValue(v);
      return com::Variant(static_cast<float>(numberOf(v)));
    case ValueKind::String:
      if (v.kind == tsql::Value::Kind::Text) return com::Variant(v.text);
      return com::Variant(com::toString(byValue(v)));
    case ValueKind::Binary:
      return byValue(v);
  }
  return byValue(v);
}

}  // namespace rowsetcore
