// OIStSchlFremdClass: creation, editing by mode, the mapping flag and the tax type.
#include "taxkeydata/oistschlfremdclass.h"

#include "com/convert.h"
#include "dataobjects/codetable.h"
#include "taxtypes.h"

namespace taxkeydata {

OIStSchlFremdClass::OIStSchlFremdClass()
    : DataObject(dataobjects::traitsOf("OIStSchlFremdClass", dataobjects::Generation::Newer)
                     .withAssembly(dataobjects::Assembly::Grouped)
                     .withColBound(5)
                     .withLabels("pvProperty - Get (OIStSchlFremd)", "pvProperty - Let")),
      mvntSteuerarten(taxTypesOfTheTaxKeys()) {}

OIStSchlFremdClass::Shape OIStSchlFremdClass::shape() const {
  switch (weModus) {
    case eStSchlFModus_DEFAULT:
    case eStSchlFModus_STLISTE:
      return Shape::Editable;
    case eStSchlFModus_RELATION:
      return Shape::Relation;
    case eStSchlFModus_NORELATION:
    case eStSchlFModus_LISTE:
      return Shape::Union;
    case eStSchlFModus_KRLISTE:
      return Shape::ChartList;
    default:
      return Shape::Refused;  // read as the key list
  }
}

bool OIStSchlFremdClass::marksMapping() const {
  return shape() == Shape::Relation || shape() == Shape::Union;
}

void OIStSchlFremdClass::checkEditAllowed(std::string_view operation) {
  if (shape() != Shape::Editable) dataobjects::raiseNotAvailable(traits().program, operation);
}

void OIStSchlFremdClass::pbySteuerart(uint8_t value) {
  dataobjects::checkCode(mvntSteuerarten, com::Variant(value), traits().program, "pbySteuerart");
  mbySteuerart = value;
}

uint8_t OIStSchlFremdClass::pbyZuordExist() const {
  if (!marksMapping()) dataobjects::raiseNotAvailable(traits().program, "pbyZuordExist");
  return mbyZuordExist;
}

std::string OIStSchlFremdClass::psSteuerart() const {
  return guarded("psSteuerart_Get", [&] { return com::toString(pvSteuerart()); });
}

com::Variant OIStSchlFremdClass::pvSteuerart(const com::Variant* vFlag) const {
  if (vFlag) return mvntSteuerarten;
  return dataobjects::textOfCode(mvntSteuerarten, com::Variant(mbySteuerart))
      .value_or(com::Variant("Ungültig"));
}

}  // namespace taxkeydata
