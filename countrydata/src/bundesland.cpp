// OIBundeslandClass: its traits, its column table, its statement and its member table.
#include "bundesland.h"

#include "dataobjects/membertable.h"
#include "dataobjects/values.h"

namespace countrydata {

namespace {

using B = OIBundeslandClass;

}  // namespace

OIBundeslandClass::OIBundeslandClass()
    : DataObject(dataobjects::traitsOf("OIBundeslandClass", dataobjects::Generation::Newer)
                     .withoutStatementInOpenError()
                     .withLabels("pvProperty - Get", "pvProperty - Let")) {}

const dataobjects::ColumnTable* OIBundeslandClass::columnTable() const {
  using dataobjects::column;
  static const dataobjects::ColumnTable table{
      .columns =
          {column("Bul_Id as plID, ").markers({"plID"}, "Bul_Id"),
           column("Bul_Name as psName, ", &B::psName).names({"psName"}).marker("Bul_Name").listed(),
           column("dcKey as psKey", &B::psKey).names({"psKey"}).marker("dcKey").listed()},
      // Names in filter and order texts are compared after lower-casing.
      .markersIgnoreCase = true};
  return &table;
}

void OIBundeslandClass::initSQL() {
  msSelect = selectList();
  msFrom = "Bundesland";
  msDefaultOrder = "Bul_Name";
  msWhere = wlId != 0 ? "Bul_Id = " + std::to_string(wlId) : std::string();
}

const com::MemberTable& OIBundeslandClass::members() const {
  static const com::MemberTable table = dataobjects::memberTable(
      "_OIBundeslandClass", {
                                dataobjects::cursorFlags(),
                                com::field<B>("psName", &B::psName),
                                "pvGetProperties",
                                "pvProperty",
                                com::field<B>("wlId", &B::wlId),
                                dataobjects::twinProperties(),
                                dataobjects::templateSlots({"pvGetProperties", "pvProperty"}),
                                dataobjects::twinMethods(),
                                com::field<B>("psKey", &B::psKey),
                            });
  return table;
}

}  // namespace countrydata
