#include "builtins.h"

#include <limits>
#include <string>

#include "com/convert.h"
#include "com/error.h"
#include "com/object.h"
#include "com/registry.h"
#include "keywords.h"

namespace oi {
namespace {

void requireArgs(const std::vector<com::Variant>& args, size_t least, size_t most) {
  if (args.size() < least || args.size() > most) com::raise(com::err::WrongNumberOfArguments);
}

const com::Array& arrayArg(const com::Variant& v) {
  if (!v.isArray()) com::raise(com::err::TypeMismatch);
  return v.array();
}

int dimensionArg(const std::vector<com::Variant>& args) {
  return args.size() > 1 ? com::toLong(args[1]) : 1;
}

com::Variant join(const std::vector<com::Variant>& args) {
  const com::Array& a = arrayArg(args[0]);
  if (a.rank() > 1) com::raise(com::err::InvalidCall);
  std::string delimiter = args.size() > 1 ? com::toString(args[1]) : " ";
  std::string out;
  bool first = true;
  for (const com::Variant& e : a.elements()) {
    if (!first) out += delimiter;
    out += com::toString(e);
    first = false;
  }
  return com::Variant(std::move(out));
}

std::string kindName(com::VarType t) {
  switch (t) {
    case com::VarType::Empty:
      return "Empty";
    case com::VarType::Null:
      return "Null";
    case com::VarType::Integer:
      return "Integer";
    case com::VarType::Long:
      return "Long";
    case com::VarType::Single:
      return "Single";
    case com::VarType::Double:
      return "Double";
    case com::VarType::Currency:
      return "Currency";
    case com::VarType::Date:
      return "Date";
    case com::VarType::String:
      return "String";
    case com::VarType::Object:
      return "Object";
    case com::VarType::Error:
      return "Error";
    case com::VarType::Boolean:
      return "Boolean";
    case com::VarType::Variant:
      return "Variant";
    case com::VarType::Byte:
      return "Byte";
  }
  return "Unknown";
}

}  // namespace

std::string typeName(const com::Variant& value) {
  if (value.isArray()) return kindName(value.array().elementType()) + "()";
  if (value.isObject()) return value.objectValue() ? value.objectValue()->typeName() : "Nothing";
  return kindName(value.type());
}

com::Variant callBuiltin(std::string_view name, std::vector<com::Variant>& args) {
  if (sameName(name, "CreateObject")) {
    requireArgs(args, 1, 1);
    return com::Variant(com::createObject(com::toString(args[0])));
  }
  if (sameName(name, "UBound") || sameName(name, "LBound")) {
    requireArgs(args, 1, 2);
    const com::Array& a = arrayArg(args[0]);
    int dim = dimensionArg(args);
    return com::Variant(sameName(name, "UBound") ? a.ubound(dim) : a.lbound(dim));
  }
  if (sameName(name, "Join")) {
    requireArgs(args, 1, 2);
    return join(args);
  }
  if (sameName(name, "TypeName")) {
    requireArgs(args, 1, 1);
    return com::Variant(typeName(args[0]));
  }
  com::raise(com::err::NotSupported, "oi", "unknown function " + std::string(name));
}

com::Variant negate(const com::Variant& v) {
  switch (v.type()) {
    case com::VarType::Null:
      return v;
    case com::VarType::Empty:
      return com::Variant(int16_t{0});
    case com::VarType::Integer:
      if (v.integerValue() != std::numeric_limits<int16_t>::min())
        return com::Variant(static_cast<int16_t>(-v.integerValue()));
      return com::Variant(-static_cast<int32_t>(v.integerValue()));
    case com::VarType::Byte:
    case com::VarType::Boolean:
      return com::Variant(static_cast<int16_t>(-com::toInteger(v)));
    case com::VarType::Long:
      if (v.longValue() != std::numeric_limits<int32_t>::min()) return com::Variant(-v.longValue());
      return com::Variant(-static_cast<double>(v.longValue()));
    case com::VarType::Single:
      return com::Variant(-v.singleValue());
    case com::VarType::Currency:
      return com::Variant::currency(-v.currencyValue().scaled);
    case com::VarType::Date:
      return com::Variant::date(-v.dateValue());
    default:
      return com::Variant(-com::toDouble(v));
  }
}

}  // namespace oi
