// OIStSchlFremdClass: creation, rows, editing by mode, the mapping flag and the tax type.
#include "taxkeydata/oistschlfremdclass.h"

#include "com/convert.h"
#include "conversion/conversion.h"
#include "dataobjects/values.h"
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

bool OIStSchlFremdClass::marksMapping() const {
  return weModus == eStSchlFModus_RELATION || weModus == eStSchlFModus_NORELATION ||
         weModus == eStSchlFModus_LISTE;
}

bool OIStSchlFremdClass::editable() const {
  return weModus == eStSchlFModus_DEFAULT || weModus == eStSchlFModus_STLISTE;
}

void OIStSchlFremdClass::readRow() {
  dataobjects::assignText(psKontenrahmen, column(1));
  if (weModus == eStSchlFModus_KRLISTE) return;  // the chart list has no other column
  mbySteuerart = com::toByte(column(2));
  plNr = com::toLong(column(3));
  dataobjects::assignText(psBezeichnung, column(4));
  peSystem = com::toLong(column(5));
  plSachverhalt13b = com::toLong(column(6));
  if (marksMapping()) mbyZuordExist = dataobjects::byteOf(column(7));
}

void OIStSchlFremdClass::writeRow() {
  if (!editable()) return;
  setColumn(1, psKontenrahmen);
  setColumn(2, mbySteuerart);
  setColumn(3, plNr);
  setColumn(4, psBezeichnung);
  setColumn(5, peSystem);
  setColumn(6, plSachverhalt13b);
}

void OIStSchlFremdClass::checkEditAllowed(std::string_view operation) {
  if (!editable()) dataobjects::raiseNotAvailable(traits().program, operation);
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
