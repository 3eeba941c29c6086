// The conversion functions (CLng, CInt, CByte, CBool, CSng, CDbl, CCur, CDate, CStr).
#include "com/convert.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "calendar.h"
#include "com/error.h"
#include "com/regional.h"
#include "date_text.h"
#include "number_text.h"

namespace com {

namespace {

bool isTrueText(std::string_view s, const RegionalSettings& rs) {
  return equalsNoCase(s, rs.trueText) || equalsNoCase(s, "True");
}
bool isFalseText(std::string_view s, const RegionalSettings& rs) {
  return equalsNoCase(s, rs.falseText) || equalsNoCase(s, "False");
}

// A text read as a number: a number under the regional settings, or the Boolean texts.
detail::DecimalNumber numberOfText(const std::string& text) {
  const RegionalSettings& rs = regional();
  if (auto n = detail::parseNumber(text, rs)) return *n;
  std::string_view t = detail::trimBlanks(text);
  if (isTrueText(t, rs)) return detail::DecimalNumber{true, "1", 0};
  if (isFalseText(t, rs)) return detail::DecimalNumber{};
  raise(err::TypeMismatch);
}

[[noreturn]] void raiseForKind(const Variant& v) {
  if (v.isNull()) raise(err::InvalidUseOfNull);
  raise(err::TypeMismatch);
}

// Whole-number conversion: round half to even, then check the bounds of the target kind.
template <class T>
T wholeNumber(const Variant& v) {
  constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
  // Whole numbers need no rounding: only the bounds of the target kind.
  auto whole = [&](int64_t n) {
    if (n < static_cast<int64_t>(lo) || n > static_cast<int64_t>(hi)) raise(err::Overflow);
    return static_cast<T>(n);
  };
  switch (v.type()) {
    case VarType::Long:
      return whole(v.longValue());
    case VarType::Integer:
      return whole(v.integerValue());
    case VarType::Byte:
      return whole(v.byteValue());
    case VarType::Boolean:
      return whole(v.boolValue() ? -1 : 0);
    case VarType::Empty:
      return 0;
    case VarType::Currency: {
      int64_t s = v.currencyValue().scaled;
      int64_t q = s / Currency::kScale, r = s % Currency::kScale;
      if (r > 5000 || (r == 5000 && (q & 1))) ++q;
      if (r < -5000 || (r == -5000 && (q & 1))) --q;
      return whole(q);
    }
    default: {
      double d = roundHalfEven(toDouble(v));
      if (!(d >= lo && d <= hi)) raise(err::Overflow);  // NaN fails too
      return static_cast<T>(d);
    }
  }
}

// A Double goes to Currency through its shortest decimal text, so that 1.00005 is read as
// written and rounds to even (1), not through the binary product 10000.500000000002.
Currency currencyOf(const detail::DecimalNumber& n) {
  auto s = detail::toScaled(n);
  if (!s) raise(err::Overflow);
  return Currency{*s};
}

}  // namespace

double roundHalfEven(double x) {
  if (!std::isfinite(x)) return x;
  double f = std::floor(x);
  double diff = x - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

double toDouble(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty:
      return 0;
    case VarType::Integer:
      return v.integerValue();
    case VarType::Long:
      return v.longValue();
    case VarType::Single:
      return v.singleValue();
    case VarType::Double:
      return v.doubleValue();
    case VarType::Currency:
      return v.currencyValue().toDouble();
    case VarType::Date:
      return v.dateValue();
    case VarType::Boolean:
      return v.boolValue() ? -1 : 0;
    case VarType::Byte:
      return v.byteValue();
    case VarType::String: {
      double d = detail::toDouble(numberOfText(v.stringValue()));
      if (!std::isfinite(d)) raise(err::Overflow);
      return d;
    }
    default:
      raiseForKind(v);
  }
}

int32_t toLong(const Variant& v) { return wholeNumber<int32_t>(v); }
int16_t toInteger(const Variant& v) { return wholeNumber<int16_t>(v); }
uint8_t toByte(const Variant& v) { return wholeNumber<uint8_t>(v); }

bool toBoolean(const Variant& v) {
  switch (v.type()) {
    case VarType::Boolean:
      return v.boolValue();
    case VarType::Currency:
      return v.currencyValue().scaled != 0;
    case VarType::String: {
      const RegionalSettings& rs = regional();
      std::string_view t = detail::trimBlanks(v.stringValue());
      if (isTrueText(t, rs)) return true;
      if (isFalseText(t, rs)) return false;
      return toDouble(v) != 0;
    }
    default:
      return toDouble(v) != 0;
  }
}

float toSingle(const Variant& v) {
  if (v.type() == VarType::Single) return v.singleValue();
  if (v.isString()) {
    // Straight from the digits to Single precision, so that the text is rounded once.
    auto f = detail::toFloat(numberOfText(v.stringValue()));
    if (!f) raise(err::Overflow);
    return *f;
  }
  double d = toDouble(v);
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) raise(err::Overflow);
  return static_cast<float>(d);
}

Currency toCurrency(const Variant& v) {
  switch (v.type()) {
    case VarType::Currency:
      return v.currencyValue();
    case VarType::String:
      return currencyOf(numberOfText(v.stringValue()));
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte:
    case VarType::Boolean:
      return Currency{static_cast<int64_t>(toDouble(v)) * Currency::kScale};
    case VarType::Single:
      return currencyOf(detail::shortestDecimal(v.singleValue()));
    default: {
      double d = toDouble(v);
      if (!std::isfinite(d)) raise(err::Overflow);
      return currencyOf(detail::shortestDecimal(d));
    }
  }
}

double toDate(const Variant& v) {
  double d;
  switch (v.type()) {
    case VarType::Date:
      return v.dateValue();
    case VarType::String: {
      auto parsed = detail::parseDate(v.stringValue(), regional());
      if (!parsed) raise(err::TypeMismatch);
      return *parsed;
    }
    default:
      d = toDouble(v);
  }
  if (!(d > detail::kMinDate - 1 && d < detail::kMaxDate + 1)) raise(err::Overflow);
  return d;
}

std::string toString(const Variant& v) {
  const RegionalSettings& rs = regional();
  switch (v.type()) {
    case VarType::Empty:
      return {};
    case VarType::String:
      return v.stringValue();
    case VarType::Integer:
      return std::to_string(v.integerValue());
    case VarType::Long:
      return std::to_string(v.longValue());
    case VarType::Byte:
      return std::to_string(v.byteValue());
    case VarType::Boolean:
      return v.boolValue() ? rs.trueText : rs.falseText;
    case VarType::Double:
      return detail::doubleText(v.doubleValue(), rs.decimalSeparator);
    case VarType::Single:
      return detail::singleText(v.singleValue(), rs.decimalSeparator);
    case VarType::Currency:
      return detail::currencyText(v.currencyValue().scaled, rs.decimalSeparator);
    case VarType::Date:
      return detail::dateText(v.dateValue(), rs);
    case VarType::Error:
      if (v.isMissing()) raise(err::TypeMismatch);
      return "Error " + std::to_string(v.errorValue());
    default:
      raiseForKind(v);
  }
}

Variant toVariantOf(VarType kind, const Variant& v) {
  switch (kind) {
    case VarType::Empty:
      return Variant();
    case VarType::Null:
      return Variant::null();
    case VarType::Integer:
      return Variant(toInteger(v));
    case VarType::Long:
      return Variant(toLong(v));
    case VarType::Single:
      return Variant(toSingle(v));
    case VarType::Double:
      return Variant(toDouble(v));
    case VarType::Currency:
      return Variant(toCurrency(v));
    case VarType::Date:
      return Variant::date(toDate(v));
    case VarType::String:
      return Variant(toString(v));
    case VarType::Boolean:
      return Variant(toBoolean(v));
    case VarType::Byte:
      return Variant(toByte(v));
    case VarType::Variant:
      return v;
    case VarType::Object:
      if (v.isObject()) return v;
      raise(err::TypeMismatch);
    case VarType::Error:
      if (v.type() == VarType::Error) return v;
      return Variant::error(toLong(v));
  }
  raise(err::TypeMismatch);
}

}  // namespace com
