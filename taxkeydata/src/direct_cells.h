#pragma once
// The number columns of the foreign keys and the mapping are read by converting the cell
// directly to the property's type: a number or numeric text converts, text that is no number
// fails with type mismatch (13), where the template's default reads the leading number.
#include "com/convert.h"
#include "com/variant.h"

namespace taxkeydata {

// The row read of a column into `field` (for Column::readsRowAs).
template <class C, class T>
auto directly(T C::*field) {
  return [field](C& c, const com::Variant& cell) { c.*field = com::fromVariant<T>(cell); };
}

}  // namespace taxkeydata
