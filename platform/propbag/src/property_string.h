#pragma once
// The property string of a document template, as this service writes and reads it:
//
//   name=type:value;name=type:value;...
//
// name   a letter or "_" first, then letters, digits and "_"
// type   the variable type of the value: 2 Integer, 3 Long, 4 Single, 5 Double, 6 Currency,
//        7 Date, 8 String, 11 Boolean, 17 Byte
// value  numbers with a point as decimal separator, Booleans as -1 and 0, dates as
//        "YYYY-MM-DD HH:MM:SS"; in the value "\" is written "\\", ";" "\;", CR "\r", LF "\n"
//
// Example: "Nachrichtenart=8:12,30;lDocType=3:2;bPosteingang=11:-1". An empty string holds no
// property; an empty entry (";;") is passed over. Anything else raises error 5 naming the place.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "com/variant.h"

namespace propbag {

struct PropertyEntry {
  std::string name;
  int32_t varType = 8;
  com::Variant value;
};

// True for the variable types a property may have.
bool isPropertyType(int32_t varType);
bool isPropertyName(std::string_view name);

std::vector<PropertyEntry> parsePropertyString(std::string_view text);
std::string writePropertyString(const std::vector<PropertyEntry>& entries);

// A value converted to the property's type (Empty stays Empty); error 13 when it cannot be.
com::Variant asPropertyType(const com::Variant& value, int32_t varType);

}  // namespace propbag
