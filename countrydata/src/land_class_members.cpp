// The member table of _OILandClass, in its fixed slot order.
#include "com/members.h"
#include "dataobjects/membertable.h"
#include "land_class.h"

namespace countrydata {

namespace {

using com::Args;
using com::ByRef;
using com::requiredArg;
using com::Variant;
using L = OILandClass;

// A property over a typed getter and setter of the interface.
template <class T, class Set>
com::Member typed(std::string name, T (L::*get)(), void (L::*let)(Set)) {
  using Value = std::decay_t<Set>;
  return com::property<L>(
      std::move(name), [get](L& c, Args) { return Variant((c.*get)()); },
      [let](L& c, Args, const Variant& v) { (c.*let)(com::fromVariant<Value>(v)); });
}

com::Member datedProperty(std::string name, double (L::*get)(), void (L::*let)(double)) {
  return com::property<L>(
      std::move(name), [get](L& c, Args) { return Variant::date((c.*get)()); },
      [let](L& c, Args, const Variant& v) { (c.*let)(com::toDate(v)); });
}

com::Member writeOnly(std::string name, std::function<void(L&, const Variant&)> let) {
  com::Member m;
  m.name = std::move(name);
  m.kind = com::Member::Kind::Property;
  m.let = [let = std::move(let)](com::Object& o, Args, const Variant& v) {
    let(static_cast<L&>(o), v);
  };
  return m;
}

std::vector<dataobjects::Slot> ownPropertiesAndLookups() {
  return {
      typed("pbyKZ", &L::pbyKZ, &L::pbyKZ),
      typed("pfEuroKurs", &L::pfEuroKurs, &L::pfEuroKurs),
      typed("psWaehrungsBez", &L::psWaehrungsBez, &L::psWaehrungsBez),
      typed("psWaehrungsKuerzel", &L::psWaehrungsKuerzel, &L::psWaehrungsKuerzel),
      "pdtMaxDate",
      "pdtMinDate",
      "gsLikeOperator",
      "gvntConvertDate",
      typed("pcLandtyp", &L::pcLandtyp, &L::pcLandtyp),
      typed("plLaendergruppe", &L::plLaendergruppe, &L::plLaendergruppe),
      com::property<L>(
          "weLandModus", [](L& c, Args) { return Variant(static_cast<int32_t>(c.weLandModus())); },
          [](L& c, Args, const Variant& v) {
            c.weLandModus(static_cast<eLandModus>(com::toLong(v)));
          }),
      "gsConvertForLike",
      typed("plLaendernummer", &L::plLaendernummer, &L::plLaendernummer),
      typed("psISO2", &L::psISO2, &L::psISO2),
      typed("psKurzbez", &L::psKurzbez, &L::psKurzbez),
      writeOnly("wsKurzzugriff", [](L& c, const Variant& v) { c.wsKurzzugriff(com::toString(v)); }),
      typed("wlId", &L::wlId, &L::wlId),
      com::propertyGet<L>("pdtGueltigAbZ",
                          [](L& c, Args a) {
                            ByRef<com::DateValue> keyDate(requiredArg(a, 0));
                            return Variant::date(c.pdtGueltigAbZ((*keyDate).days));
                          }),
      com::propertyGet<L>(
          "plLaendergruppeZ",
          [](L& c, Args a) { return Variant(c.plLaendergruppeZ(com::optionalArg(a, 0))); }),
      datedProperty("wdtGueltig", &L::wdtGueltig, &L::wdtGueltig),
      "gSetFilterForGroupBy",
      com::propertyGet<L>("pvMossLaender",
                          [](L& c, Args a) {
                            ByRef<com::DateValue> day(requiredArg(a, 0));
                            return c.pvMossLaender((*day).days);
                          }),
      com::propertyGet<L>("pcMossSteuer",
                          [](L& c, Args a) {
                            ByRef<int32_t> country(requiredArg(a, 0));
                            ByRef<com::DateValue> day(requiredArg(a, 1));
                            return Variant(c.pcMossSteuer(country, (*day).days));
                          }),
      com::propertyGet<L>("plGetMossLandIdFromISO2",
                          [](L& c, Args a) {
                            ByRef<std::string> iso2(requiredArg(a, 0));
                            return Variant(c.plGetMossLandIdFromISO2(iso2));
                          }),
      typed("pbOssStichtagAktiv", &L::pbOssStichtagAktiv, &L::pbOssStichtagAktiv),
      com::propertyGet<L>("pvOSSLaender",
                          [](L& c, Args a) {
                            ByRef<com::DateValue> day(requiredArg(a, 0));
                            return c.pvOSSLaender((*day).days);
                          }),
      com::propertyGet<L>("plGetOssStSatzIdFromISO2StSatz",
                          [](L& c, Args a) {
                            ByRef<std::string> iso2(requiredArg(a, 0));
                            ByRef<com::DateValue> day(requiredArg(a, 1));
                            ByRef<com::Currency> rate(requiredArg(a, 2));
                            return Variant(
                                c.plGetOssStSatzIdFromISO2StSatz(iso2, (*day).days, rate));
                          }),
      com::propertyGet<L>("plGetOssStSatzIdFromLandIdStSatz",
                          [](L& c, Args a) {
                            ByRef<int32_t> country(requiredArg(a, 0));
                            ByRef<com::DateValue> day(requiredArg(a, 1));
                            ByRef<com::Currency> rate(requiredArg(a, 2));
                            return Variant(
                                c.plGetOssStSatzIdFromLandIdStSatz(country, (*day).days, rate));
                          }),
  };
}

}  // namespace

const com::MemberTable& OILandClass::members() const {
  static const com::MemberTable table = [] {
    std::vector<dataobjects::Slot> slots = {
        typed("psBezeichnung", &L::psBezeichnung, &L::psBezeichnung),
        typed("psKurzbezeichnung", &L::psKurzbezeichnung, &L::psKurzbezeichnung),
        dataobjects::cursorFlags(),
        "pvGetKeys",
        "pvGetProperties",
        "pvProperty",
        "plAbsolutePosition",
        "plCount",
        "plID",
        "gClearProperties",
        "gCloseSet",
        "gDelete",
        "gEdit",
        "gFind",
        "gMove",
        "gMoveRelative",
        "gNew",
        "gOpenSet",
        "gSetFilter",
        "gSetOrder",
        "gTransaction",
        dataobjects::twinProperties(),
        "gInitRecord",
        "gRefreshSet",
        dataobjects::twinMethods(),
    };
    for (auto& slot : ownPropertiesAndLookups()) slots.push_back(std::move(slot));
    return dataobjects::memberTable(kLandInterfaceName, std::move(slots));
  }();
  return table;
}

}  // namespace countrydata
