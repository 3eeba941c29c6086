// The quiet close of an auxiliary object and the (code, text) tables of the classes.
#include "dataobjects/auxiliary.h"

#include "com/convert.h"
#include "conversion/conversion.h"
#include "dataobjects/codetable.h"

namespace dataobjects {

void closeQuietly(rowsetcore::OIInterfaceClass& o) noexcept {
  try {
    o.gCloseSet();
  } catch (const com::Error&) {
    // See the header: the close has nowhere to report to.
  }
}

com::Variant codeTable(std::initializer_list<std::pair<com::Variant, std::string>> pairs) {
  std::vector<com::Variant> entries;
  for (const auto& [code, text] : pairs)
    entries.emplace_back(com::Array::of({code, com::Variant(text)}));
  return com::Variant(com::Array::of(std::move(entries)));
}

std::optional<com::Variant> textOfCode(const com::Variant& table, const com::Variant& code) {
  try {
    const com::Array& list = table.array();
    for (int32_t i = list.lbound(); i <= list.ubound(); ++i) {
      const com::Array& entry = list.at({i}).array();
      if (com::equals(entry.at({0}), code)) return entry.at({1});
    }
  } catch (const com::Error&) {
    // A damaged table names no code.
  }
  return std::nullopt;
}

void checkCode(const com::Variant& table, const com::Variant& code, const ProgramFile& program,
               std::string_view property) {
  if (!bs::OI_gbValueInList(code, table))
    raiseOwn(program, errnum::InvalidValue,
             "Ungültiger Wert für Property [" + std::string(property) + "]");
}

}  // namespace dataobjects
