// The tax-type table as the foreign-key and mapping classes take it from the tax keys.
#include "taxtypes.h"

#include "dataobjects/auxiliary.h"
#include "taxkeydata/oistschlclass.h"

namespace taxkeydata {

com::Variant taxTypesOfTheTaxKeys() {
  return dataobjects::withAuxiliary(std::make_shared<OIStSchlClass>(),
                                    [](OIStSchlClass& keys) { return keys.pvSteuerarten(); });
}

}  // namespace taxkeydata
