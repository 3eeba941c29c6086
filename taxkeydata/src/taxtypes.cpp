// The tax-type table as the foreign-key and mapping classes take it from the tax keys.
#include "taxtypes.h"

#include "com/convert.h"
#include "taxkeydata/oistschlclass.h"

namespace taxkeydata {

com::Variant copyOfTaxTypes() { return std::make_shared<OIStSchlClass>()->pvSteuerarten(); }

com::Variant taxTypeText(const com::Variant& table, uint8_t code) {
  const com::Array& entries = table.array();
  for (int32_t i = entries.lbound(); i <= entries.ubound(); ++i) {
    const com::Array& entry = entries.at({i}).array();
    if (com::equals(entry.at({0}), com::Variant(code))) return entry.at({1});
  }
  return com::Variant("Ungültig");
}

}  // namespace taxkeydata
