// The list of accounting systems: one entry per foreign system of the system enumeration.
#include "rowsetcore/oiinterface.h"
#include "services.h"

namespace rowsetcore {

com::Variant SystemListObject::pvSystems() {
  std::vector<com::Variant> entries;
  for (int32_t s = eSystem_Foreign1; s <= eSystem_Foreign8; ++s)
    entries.emplace_back(
        com::Array::of({com::Variant(s), com::Variant("Fremdsystem " + std::to_string(s))}));
  return com::Variant(com::Array::of(std::move(entries)));
}

}  // namespace rowsetcore
