#pragma once
// The published default interface of OILandClass (_OILandClass), with its identifiers and the
// enumerations of the country type library. Other servers (taxkeydata) include this header and
// create the class through the registry by its class identifier; they never link countrydata.
//
// The slot order of _OILandClass is fixed, because callers in other servers go through its
// slots. The members of OIInterfaceClass (declared in rowsetcore/oiinterface.h, a virtual base
// here) take their places in that order as the comments show; the member table of the class
// lists every member, by name, in exactly this order.
#include <cstdint>
#include <string>

#include "com/variant.h"
#include "rowsetcore/oiinterface.h"

namespace countrydata {

inline constexpr const char* kLandProgId = "countrydata.OILandClass";
inline constexpr const char* kLandClsid = "{F0636D4E-ADC7-11D1-8546-00600888C1FF}";
inline constexpr const char* kLandInterfaceName = "_OILandClass";
inline constexpr const char* kLandInterfaceId = "{0B60C9D3-705B-404A-804B-79D01D564585}";

// Which countries the set of OILandClass holds; any other value selects all, as eAlle.
enum eLandModus : int32_t {
  eAlle = 0,                       // all countries
  eDefault = 1,                    // type contains "P"
  eSteuer = 2,                     // type contains "S"
  eKurzzugriff = 3,                // all countries (no type condition)
  eLaendergruppeGroesserNull = 4,  // type "S" and a details row with group > 0 up to wdtGueltig
};

// Field positions of an entry of the MOSS country list ("|"-joined text).
enum class KEAPos : int32_t { ePos_LandID = 0, ePos_La_Name = 1, ePOS_Proz = 2, ePos_ISO2 = 3 };
// Field positions of an entry of the OSS country list.
enum class OSSPos : int32_t {
  ePos_StSatzID = 0,
  ePos_LandID = 1,
  ePos_La_Name = 2,
  ePOS_Proz = 3,
  ePos_ISO2 = 4
};

// Dates are days since 30.12.1899 (the zero date is 0), as com::Variant keeps them. Arguments
// are by reference where the interface passes them so; none is written.
class OILandClassInterface : public virtual rowsetcore::OIInterfaceClass {
 public:
  virtual std::string psBezeichnung() = 0;
  virtual void psBezeichnung(const std::string& value) = 0;
  virtual std::string psKurzbezeichnung() = 0;
  virtual void psKurzbezeichnung(const std::string& value) = 0;
  // pbBOF, pbEOF, pbMatch, pbNoRecord, pvGetKeys, pvGetProperties, pvProperty,
  // plAbsolutePosition, plCount: OIInterfaceClass
  virtual int32_t plID() = 0;
  virtual void plID(int32_t value) = 0;
  // gClearProperties, gCloseSet, gDelete, gEdit, gFind, gMove, gMoveRelative, gNew, gOpenSet,
  // gSetFilter, gSetOrder, gTransaction: OIInterfaceClass
  // the OIInterfaceClass_ properties
  virtual void gInitRecord() = 0;
  // gRefreshSet: OIInterfaceClass; then the OIInterfaceClass_ methods
  virtual uint8_t pbyKZ() = 0;
  virtual void pbyKZ(uint8_t value) = 0;
  virtual float pfEuroKurs() = 0;
  virtual void pfEuroKurs(float value) = 0;
  virtual std::string psWaehrungsBez() = 0;
  virtual void psWaehrungsBez(const std::string& value) = 0;
  virtual std::string psWaehrungsKuerzel() = 0;
  virtual void psWaehrungsKuerzel(const std::string& value) = 0;
  virtual double pdtMaxDate() = 0;
  virtual double pdtMinDate() = 0;
  virtual std::string gsLikeOperator(int32_t& lSearch) = 0;
  virtual com::Variant gvntConvertDate(double& dtDatum, bool& bForUpdateFields) = 0;
  virtual std::string pcLandtyp() = 0;
  virtual void pcLandtyp(const std::string& value) = 0;
  // Country group of the current country's most recent details row; the setter ignores it.
  virtual int32_t plLaendergruppe() = 0;
  virtual void plLaendergruppe(int32_t value) = 0;
  virtual eLandModus weLandModus() = 0;
  virtual void weLandModus(eLandModus value) = 0;
  virtual std::string gsConvertForLike(std::string& sData) = 0;
  virtual int32_t plLaendernummer() = 0;
  virtual void plLaendernummer(int32_t value) = 0;
  virtual std::string psISO2() = 0;
  virtual void psISO2(const std::string& value) = 0;
  virtual std::string psKurzbez() = 0;
  virtual void psKurzbez(const std::string& value) = 0;
  virtual void wsKurzzugriff(const std::string& value) = 0;  // setter only
  virtual int32_t wlId() = 0;
  virtual void wlId(int32_t value) = 0;
  // Valid-from day and country group of the details row valid on the key date.
  virtual double pdtGueltigAbZ(double& vntGueltig) = 0;
  virtual int32_t plLaendergruppeZ(com::Variant* vntGueltig = nullptr) = 0;  // nullptr: missing
  virtual double wdtGueltig() = 0;
  virtual void wdtGueltig(double value) = 0;
  virtual void gSetFilterForGroupBy(std::string& sFilter, bool& bFilterAdd) = 0;
  // The OSS and MOSS lookups.
  virtual com::Variant pvMossLaender(double& dtStichtag) = 0;
  virtual com::Currency pcMossSteuer(int32_t& dlLaID, double& dtStichtag) = 0;
  virtual int32_t plGetMossLandIdFromISO2(std::string& sISO2) = 0;
  virtual void pbOssStichtagAktiv(bool value) = 0;  // setter before getter
  virtual bool pbOssStichtagAktiv() = 0;
  virtual com::Variant pvOSSLaender(double& dtStichtag) = 0;
  virtual int32_t plGetOssStSatzIdFromISO2StSatz(std::string& sISO2, double& dtGueltigAb,
                                                 com::Currency& cStSatz) = 0;
  virtual int32_t plGetOssStSatzIdFromLandIdStSatz(int32_t& lLandId, double& dtGueltigAb,
                                                   com::Currency& cStSatz) = 0;
};

}  // namespace countrydata
