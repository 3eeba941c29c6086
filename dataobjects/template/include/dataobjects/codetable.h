#pragma once
// The fixed (code, text) tables of a class (the tax types, the EU markers): the list its list
// property hands out, the check of a setter that takes only a code of the table, and the text
// of a code.
//
//   mvntKinds(dataobjects::codeTable({{Variant(uint8_t{1}), "Umsatzsteuer"}, ...}))
//   void OIExampleClass::pbyKind(uint8_t v) {
//     dataobjects::checkCode(mvntKinds, Variant(v), traits().program, "pbyKind");
//     mbyKind = v;
//   }
//   Variant OIExampleClass::pvKind() const {
//     return dataobjects::textOfCode(mvntKinds, Variant(mbyKind)).value_or(Variant("Ungültig"));
//   }
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "com/variant.h"
#include "dataobjects/errors.h"

namespace dataobjects {

// A zero-based array of two-element arrays (code, text), in the order given.
com::Variant codeTable(std::initializer_list<std::pair<com::Variant, std::string>> pairs);

// The text of the first pair, from the lower to the upper bound, whose code equals `code`;
// nullopt when none does or the table is not such an array.
std::optional<com::Variant> textOfCode(const com::Variant& table, const com::Variant& code);

// Raises 0x80040241 "Ungültiger Wert für Property [" + property + "]" unless `code` is a code of
// the table (compared as OI_gbValueInList compares).
void checkCode(const com::Variant& table, const com::Variant& code, const ProgramFile& program,
               std::string_view property);

}  // namespace dataobjects
