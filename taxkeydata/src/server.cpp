// The taxkeydata server: registers its classes with the component registry.
#include "com/server.h"

#include "taxkeydata/oisteuersatzclass.h"
#include "taxkeydata/oistschlclass.h"
#include "taxkeydata/oistschlfremdclass.h"
#include "taxkeydata/oistschlzuordclass.h"

namespace {

template <class C>
com::ClassInfo creatable(const char* progId, const char* clsid) {
  return com::ClassInfo{progId, clsid, [] { return std::make_shared<C>(); }, {}};
}

}  // namespace

TALVEX_SERVER(registry) {
  using namespace taxkeydata;
  registry.registerClass(creatable<OIStSchlClass>(kStSchlProgId, kStSchlClsid));
  registry.registerClass(creatable<OISteuerSatzClass>(kSteuerSatzProgId, kSteuerSatzClsid));
  registry.registerClass(creatable<OIStSchlFremdClass>(kStSchlFremdProgId, kStSchlFremdClsid));
  registry.registerClass(creatable<OIStSchlZuordClass>(kStSchlZuordProgId, kStSchlZuordClsid));
}
