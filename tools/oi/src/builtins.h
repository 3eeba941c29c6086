#pragma once
// The built-in functions of the language: CreateObject, UBound, LBound, Join and TypeName.
#include <string_view>
#include <vector>

#include "com/variant.h"

namespace oi {

// Calls the built-in `name` (any case) with the evaluated arguments. Raises 450 on a wrong
// number of arguments and the platform's errors on wrong values.
com::Variant callBuiltin(std::string_view name, std::vector<com::Variant>& args);

// The platform's TypeName of a value ("Long", "String()", "OIStSchlClass", "Nothing").
std::string typeName(const com::Variant& value);

// Unary minus, keeping the kind where the result fits it.
com::Variant negate(const com::Variant& value);

}  // namespace oi
