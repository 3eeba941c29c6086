// The taxkeydata server: registers its classes with the component registry.
#include "com/server.h"
#include "taxkeydata/oisteuersatzclass.h"
#include "taxkeydata/oistschlclass.h"

TALVEX_SERVER(registry) {
  registry.registerClass(com::ClassInfo{taxkeydata::kStSchlProgId, taxkeydata::kStSchlClsid,
                                        [] { return std::make_shared<taxkeydata::OIStSchlClass>(); }, {}});
  registry.registerClass(com::ClassInfo{taxkeydata::kSteuerSatzProgId, taxkeydata::kSteuerSatzClsid,
                                        [] { return std::make_shared<taxkeydata::OISteuerSatzClass>(); }, {}});
}
