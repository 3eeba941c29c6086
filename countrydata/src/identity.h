#pragma once
// Program ids, class identifiers and default interfaces of the classes of countrydata that are
// not called across servers (OILandClass publishes its own in countrydata/oilandclass.h).
namespace countrydata {

inline constexpr const char* kDetailsProgId = "countrydata.OILandDetails";
inline constexpr const char* kDetailsClsid = "{3F7C8245-4145-4AAD-9005-00B33A19B3EF}";
inline constexpr const char* kDetailsInterfaceId = "{35A47109-E76D-42B2-99D4-BC071BD2B5E7}";

inline constexpr const char* kDbaProgId = "countrydata.OILandDBAClass";
inline constexpr const char* kDbaClsid = "{B115298B-AACD-4A5F-9C00-492772694A91}";
inline constexpr const char* kDbaInterfaceId = "{6E3ADAA4-B84C-424B-A84E-7EBD2F44769F}";

inline constexpr const char* kBundeslandProgId = "countrydata.OIBundeslandClass";
inline constexpr const char* kBundeslandClsid = "{231C1476-1581-4D5E-AC7E-9E0909171052}";
inline constexpr const char* kBundeslandInterfaceId = "{4E4799E9-C315-4521-A2DA-9AF36ADC66E8}";

}  // namespace countrydata
