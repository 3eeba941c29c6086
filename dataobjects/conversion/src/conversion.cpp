#include "conversion/conversion.h"

#include "com/convert.h"
#include "com/format.h"

namespace bs {

namespace {

ErrorRoutine convertierung(const ProgramFile& program) {
  return ErrorRoutine::module(program, "BSConvertierung.");
}

// Null, or a value that "=" finds equal to the empty text: Empty and the empty text (a number,
// a date or an object never equals it; an array raises 13 in the conversion all the same).
// Asked directly, as the readers run for every value of a row walk.
bool isUnset(const com::Variant& v) {
  return v.isNull() || v.isEmpty() || (v.isString() && v.stringValue().empty());
}

// The reader pattern of both value readers: `zero` for an unset value and for a value the
// conversion cannot take (13, 94); other errors go on with the module's context line.
template <class T, class Convert>
T readValue(const com::Variant& v, const ProgramFile& program, std::string_view operation, T zero,
            Convert convert) {
  try {
    if (isUnset(v)) return zero;
    return convert(v);
  } catch (...) {
    com::Error e = currentError();
    if (e.number() == com::err::TypeMismatch || e.number() == com::err::InvalidUseOfNull)
      return zero;
    convertierung(program).raise(operation, std::move(e));
  }
}

}  // namespace

double BS_gdtConvertDate(const com::Variant& vValue, const ProgramFile& program) {
  if (vValue.type() == com::VarType::Date) return vValue.dateValue();  // what a row walk reads
  return readValue<double>(vValue, program, "BS_gdtConvertDate", 0.0,
                           [](const com::Variant& v) { return com::toDate(v); });
}

com::Currency BS_gcConvertCurrency(const com::Variant& vValue, const ProgramFile& program) {
  if (vValue.type() == com::VarType::Currency) return vValue.currencyValue();
  return readValue<com::Currency>(vValue, program, "BS_gcConvertCurrency", com::Currency{},
                                  [](const com::Variant& v) { return com::toCurrency(v); });
}

std::string BS_gsTPFormat(com::Variant& vValue, const ProgramFile& program) {
  return convertierung(program).run("BS_gsTPFormat", [&] {
    if (vValue.isString() && (vValue.stringValue() == "." || vValue.stringValue() == ","))
      vValue = com::Variant(int16_t{0});
    // Format gives Null for Null, which a String result cannot take.
    if (vValue.isNull()) com::raise(com::err::InvalidUseOfNull);
    return com::format(vValue, "standard", com::FirstDayOfWeek::Sunday, com::FirstWeekOfYear::Jan1);
  });
}

bool OI_gbValueInList(const com::Variant& vValue, const com::Variant& vList) {
  const com::Array& list = vList.array();
  for (int32_t i = 0; i <= list.ubound(); ++i) {
    if (com::equals(list.at({i}).array().at({0}), vValue)) return true;
  }
  return false;
}

}  // namespace bs
