#pragma once
// The value readers and helpers the data classes use when they read row values into typed
// properties and check or format a value (the modules BSConvertierung and OIService). They
// hold no state; the program file only names who stamps an error they pass on.
#include <string>

#include "com/variant.h"
#include "errorhandling/errorhandling.h"

namespace bs {

// Null, the empty text and an unset value give the zero date (0); anything else is converted
// to a Date, and a conversion failing with 13 or 94 gives the zero date as well. Other errors
// go on with the context line "BSConvertierung.BS_gdtConvertDate".
double BS_gdtConvertDate(const com::Variant& vValue, const ProgramFile& program);

// The same for Currency: 0 for Null, empty and failed conversions (13, 94).
com::Currency BS_gcConvertCurrency(const com::Variant& vValue, const ProgramFile& program);

// The value by the named format "standard" (thousands separators, two decimals), Sunday the
// first day of the week, the week of 1 January the first week. The text "." or "," is first
// replaced by 0, in the caller's variable too.
std::string BS_gsTPFormat(com::Variant& vValue, const ProgramFile& program);

// True when element 0 of an entry of `vList` (an array of arrays, from index 0 to its upper
// bound) equals `vValue` as "=" compares (a Byte 2 equals an Integer 2). A list that is not an
// array of arrays raises to the caller.
bool OI_gbValueInList(const com::Variant& vValue, const com::Variant& vList);

}  // namespace bs
