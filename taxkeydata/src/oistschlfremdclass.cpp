// OIStSchlFremdClass: creation, editing by mode, the mapping flag and the tax type.
#include "taxkeydata/oistschlfremdclass.h"

#include "com/convert.h"
#include "conversion/conversion.h"
#include "taxtypes.h"

namespace taxkeydata {

namespace {

dataobjects::ClassTraits fremdTraits() {
  dataobjects::ClassTraits t;
  t.className = "OIStSchlFremdClass";
  t.program = BS_THIS_PROGRAM_FILE;
  t.generation = dataobjects::Generation::Newer;
  t.statementInOpenError = true;
  t.assembly = dataobjects::Assembly::Grouped;
  t.initialColBound = 5;
  t.propertyGetLabel = "pvProperty - Get (OIStSchlFremd)";
  t.propertyLetLabel = "pvProperty - Let";
  return t;
}

}  // namespace

OIStSchlFremdClass::OIStSchlFremdClass()
    : DataObject(fremdTraits()), mvntSteuerarten(copyOfTaxTypes()) {}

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
  if (!bs::OI_gbValueInList(com::Variant(value), mvntSteuerarten))
    dataobjects::raiseOwn(traits().program, dataobjects::errnum::InvalidValue,
                          "Ungültiger Wert für Property [pbySteuerart]");
  mbySteuerart = value;
}

uint8_t OIStSchlFremdClass::pbyZuordExist() const {
  if (!marksMapping()) dataobjects::raiseNotAvailable(traits().program, "pbyZuordExist");
  return mbyZuordExist;
}

std::string OIStSchlFremdClass::psSteuerart() const {
  return guarded("psSteuerart_Get",
                 [&] { return com::toString(taxTypeText(mvntSteuerarten, mbySteuerart)); });
}

com::Variant OIStSchlFremdClass::pvSteuerart(const com::Variant* vFlag) const {
  if (vFlag) return mvntSteuerarten;
  try {
    return taxTypeText(mvntSteuerarten, mbySteuerart);
  } catch (const com::Error&) {
    return com::Variant("Ungültig");  // a damaged table names no type
  }
}

}  // namespace taxkeydata
