#include "land_details.h"

#include "com/convert.h"
#include "dataobjects/membertable.h"
#include "dataobjects/values.h"

namespace countrydata {

namespace {

const dataobjects::ClassTraits& classTraits() {
  static const dataobjects::ClassTraits traits = [] {
    dataobjects::ClassTraits t;
    t.className = "OILandDetails";
    t.program = dataobjects::thisProgramFile();
    t.generation = dataobjects::Generation::Newer;
    t.statementInOpenError = true;
    t.assembly = dataobjects::Assembly::Plain;
    t.initialColBound = 3;
    return t;
  }();
  return traits;
}

}  // namespace

OILandDetails::OILandDetails() : DataObject(classTraits()) {}

void OILandDetails::initSQL() {
  msSelect =
      "TOP 1 flLand AS plID, ddGueltigAb AS pdtGueltigab, dlLaendergruppe as plLaendergruppe, "
      "dwStandardsteuersatz as MossProzentsatz";
  msFrom = "tLandDetails";
  msDefaultOrder = "ddGueltigAb DESC";
  msWhere = "tLandDetails.flLand=" + std::to_string(wlLandId);
  if (wdtGueltig != 0)
    msWhere += " AND ddGueltigAb <= " + com::toString(gvntConvertDate(wdtGueltig, false));
}

void OILandDetails::readRow() {
  // The day number rounds half to even (a valid-from time of 12:00 goes to the even day); a
  // Null day fails the read.
  pdtGueltigAb = com::toLong(column(1));
  plLaendergruppe = dataobjects::longOf(column(2));
  const com::Variant& rate = column(3);
  if (dataobjects::textOf(rate).empty())
    pcMossSteuersatz = com::Variant(int16_t{0});
  else
    pcMossSteuersatz = com::Variant(com::toCurrency(rate));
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
          "pbBOF",
          "pbEOF",
          "pbMatch",
          "pbNoRecord",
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
