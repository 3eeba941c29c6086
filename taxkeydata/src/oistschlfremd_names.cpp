// OIStSchlFremdClass by name: its member table and its columns, declared once (the select list,
// the row read and write, the names of pvProperty, of filter and order texts and of the property
// list), as the modes of each shape see them.
#include "com/members.h"
#include "dataobjects/membertable.h"
#include "dataobjects/values.h"
#include "direct_cells.h"
#include "taxkeydata/oistschlfremdclass.h"
#include "template_members.h"

namespace taxkeydata {

namespace {

using com::Args;
using com::Variant;
using C = OIStSchlFremdClass;

Variant mappingFlag(C& c) { return Variant(c.pbyZuordExist()); }
// The reverse-charge case for display: -1 (none) shows blank.
Variant reverseChargeForDisplay(C& c) {
  return c.plSachverhalt13b == -1 ? Variant("") : Variant(c.plSachverhalt13b);
}
Variant taxTypeTable(C& c) {
  Variant flag(true);
  return c.pvSteuerart(&flag);
}

}  // namespace

const com::MemberTable& OIStSchlFremdClass::members() const {
  static const com::MemberTable table = dataobjects::memberTable(
      "_OIStSchlFremdClass",
      withTemplateMembers({
          com::field<C>("weModus", &C::weModus), com::field<C>("weSystem", &C::weSystem),
          com::field<C>("wsKontenrahmen", &C::wsKontenrahmen),
          com::field<C>("wlKr_ID", &C::wlKr_ID),
          com::field<C>("psKontenrahmen", &C::psKontenrahmen),
          com::property<C>(
              "pbySteuerart", [](C& c, Args) { return Variant(c.pbySteuerart()); },
              [](C& c, Args, const Variant& v) { c.pbySteuerart(com::toByte(v)); }),
          com::field<C>("plNr", &C::plNr), com::field<C>("psBezeichnung", &C::psBezeichnung),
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
      }));
  return table;
}

const dataobjects::ColumnTable* OIStSchlFremdClass::columnTable() const {
  static const dataobjects::ColumnTable tables[] = {
      tableOf(Shape::Editable), tableOf(Shape::Refused), tableOf(Shape::Relation),
      tableOf(Shape::Union), tableOf(Shape::ChartList)};
  return &tables[static_cast<int>(shape())];
}

dataobjects::ColumnTable OIStSchlFremdClass::tableOf(Shape shape) {
  using dataobjects::column;
  using dataobjects::named;
  std::vector<dataobjects::Column> columns = {
      column("tSteuerschluesselForeign.StSchF_ID AS plID, ")
          .markers({"plID"}, "tSteuerschluesselForeign.StSchF_ID"),
      column("tSteuerschluesselForeign.StSchF_KR AS psKontenrahmen, ", &C::psKontenrahmen)
          .names({"psKontenrahmen"})
          .marker("tSteuerschluesselForeign.StSchF_KR")
          .listed(),
      // Written by name through the check of the typed property.
      column("tSteuerschluesselForeign.StSchF_Art AS pbySteuerart, ", &C::mbySteuerart)
          .readsRowAs(directly(&C::mbySteuerart))
          .names({"pbySteuerart"})
          .writesAs([](C& c, const Variant& v) { c.pbySteuerart(com::toByte(v)); })
          .marker("tSteuerschluesselForeign.StSchF_Art")
          .listed(),
      column("tSteuerschluesselForeign.StSchF_Nr AS plNr, ", &C::plNr)
          .readsRowAs(directly(&C::plNr))
          .names({"plNr"})
          .marker("tSteuerschluesselForeign.StSchF_Nr")
          .listed(),
      column("tSteuerschluesselForeign.StSchF_Bezeichnung AS psBezeichnung, ", &C::psBezeichnung)
          .names({"psBezeichnung"})
          .marker("tSteuerschluesselForeign.StSchF_Bezeichnung")
          .listed(),
      column("tSteuerschluesselForeign.StSchF_System AS peSystem, ", &C::peSystem)
          .readsRowAs(directly(&C::peSystem))
          .names({"peSystem"})
          .marker("tSteuerschluesselForeign.StSchF_System")
          .listed(),
      column("tSteuerschluesselForeign.dlSachverhalt13b AS plSachverhalt13b", &C::plSachverhalt13b)
          .readsRowAs(directly(&C::plSachverhalt13b))
          .reads({"plSachverhalt13b"})
          .writes({"plSachverhalt13b", "plSachverhalt13b_ui"})
          .markers({"plSachverhalt13b", "plSachverhalt13b_ui"},
                   "tSteuerschluesselForeign.dlSachverhalt13b")
          .listed(),
      // The mapping flag; each mode writes its own select piece for it. By name it raises the
      // mode error where the mode does not mark its rows.
      column("")
          .readsRowAs([](C& c, const Variant& v) { c.mbyZuordExist = dataobjects::byteOf(v); })
          .reads({"pbyZuordExist"})
          .readsAs(mappingFlag)
          .listed("pbyZuordExist"),
      named()
          .reads({"plSachverhalt13b_ui"})
          .readsAs(reverseChargeForDisplay)
          .listed("plSachverhalt13b_ui"),
      named().reads({"Steuerart"}).readsAs([](C& c) { return c.pvSteuerart(); }),
      named().reads({"psSteuerart"}).readsAs(taxTypeTable),
  };
  constexpr size_t kChart = 1, kFlag = 7;
  for (size_t i = 0; i < columns.size(); ++i) {
    dataobjects::Column& c = columns[i];
    // The chart list reads only the chart; only the marking modes read the flag.
    if ((shape == Shape::ChartList && i != kChart) ||
        (i == kFlag && shape != Shape::Relation && shape != Shape::Union))
      c.notRead();
    // The unions sort and filter by their output names, and know only plNr and psBezeichnung.
    if (shape == Shape::Union) {
      const bool known = c.markerColumn == "tSteuerschluesselForeign.StSchF_Nr" ||
                         c.markerColumn == "tSteuerschluesselForeign.StSchF_Bezeichnung";
      c.markerColumn = known ? c.markerNames.front() : std::string();
    }
  }
  return {.columns = std::move(columns), .writesRow = shape == Shape::Editable};
}

void OIStSchlFremdClass::listProperties(std::vector<Variant>& list) {
  guarded("pvGetProperties (OIStSchlFremd)", [&] { DataObject::listProperties(list); });
}

}  // namespace taxkeydata
