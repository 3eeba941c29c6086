// The propbag component server.
#include "com/server.h"

#include <memory>

#include "property_collection.h"

TALVEX_SERVER(registry) {
  registry.registerClass(
      com::ClassInfo{propbag::kPropertyColProgId, "{6C1D2E52-8F0B-4B8E-9A57-2F4E1D0C7A31}",
                     [] { return std::make_shared<propbag::PropertyCollection>(); }, ""});
}
