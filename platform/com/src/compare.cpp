// The "=" operator of the platform on two values.
#include <cmath>

#include "com/convert.h"
#include "com/error.h"
#include "com/regional.h"
#include "date_text.h"
#include "number_text.h"

namespace com {

namespace {

bool isNumberKind(VarType t) {
  switch (t) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Date:
    case VarType::Boolean:
    case VarType::Byte:
      return true;
    default:
      return false;
  }
}

// A number against a text: equal when the text reads as the same number (a date as the same
// date); a text that is no number equals no number.
bool numberEqualsText(const Variant& number, const std::string& text) {
  if (text.empty()) return false;        // reads as neither a number nor a date
  if (number.type() == VarType::Date) {  // a date against a date text, as dates
    auto d = detail::parseDate(text, regional());
    return d && *d == number.dateValue();
  }
  auto n = detail::parseNumber(text, regional());
  if (!n) return false;
  if (number.type() == VarType::Currency) {
    auto s = detail::toScaled(*n);
    return s && *s == number.currencyValue().scaled;
  }
  return toDouble(number) == detail::toDouble(*n);
}

}  // namespace

bool equals(const Variant& a, const Variant& b) {
  VarType ta = a.type(), tb = b.type();
  if (ta == VarType::Null || tb == VarType::Null) return false;
  if (a.isArray() || b.isArray()) raise(err::TypeMismatch);
  if (ta == VarType::Empty && tb == VarType::Empty) return true;
  if (ta == VarType::String && tb == VarType::String) return a.stringValue() == b.stringValue();
  if (ta == VarType::Empty)
    return tb == VarType::String ? b.stringValue().empty() : equals(Variant(int16_t{0}), b);
  if (tb == VarType::Empty) return equals(b, a);
  if (ta == VarType::Object || tb == VarType::Object) {
    return ta == tb && a.objectValue() == b.objectValue();
  }
  if (ta == VarType::Error || tb == VarType::Error)
    return ta == tb && a.errorValue() == b.errorValue();
  if (isNumberKind(ta) && isNumberKind(tb)) {
    if (ta == VarType::Currency && tb == VarType::Currency)
      return a.currencyValue() == b.currencyValue();
    return toDouble(a) == toDouble(b);
  }
  if (isNumberKind(ta) && tb == VarType::String) return numberEqualsText(a, b.stringValue());
  if (ta == VarType::String && isNumberKind(tb)) return numberEqualsText(b, a.stringValue());
  return false;
}

}  // namespace com
