// OILandDetails: its traits, its column table, its statement and its member table.
#include "land_details.h"

#include "com/convert.h"
#include "dataobjects/membertable.h"
#include "dataobjects/values.h"

namespace countrydata {

OILandDetails::OILandDetails()
    : DataObject(
          dataobjects::traitsOf("OILandDetails", dataobjects::Generation::Newer).withColBound(3)) {}

const dataobjects::ColumnTable* OILandDetails::columnTable() const {
  using dataobjects::column;
  using D = OILandDetails;
  static const dataobjects::ColumnTable table{
      .columns = {
          column("flLand AS plID, "),
          // The day number rounds half to even (a valid-from time of 12:00 goes to the even
          // day); a Null day fails the read.
          column("ddGueltigAb AS pdtGueltigab, ").readsRowAs([](D& d, const com::Variant& v) {
            d.pdtGueltigAb = com::toLong(v);
          }),
          column("dlLaendergruppe as plLaendergruppe, ", &D::plLaendergruppe),
          // Currency, or the Integer 0 when the column has no value.
          column("dwStandardsteuersatz as MossProzentsatz")
              .readsRowAs([](D& d, const com::Variant& v) {
                d.pcMossSteuersatz = dataobjects::textOf(v).empty()
                                         ? com::Variant(int16_t{0})
                                         : com::Variant(com::toCurrency(v));
              }),
      }};
  return &table;
}

void OILandDetails::initSQL() {
  msSelect = "TOP 1 " + selectList();
  msFrom = "tLandDetails";
  msDefaultOrder = "ddGueltigAb DESC";
  msWhere = "tLandDetails.flLand=" + std::to_string(wlLandId);
  if (wdtGueltig != 0)
    msWhere += " AND ddGueltigAb <= " + com::toString(gvntConvertDate(wdtGueltig, false));
}

const com::MemberTable& OILandDetails::members() const {
  using com::Args;
  using com::Variant;
  using D = OILandDetails;
  static const com::MemberTable table = dataobjects::memberTable(
      "_OILandDetails",
      {
          com::field<D>("pdtGueltigAb", &D::pdtGueltigAb),
          com::field<D>("plLaendergruppe", &D::plLaendergruppe),
          com::property<D>(
              "wdtGueltig", [](D& d, Args) { return Variant::date(d.wdtGueltig); },
              [](D& d, Args, const Variant& v) { d.wdtGueltig = com::toDate(v); }),
          com::field<D>("wlLandId", &D::wlLandId),
          dataobjects::cursorFlags(),
          dataobjects::twinProperties(),
          dataobjects::templateSlots(),
          dataobjects::twinMethods(),
          [] {
            com::Member m = com::property<D>(
                "pcMossSteuersatz", [](D& d, Args) { return d.pcMossSteuersatz; },
                [](D& d, Args, const Variant& v) { d.pcMossSteuersatz = v; });
            m.set = [](com::Object& o, Args, const Variant& v) {
              static_cast<D&>(o).pcMossSteuersatz = v;
            };
            return m;
          }(),
      });
  return table;
}

}  // namespace countrydata
