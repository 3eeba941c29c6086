#pragma once
// The tax-type table of the tax keys, for the classes that take a copy of it at creation, and
// the text of a code in it.
#include <cstdint>

#include "com/variant.h"

namespace taxkeydata {

// A copy of OIStSchlClass.pvSteuerarten, from a tax-key object created for the one read.
com::Variant copyOfTaxTypes();

// Text of the first entry whose code equals `code`, walked from index 0; "Ungültig" when no
// entry has it.
com::Variant taxTypeText(const com::Variant& table, uint8_t code);

}  // namespace taxkeydata
