#pragma once
// The tax-type table of the tax keys, for the classes that take a copy of it at creation.
#include "com/variant.h"

namespace taxkeydata {

// A copy of OIStSchlClass.pvSteuerarten, from a tax-key object created for the one read.
com::Variant taxTypesOfTheTaxKeys();

}  // namespace taxkeydata
