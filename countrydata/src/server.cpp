// The countrydata server: registers its four classes under their program ids, class
// identifiers and default interfaces.
#include "com/server.h"

#include "bundesland.h"
#include "identity.h"
#include "land_class.h"
#include "land_dba.h"
#include "land_details.h"

namespace {

template <class T>
com::ClassInfo classInfo(const char* progId, const char* clsid, const char* interfaceId) {
  return com::ClassInfo{progId, clsid, [] { return std::make_shared<T>(); }, interfaceId};
}

}  // namespace

TALVEX_SERVER(registry) {
  using namespace countrydata;
  registry.registerClass(classInfo<OILandClass>(kLandProgId, kLandClsid, kLandInterfaceId));
  registry.registerClass(
      classInfo<OILandDetails>(kDetailsProgId, kDetailsClsid, kDetailsInterfaceId));
  registry.registerClass(classInfo<OILandDBAClass>(kDbaProgId, kDbaClsid, kDbaInterfaceId));
  registry.registerClass(
      classInfo<OIBundeslandClass>(kBundeslandProgId, kBundeslandClsid, kBundeslandInterfaceId));
}
