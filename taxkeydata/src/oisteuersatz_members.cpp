// The member table of _OISteuerSatzClass: its selectors, the typed properties of rate and key,
// its own operations, then the template's members and the OIInterfaceClass twins.
#include "com/members.h"
#include "dataobjects/membertable.h"
#include "taxkeydata/oisteuersatzclass.h"

namespace taxkeydata {

namespace {

using com::Args;
using com::ByRef;
using com::Variant;
using S = OISteuerSatzClass;

}  // namespace

const com::MemberTable& OISteuerSatzClass::members() const {
  static const com::MemberTable table = dataobjects::memberTable(
      "_OISteuerSatzClass",
      {com::field<S>("weModus", &S::weModus),
       com::field<S>("wlID", &S::wlID),
       com::field<S>("wlSS_ID", &S::wlSS_ID),
       com::field<S>("wlKr_ID", &S::wlKr_ID),
       com::field<S>("wlNr", &S::wlNr),
       com::field<S>("wbyArt", &S::wbyArt),
       com::field<S>("wdtStichtag", &S::wdtStichtag),
       com::propertyLet<S>(
           "wlEuMossKeaLandId",
           [](S& s, Args, const Variant& v) { s.letEuMossKeaLandId(com::toLong(v)); }),
       com::field<S>("pdtEuMossKeaGueltigVon", &S::pdtEuMossKeaGueltigVon),
       com::propertyLet<S>(
           "wlEuOssStSatzId",
           [](S& s, Args, const Variant& v) { s.letEuOssStSatzId(com::toLong(v)); }),
       com::method<S>("gcGetMossKeaLandStSatzProz",
                      [](S& s, Args a) {
                        ByRef<com::DateValue> day(com::requiredArg(a, 0));
                        ByRef<int32_t> country(com::requiredArg(a, 1));
                        return Variant(s.gcGetMossKeaLandStSatzProz(day, country));
                      }),
       com::method<S>("gcGetOSS_StSatzProz",
                      [](S& s, Args a) {
                        ByRef<int32_t> id(com::requiredArg(a, 0));
                        return Variant(s.gcGetOSS_StSatzProz(id));
                      }),
       com::method<S>("glGetOSSStSatzId_LandIdStProz",
                      [](S& s, Args a) {
                        ByRef<com::DateValue> day(com::requiredArg(a, 0));
                        ByRef<int32_t> country(com::requiredArg(a, 1));
                        ByRef<com::Currency> percentage(com::requiredArg(a, 2));
                        return Variant(s.glGetOSSStSatzId_LandIdStProz(day, country, percentage));
                      }),
       com::method<S>("gbGetOSSLandIsoProz_StSatzId",
                      [](S& s, Args a) {
                        ByRef<int32_t> id(com::requiredArg(a, 0));
                        ByRef<std::string> iso2(com::requiredArg(a, 1));
                        ByRef<com::Currency> percentage(com::requiredArg(a, 2));
                        return Variant(s.gbGetOSSLandIsoProz_StSatzId(id, iso2, percentage));
                      }),
       com::field<S>("plStSatz_Id", &S::plStSatz_Id),
       com::field<S>("plStSchlID", &S::plStSchlID),
       com::field<S>("psBezeichnung_StSatz", &S::psBezeichnung_StSatz),
       com::field<S>("pdtGueltigVon", &S::pdtGueltigVon),
       com::field<S>("pdtGueltigBis", &S::pdtGueltigBis),
       com::field<S>("pcProzent", &S::pcProzent),
       com::field<S>("plKto_faellig", &S::plKto_faellig),
       com::field<S>("plKto_nicht_faellig", &S::plKto_nicht_faellig),
       com::field<S>("plSkonto_Kto", &S::plSkonto_Kto),
       com::field<S>("plErwerb_Kto", &S::plErwerb_Kto),
       com::field<S>("pbyKz_EU", &S::pbyKz_EU),
       com::field<S>("pcAnteil_privat", &S::pcAnteil_privat),
       com::field<S>("plKto_auf", &S::plKto_auf),
       com::field<S>("pbVorsteuerBuchungskonto", &S::pbVorsteuerBuchungskonto),
       com::field<S>("pdFolgeperAbzug_Kto", &S::pdFolgeperAbzug_Kto),
       com::field<S>("pdFolgeperFaellig_Kto", &S::pdFolgeperFaellig_Kto),
       com::field<S>("plKr_ID", &S::plKr_ID),
       com::field<S>("pbyArt", &S::pbyArt),
       com::field<S>("plNr", &S::plNr),
       com::field<S>("psBezeichnung_StSchl", &S::psBezeichnung_StSchl),
       com::field<S>("pdtDatum", &S::pdtDatum),
       com::field<S>("plMitarbeiter", &S::plMitarbeiter),
       com::propertyGet<S>("pvKz_EU",
                           [](S& s, Args a) { return s.pvKz_EU(com::optionalArg(a, 0)); }),
       com::sub<S>("gUebernehmen",
                   [](S& s, Args a) {
                     com::ObjectPtr source =
                         com::fromVariant<com::ObjectPtr>(com::requiredArg(a, 0));
                     if (!source) com::raise(com::err::ObjectVariableNotSet, "OISteuerSatzClass");
                     s.gUebernehmen(*source);
                   }),
       dataobjects::cursorFlags(),
       dataobjects::twinProperties(),
       dataobjects::templateSlots(),
       "gSetFilterForGroupBy",
       dataobjects::twinMethods()});
  return table;
}

}  // namespace taxkeydata
