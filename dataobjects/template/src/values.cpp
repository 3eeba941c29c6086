#include "dataobjects/values.h"

#include "com/convert.h"

namespace dataobjects {

std::string textOf(const com::Variant& v) {
  if (v.isNull() || v.isEmpty()) return {};
  return com::toString(v);
}

void assignText(std::string& out, const com::Variant& v) {
  if (v.isString())
    out = v.stringValue();
  else
    out = textOf(v);
}

double numberOf(const com::Variant& v) {
  switch (v.type()) {
    // A whole number's text reads back as the number itself, and a text is read where it is.
    case com::VarType::Long:
      return v.longValue();
    case com::VarType::Integer:
      return v.integerValue();
    case com::VarType::Byte:
      return v.byteValue();
    case com::VarType::String:
      return com::val(std::string_view(v.stringValue()));
    default:
      return com::val(std::string_view(textOf(v)));
  }
}

int32_t longOf(const com::Variant& v) {
  if (v.type() == com::VarType::Long) return v.longValue();
  return com::toLong(com::Variant(numberOf(v)));
}

uint8_t byteOf(const com::Variant& v) { return com::toByte(com::Variant(numberOf(v))); }

std::string sqlText(std::string_view text) {
  std::string out = "'";
  for (char ch : text) {
    if (ch == '\'') out += '\'';
    out += ch;
  }
  out += '\'';
  return out;
}

std::string strOf(int32_t n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

}  // namespace dataobjects
