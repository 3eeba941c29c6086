#include "bundesland.h"

#include "com/convert.h"
#include "dataobjects/membertable.h"
#include "dataobjects/nametables.h"
#include "dataobjects/values.h"
#include "template_slots.h"

namespace countrydata {

namespace {

using B = OIBundeslandClass;

const dataobjects::ClassTraits& classTraits() {
  static const dataobjects::ClassTraits traits = [] {
    dataobjects::ClassTraits t;
    t.className = "OIBundeslandClass";
    t.program = dataobjects::thisProgramFile();
    t.generation = dataobjects::Generation::Newer;
    t.statementInOpenError = false;
    t.assembly = dataobjects::Assembly::Plain;
    t.propertyGetLabel = "pvProperty - Get";
    t.propertyLetLabel = "pvProperty - Let";
    return t;
  }();
  return traits;
}

const dataobjects::ReadTable<B> kReads = {
    {{"psName"}, dataobjects::reads(&B::psName)},
    {{"psKey"}, dataobjects::reads(&B::psKey)},
};

const dataobjects::WriteTable<B> kWrites = {
    {{"psName"}, dataobjects::writes(&B::psName)},
    {{"psKey"}, dataobjects::writes(&B::psKey)},
};

// Names in filter and order texts are compared after lower-casing.
const dataobjects::ColumnTable kColumns = {
    {{"plid"}, "Bul_Id"},
    {{"psname"}, "Bul_Name"},
    {{"pskey"}, "dcKey"},
};

}  // namespace

OIBundeslandClass::OIBundeslandClass() : DataObject(classTraits()) {}

void OIBundeslandClass::initSQL() {
  msSelect = "Bul_Id as plID, Bul_Name as psName, dcKey as psKey";
  msFrom = "Bundesland";
  msDefaultOrder = "Bul_Name";
  msWhere = wlId != 0 ? "Bul_Id = " + std::to_string(wlId) : std::string();
}

void OIBundeslandClass::readRow() {
  psName = dataobjects::textOf(column(1));
  psKey = dataobjects::textOf(column(2));
}

std::optional<std::string> OIBundeslandClass::columnFor(const std::string& name) {
  return dataobjects::columnNamed(kColumns, com::lowerCase(name));
}

std::optional<com::Variant> OIBundeslandClass::readByName(const std::string& name) {
  return dataobjects::readNamed(kReads, *this, name);
}

bool OIBundeslandClass::writeByName(const std::string& name, const com::Variant& value) {
  return dataobjects::writeNamed(kWrites, *this, name, value);
}

void OIBundeslandClass::listProperties(std::vector<com::Variant>& list) {
  list.insert(list.end(), {com::Variant("psName"), com::Variant("psKey")});
}

const com::MemberTable& OIBundeslandClass::members() const {
  static const com::MemberTable table = dataobjects::memberTable(
      "_OIBundeslandClass",
      {
          "pbBOF", "pbEOF", "pbMatch", "pbNoRecord",
          com::field<B>("psName", &B::psName),
          "pvGetProperties", "pvProperty",
          com::field<B>("wlId", &B::wlId),
          dataobjects::twinProperties(),
          templateSlots({"pvGetProperties", "pvProperty"}),
          dataobjects::twinMethods(),
          com::field<B>("psKey", &B::psKey),
      });
  return table;
}

}  // namespace countrydata
