// OIStSchlFremdClass by name: its member table, the names of pvProperty, the property list and
// the names of filter and order texts, which differ between the union modes and the others.
#include "com/members.h"
#include "dataobjects/membertable.h"
#include "dataobjects/nametables.h"
#include "taxkeydata/oistschlfremdclass.h"

namespace taxkeydata {

namespace {

using com::Args;
using com::Variant;
using C = OIStSchlFremdClass;
using dataobjects::reads;
using dataobjects::writes;

Variant taxType(C& c) { return Variant(c.pbySteuerart()); }
Variant taxTypeName(C& c) { return c.pvSteuerart(); }
Variant taxTypeTable(C& c) {
  Variant flag(true);
  return c.pvSteuerart(&flag);
}
Variant mappingFlag(C& c) { return Variant(c.pbyZuordExist()); }
// The reverse-charge case for display: -1 (none) shows blank.
Variant reverseChargeForDisplay(C& c) {
  return c.plSachverhalt13b == -1 ? Variant("") : Variant(c.plSachverhalt13b);
}

}  // namespace

const com::MemberTable& OIStSchlFremdClass::members() const {
  static const com::MemberTable table = dataobjects::memberTable(
      "_OIStSchlFremdClass",
      {com::field<C>("weModus", &C::weModus),
       com::field<C>("weSystem", &C::weSystem),
       com::field<C>("wsKontenrahmen", &C::wsKontenrahmen),
       com::field<C>("wlKr_ID", &C::wlKr_ID),
       com::field<C>("psKontenrahmen", &C::psKontenrahmen),
       com::property<C>(
           "pbySteuerart", [](C& c, Args) { return taxType(c); },
           [](C& c, Args, const Variant& v) { c.pbySteuerart(com::toByte(v)); }),
       com::field<C>("plNr", &C::plNr),
       com::field<C>("psBezeichnung", &C::psBezeichnung),
       com::field<C>("peSystem", &C::peSystem),
       com::field<C>("plSachverhalt13b", &C::plSachverhalt13b),
       com::propertyGet<C>("pbyZuordExist", [](C& c, Args) { return mappingFlag(c); }),
       com::propertyGet<C>("psSteuerart", [](C& c, Args) { return Variant(c.psSteuerart()); }),
       com::property<C>(
           "pvSteuerart",
           [](C& c, Args a) {
             Variant* flag = a.size() > 0 && !a[0].isMissing() ? &a[0] : nullptr;
             return c.pvSteuerart(flag);
           },
           [](C&, Args, const Variant&) {}),  // accepted; nothing the object reads changes
       dataobjects::interfaceProperties(),
       "plID",
       "pdtMinDate",
       "pdtMaxDate",
       dataobjects::interfaceMethods(),
       "gInitRecord",
       "gSetFilterForGroupBy",
       "gsLikeOperator",
       "gvntConvertDate",
       "gsConvertForLike",
       dataobjects::twinProperties(),
       dataobjects::twinMethods()});
  return table;
}

std::optional<Variant> OIStSchlFremdClass::readByName(const std::string& name) {
  static const dataobjects::ReadTable<C> table = {
      {{"psKontenrahmen"}, reads(&C::psKontenrahmen)},
      {{"pbySteuerart"}, taxType},
      {{"Steuerart"}, taxTypeName},
      {{"psSteuerart"}, taxTypeTable},
      {{"plNr"}, reads(&C::plNr)},
      {{"peSystem"}, reads(&C::peSystem)},
      {{"plSachverhalt13b"}, reads(&C::plSachverhalt13b)},
      {{"psBezeichnung"}, reads(&C::psBezeichnung)},
      {{"pbyZuordExist"}, mappingFlag},
      {{"plSachverhalt13b_ui"}, reverseChargeForDisplay},
  };
  return dataobjects::readNamed(table, *this, name);
}

bool OIStSchlFremdClass::writeByName(const std::string& name, const Variant& value) {
  static const dataobjects::WriteTable<C> table = {
      {{"psKontenrahmen"}, writes(&C::psKontenrahmen)},
      {{"plNr"}, writes(&C::plNr)},
      {{"psBezeichnung"}, writes(&C::psBezeichnung)},
      {{"peSystem"}, writes(&C::peSystem)},
      {{"pbySteuerart"}, [](C& c, const Variant& v) { c.pbySteuerart(com::toByte(v)); }},
      {{"plSachverhalt13b", "plSachverhalt13b_ui"}, writes(&C::plSachverhalt13b)},
  };
  return dataobjects::writeNamed(table, *this, name, value);
}

void OIStSchlFremdClass::listProperties(std::vector<Variant>& list) {
  guarded("pvGetProperties (OIStSchlFremd)", [&] {
    for (const char* n : {"psKontenrahmen", "pbySteuerart", "plNr", "psBezeichnung", "peSystem",
                          "plSachverhalt13b", "pbyZuordExist", "plSachverhalt13b_ui"})
      list.emplace_back(n);
  });
}

std::optional<std::string> OIStSchlFremdClass::columnFor(const std::string& name) {
  // The unions sort and filter by their output names, and know only two of them.
  if (weModus == eStSchlFModus_NORELATION || weModus == eStSchlFModus_LISTE) {
    if (name == "plNr" || name == "psBezeichnung") return name;
    return std::nullopt;
  }
  static const dataobjects::ColumnTable table = {
      {{"plID"}, "tSteuerschluesselForeign.StSchF_ID"},
      {{"psKontenrahmen"}, "tSteuerschluesselForeign.StSchF_KR"},
      {{"pbySteuerart"}, "tSteuerschluesselForeign.StSchF_Art"},
      {{"plNr"}, "tSteuerschluesselForeign.StSchF_Nr"},
      {{"psBezeichnung"}, "tSteuerschluesselForeign.StSchF_Bezeichnung"},
      {{"peSystem"}, "tSteuerschluesselForeign.StSchF_System"},
      {{"plSachverhalt13b", "plSachverhalt13b_ui"}, "tSteuerschluesselForeign.dlSachverhalt13b"},
  };
  return dataobjects::columnNamed(table, name);
}

}  // namespace taxkeydata
