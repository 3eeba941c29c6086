// The OSS and MOSS lookups of OILandClass. Their slots in _OILandClass are fixed and published;
// the lookups themselves are not built yet and refuse with a clear error, so that no caller takes
// an empty answer for a real one.
#include "land_class.h"

namespace countrydata {

void OILandClass::lookupNotBuilt(const std::string& operation) {
  constexpr int32_t kNotImplemented = static_cast<int32_t>(0x80004001);
  guarded(operation, [&] {
    dataobjects::raiseOwn(traits().program, kNotImplemented, "Nicht implementiert [" + operation + "]");
  });
  __builtin_unreachable();
}

com::Variant OILandClass::pvMossLaender(double&) { lookupNotBuilt("pvMossLaender"); }

com::Currency OILandClass::pcMossSteuer(int32_t&, double&) { lookupNotBuilt("pcMossSteuer"); }

int32_t OILandClass::plGetMossLandIdFromISO2(std::string&) { lookupNotBuilt("plGetMossLandIdFromISO2"); }

com::Variant OILandClass::pvOSSLaender(double&) { lookupNotBuilt("pvOSSLaender"); }

int32_t OILandClass::plGetOssStSatzIdFromISO2StSatz(std::string&, double&, com::Currency&) {
  lookupNotBuilt("plGetOssStSatzIdFromISO2StSatz");
}

int32_t OILandClass::plGetOssStSatzIdFromLandIdStSatz(int32_t&, double&, com::Currency&) {
  lookupNotBuilt("plGetOssStSatzIdFromLandIdStSatz");
}

}  // namespace countrydata
