// OIStSchlClass by name: its member table, the names of pvProperty, the key and property lists
// and the names of filter and order texts.
#include "com/members.h"
#include "dataobjects/membertable.h"
#include "dataobjects/nametables.h"
#include "taxkeydata/oistschlclass.h"

namespace taxkeydata {

namespace {

using com::Args;
using com::Variant;
using C = OIStSchlClass;
using dataobjects::reads;
using dataobjects::writes;

Variant withoutFlag(C& c) { return c.pvSteuerart(); }
Variant withFlag(C& c) {
  Variant flag(true);
  return c.pvSteuerart(&flag);
}
Variant taxType(C& c) { return Variant(c.pbySteuerart()); }

}  // namespace

const com::MemberTable& OIStSchlClass::members() const {
  static const com::MemberTable table = dataobjects::memberTable(
      "_OIStSchlClass",
      {com::field<C>("weModus", &C::weModus), com::field<C>("weSystem", &C::weSystem),
       com::field<C>("wsKontenrahmen", &C::wsKontenrahmen), com::field<C>("wlKr_ID", &C::wlKr_ID),
       com::field<C>("wbySteuerart", &C::wbySteuerart), com::field<C>("wlID", &C::wlID),
       com::field<C>("plKr_ID", &C::plKr_ID),
       com::property<C>(
           "pbySteuerart", [](C& c, Args) { return taxType(c); },
           [](C& c, Args, const Variant& v) { c.pbySteuerart(com::toByte(v)); }),
       com::field<C>("plNr", &C::plNr), com::field<C>("psBezeichnung", &C::psBezeichnung),
       com::field<C>("pdtDatum", &C::pdtDatum), com::field<C>("plMitarbeiter", &C::plMitarbeiter),
       com::field<C>("pbyZuordExist", &C::pbyZuordExist), com::field<C>("plStSchlID", &C::plStSchlID),
       com::propertyGet<C>("pvSteuerarten", [](C& c, Args) { return c.pvSteuerarten(); }),
       com::propertyGet<C>("pvSteuerart",
                           [](C& c, Args a) {
                             Variant* flag = a.size() > 0 && !a[0].isMissing() ? &a[0] : nullptr;
                             return c.pvSteuerart(flag);
                           }),
       com::method<C>("glSSID_Neu",
                      [](C& c, Args a) {
                        com::ByRef<int32_t> id(com::requiredArg(a, 0));
                        com::ByRef<int32_t> chart(com::requiredArg(a, 1));
                        return Variant(c.glSSID_Neu(id, chart));
                      }),
       com::method<C>("gbSSGleich",
                      [](C& c, Args a) {
                        com::ByRef<int32_t> first(com::requiredArg(a, 0));
                        com::ByRef<int32_t> second(com::requiredArg(a, 1));
                        return Variant(c.gbSSGleich(first, second));
                      }),
       dataobjects::interfaceProperties(), "plID", "pdtMinDate", "pdtMaxDate", dataobjects::interfaceMethods(),
       "gInitRecord", "gsLikeOperator", "gvntConvertDate", "gsConvertForLike", dataobjects::twinProperties(),
       dataobjects::twinMethods()});
  return table;
}

std::optional<Variant> OIStSchlClass::readByName(const std::string& name) {
  static const dataobjects::ReadTable<C> table = {
      {{"plKr_Id", "KR_ID"}, reads(&C::plKr_ID)},
      {{"pbySteuerart"}, taxType},
      {{"Steuerart"}, withoutFlag},
      {{"psSteuerart"}, withFlag},
      {{"plNr", "Nr"}, reads(&C::plNr)},
      {{"psBezeichnung", "Bezeichnung"}, reads(&C::psBezeichnung)},
      {{"pdtDatum"}, reads(&C::pdtDatum)},
      {{"plMitarbeiter"}, reads(&C::plMitarbeiter)},
      {{"pbyZuordExist"}, reads(&C::pbyZuordExist)},
  };
  return dataobjects::readNamed(table, *this, name);
}

bool OIStSchlClass::writeByName(const std::string& name, const Variant& value) {
  static const dataobjects::WriteTable<C> table = {
      {{"wlKr_ID"}, writes(&C::wlKr_ID)},
      {{"plKr_Id"}, writes(&C::plKr_ID)},
      {{"wbySteuerart"}, writes(&C::wbySteuerart)},
      {{"pbySteuerart"}, writes(&C::mbySteuerart)},  // by name without the table check
      {{"plNr"}, writes(&C::plNr)},
      {{"psBezeichnung"}, writes(&C::psBezeichnung)},
      {{"pdtDatum"}, writes(&C::pdtDatum)},
      {{"plMitarbeiter"}, writes(&C::plMitarbeiter)},
  };
  return dataobjects::writeNamed(table, *this, name, value);
}

void OIStSchlClass::listKeys(std::vector<Variant>& list) {
  for (const char* n : {"Nr", "Bezeichnung", "Steuerart", "KR_ID"}) list.emplace_back(n);
}

void OIStSchlClass::listProperties(std::vector<Variant>& list) {
  for (const char* n : {"plKr_Id", "pbySteuerart", "plNr", "psBezeichnung", "pdtDatum", "plMitarbeiter"})
    list.emplace_back(n);
  if (weModus == eStSchlModus_RELATION || weModus == eStSchlModus_NORELATION) list.emplace_back("pbyZuordExist");
}

std::optional<std::string> OIStSchlClass::columnFor(const std::string& name) {
  const bool list = weModus == eStSchlModus_LISTE;  // the union sorts and filters by output names
  const dataobjects::ColumnTable table = {
      {{"plID", "ID"}, "tSteuerschluessel.Stschl_ID"},
      {{"plKr_Id", "KR_ID"}, "tSteuerschluessel.KR_ID"},
      {{"pbySteuerart", "Steuerart"}, "tSteuerschluessel.Stschl_Art"},
      {{"plNr", "Nr"}, list ? "plNr" : "tSteuerschluessel.Stschl_Nr"},
      {{"psBezeichnung", "Bezeichnung"}, list ? "psBezeichnung" : "tSteuerschluessel.Stschl_Bezeichnung"},
  };
  if (auto column = dataobjects::columnNamed(table, name)) return column;
  unknownColumn(name);
}

}  // namespace taxkeydata
