// A host of the component servers: creates the tax-key data object by its program id, opens the
// tax keys of chart of accounts 1 and prints number and name of the first one. The database is
// the platform's: $TALVEX_DATABASE, else the demo database.
#include <cstdint>
#include <iostream>

#include "com/convert.h"
#include "com/error.h"
#include "com/object.h"
#include "com/registry.h"
#include "rowsetcore/oiinterface.h"

int main() {
  try {
    com::ObjectPtr keys = com::createObject("taxkeydata.OIStSchlClass");
    // Selectors by name (late bound), the set through the data-object interface (early bound).
    com::letProperty(*keys, "wlKr_ID", com::Variant(int32_t{1}));
    auto set = com::query<rowsetcore::OIInterfaceClass>(keys);
    bool read = true;
    set->gOpenSet(read);
    if (set->pbEOF()) {
      std::cout << "no tax keys in chart of accounts 1\n";
      return 0;
    }
    std::cout << com::toString(com::getProperty(*keys, "plNr")) << '\t'
              << com::toString(com::getProperty(*keys, "psBezeichnung")) << '\n';
    set->gCloseSet();
    return 0;
  } catch (const com::Error& e) {
    std::cerr << "Error " << e.number() << ": " << e.description() << "\nSource: " << e.source()
              << '\n';
    return 1;
  }
}
