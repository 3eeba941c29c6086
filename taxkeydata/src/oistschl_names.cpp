// OIStSchlClass by name: its member table and the column table of each mode (the names of
// pvProperty, of filter and order texts and of the key and property lists).
#include "com/members.h"
#include "dataobjects/membertable.h"
#include "taxkeydata/oisteuersatzclass.h"
#include "taxkeydata/oistschlclass.h"

namespace taxkeydata {

namespace {

using com::Args;
using com::Variant;
using C = OIStSchlClass;

Variant withoutFlag(C& c) { return c.pvSteuerart(); }
Variant withFlag(C& c) {
  Variant flag(true);
  return c.pvSteuerart(&flag);
}

}  // namespace

const com::MemberTable& OIStSchlClass::members() const {
  static const com::MemberTable table = dataobjects::memberTable(
      "_OIStSchlClass",
      {com::field<C>("weModus", &C::weModus),
       com::field<C>("weSystem", &C::weSystem),
       com::field<C>("wsKontenrahmen", &C::wsKontenrahmen),
       com::field<C>("wlKr_ID", &C::wlKr_ID),
       com::field<C>("wbySteuerart", &C::wbySteuerart),
       com::field<C>("wlID", &C::wlID),
       com::field<C>("plKr_ID", &C::plKr_ID),
       com::property<C>(
           "pbySteuerart", [](C& c, Args) { return Variant(c.pbySteuerart()); },
           [](C& c, Args, const Variant& v) { c.pbySteuerart(com::toByte(v)); }),
       com::field<C>("plNr", &C::plNr),
       com::field<C>("psBezeichnung", &C::psBezeichnung),
       com::field<C>("pdtDatum", &C::pdtDatum),
       com::field<C>("plMitarbeiter", &C::plMitarbeiter),
       com::field<C>("pbyZuordExist", &C::pbyZuordExist),
       com::field<C>("plStSchlID", &C::plStSchlID),
       com::propertyGet<C>("pvSteuerarten", [](C& c, Args) { return c.pvSteuerarten(); }),
       com::propertyGet<C>("pvSteuerart",
                           [](C& c, Args a) {
                             Variant* flag = a.size() > 0 && !a[0].isMissing() ? &a[0] : nullptr;
                             return c.pvSteuerart(flag);
                           }),
       com::propertyGet<C>("poSteuersatz",
                           [](C& c, Args) { return Variant(com::ObjectPtr(c.poSteuersatz())); }),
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
       dataobjects::interfaceProperties(),
       "plID",
       "pdtMinDate",
       "pdtMaxDate",
       dataobjects::interfaceMethods(),
       "gInitRecord",
       "gsLikeOperator",
       "gvntConvertDate",
       "gsConvertForLike",
       dataobjects::twinProperties(),
       dataobjects::twinMethods()});
  return table;
}

const dataobjects::ColumnTable& OIStSchlClass::columnsFor(int32_t mode) {
  static const dataobjects::ColumnTable tables[] = {
      tableOf(eStSchlModus_DEFAULT), tableOf(eStSchlModus_RELATION),
      tableOf(eStSchlModus_NORELATION), tableOf(eStSchlModus_LISTE)};
  return tables[mode >= eStSchlModus_RELATION && mode <= eStSchlModus_LISTE ? mode
                                                                            : eStSchlModus_DEFAULT];
}

const dataobjects::ColumnTable* OIStSchlClass::columnTable() const { return &columnsFor(weModus); }

dataobjects::ColumnTable OIStSchlClass::tableOf(int32_t mode) {
  using dataobjects::column;
  using dataobjects::named;
  // The union of both sets sorts and filters by its output names.
  const bool both = mode == eStSchlModus_LISTE;
  std::vector<dataobjects::Column> columns = {
      column("tSteuerschluessel.StSchl_Id AS plID, ")
          .markers({"plID", "ID"}, "tSteuerschluessel.Stschl_ID"),
      column("tSteuerschluessel.Kr_Id AS plKr_Id, ", &C::plKr_ID)
          .names({"plKr_Id", "KR_ID"})
          .writes({"plKr_Id"})
          .marker("tSteuerschluessel.KR_ID")
          .listed(),
      // By name without the check of the typed property.
      column("tSteuerschluessel.StSchl_Art AS pbySteuerart, ", &C::mbySteuerart)
          .readsRowAs([](C& c, const Variant& v) { c.mbySteuerart = com::toByte(v); })
          .names({"pbySteuerart"})
          .markers({"pbySteuerart", "Steuerart"}, "tSteuerschluessel.Stschl_Art")
          .listed(),
      column("tSteuerschluessel.StSchl_Nr AS plNr, ", &C::plNr)
          .names({"plNr", "Nr"})
          .writes({"plNr"})
          .marker(both ? "plNr" : "tSteuerschluessel.Stschl_Nr")
          .listed(),
      column("tSteuerschluessel.StSchl_Bezeichnung AS psBezeichnung, ", &C::psBezeichnung)
          .names({"psBezeichnung", "Bezeichnung"})
          .writes({"psBezeichnung"})
          .marker(both ? "psBezeichnung" : "tSteuerschluessel.Stschl_Bezeichnung")
          .listed(),
      column("tSteuerschluessel.StSchl_Datum AS pdtDatum, ", &C::pdtDatum)
          .names({"pdtDatum"})
          .listed(),
      column("tSteuerschluessel.StSchl_Mitarbeiter AS plMitarbeiter", &C::plMitarbeiter)
          .names({"plMitarbeiter"})
          .listed(),
      named().reads({"Steuerart"}).readsAs(withoutFlag),
      named().reads({"psSteuerart"}).readsAs(withFlag),
      named(&C::wlKr_ID).writes({"wlKr_ID"}),
      named(&C::wbySteuerart).writes({"wbySteuerart"}),
  };
  if (mode == eStSchlModus_DEFAULT) {
    // Read by name in every mode; the default mode's row has no such column.
    columns.push_back(named(&C::pbyZuordExist).reads({"pbyZuordExist"}));
  } else {
    auto mapped =
        column(mode == eStSchlModus_RELATION ? ", 1 AS pbyZuordExist" : ", 0 as pbyZuordExist",
               &C::pbyZuordExist)
            .reads({"pbyZuordExist"});
    columns.push_back(both ? mapped : mapped.listed());
  }
  return {.columns = std::move(columns),
          .keys = std::vector<std::string>{"Nr", "Bezeichnung", "Steuerart", "KR_ID"},
          .writesRow = mode == eStSchlModus_DEFAULT,
          .lookupRaisesUnknown = true};
}

}  // namespace taxkeydata
