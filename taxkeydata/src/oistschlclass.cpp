// OIStSchlClass: creation, rows, the tax-type table, and the two key comparisons.
#include "taxkeydata/oistschlclass.h"

#include "com/convert.h"
#include "conversion/conversion.h"
#include "dataobjects/values.h"
#include "taxkeydata/oisteuersatzclass.h"

namespace taxkeydata {

namespace {

dataobjects::ClassTraits stSchlTraits() {
  dataobjects::ClassTraits t;
  t.className = "OIStSchlClass";
  t.program = BS_THIS_PROGRAM_FILE;
  t.generation = dataobjects::Generation::Older;
  t.statementInOpenError = false;
  t.assembly = dataobjects::Assembly::Plain;
  t.initialColBound = 8;
  t.propertyGetLabel = "pvProperty";
  t.propertyLetLabel = "pvProperty - Let";
  return t;
}

com::Variant taxTypeTable() {
  using com::Variant;
  return Variant(com::Array::of(
      {Variant(com::Array::of({Variant(uint8_t(Umsatzsteuer)), Variant("Umsatzsteuer")})),
       Variant(com::Array::of({Variant(uint8_t(Vorsteuer)), Variant("Vorsteuer")}))}));
}

}  // namespace

OIStSchlClass::OIStSchlClass() : DataObject(stSchlTraits()), mvntSteuerarten(taxTypeTable()) {}

OIStSchlClass::~OIStSchlClass() {
  if (moSteuersatz) {
    try {
      moSteuersatz->gCloseSet();
    } catch (const com::Error&) {
      // Nothing can be raised from here; the object is released all the same.
    }
    moSteuersatz.reset();
  }
}

std::shared_ptr<OISteuerSatzClass> OIStSchlClass::poSteuersatz() {
  return guarded("poSteuersatz - Get", [&] {
    if (!moSteuersatz) moSteuersatz = std::make_shared<OISteuerSatzClass>();
    const int32_t key = plID();
    if (mlSteuersatzKey != key) {
      moSteuersatz->wlSS_ID = key;
      moSteuersatz->openSet(true);
      mlSteuersatzKey = key;  // only once it is open, so that a failed open is tried again
    }
    return moSteuersatz;
  });
}

void OIStSchlClass::checkEditAllowed(std::string_view operation) {
  if (weModus != eStSchlModus_DEFAULT) dataobjects::raiseNotAvailable(traits().program, operation);
}

void OIStSchlClass::pbySteuerart(uint8_t value) {
  if (!bs::OI_gbValueInList(com::Variant(value), mvntSteuerarten))
    dataobjects::raiseOwn(traits().program, dataobjects::errnum::InvalidValue,
                          "Ungültiger Wert für Property [pbySteuerart]");
  mbySteuerart = value;
}

com::Variant OIStSchlClass::pvSteuerart(const com::Variant* vFlag) const {
  if (vFlag) return mvntSteuerarten;
  try {
    const com::Array& table = mvntSteuerarten.array();
    for (int32_t i = table.lbound(); i <= table.ubound(); ++i) {
      const com::Array& entry = table.at({i}).array();
      if (com::equals(entry.at({0}), com::Variant(mbySteuerart))) return entry.at({1});
    }
  } catch (const com::Error&) {
    // A damaged table names no type.
  }
  return com::Variant("Ungültig");
}

std::pair<int32_t, uint8_t> OIStSchlClass::numberAndTypeOf(int32_t id) {
  setFilter("#plID#=" + std::to_string(id), false);
  openSet(true);
  std::pair<int32_t, uint8_t> found{0, 0};
  if (plCount() == 1) found = {plNr, mbySteuerart};
  gCloseSet();
  return found;
}

void OIStSchlClass::closeAfterError() {
  try {
    gCloseSet();
  } catch (const com::Error&) {
    // The error that brought us here is the one the caller gets.
  }
}

int32_t OIStSchlClass::glSSID_Neu(int32_t lStSchl_ID, int32_t lKR_ID_Neu) {
  auto body = [&] {
    auto [number, type] = numberAndTypeOf(lStSchl_ID);
    if (number <= 0) return 0;
    wlKr_ID = lKR_ID_Neu;
    wbySteuerart = type == 3 ? 1 : type;
    setFilter("#plNr#=" + std::to_string(number), true);
    openSet(true);
    int32_t result = plCount() == 1 ? plID() : 0;
    gCloseSet();
    return result;
  };
  return guarded("glSSID_Neu", body, [&](com::Error&) { closeAfterError(); });
}

bool OIStSchlClass::gbSSGleich(int32_t lSS_ID1, int32_t lSS_ID2) {
  if (lSS_ID1 == 0 && lSS_ID2 == 0) return true;
  auto body = [&] {
    auto first = numberAndTypeOf(lSS_ID1);
    if (first.first <= 0) return false;
    // Not exactly one row for the second key gives number 0, which differs from the first's.
    return numberAndTypeOf(lSS_ID2) == first;
  };
  return guarded("gbSSGleich", body, [&](com::Error&) { closeAfterError(); });
}

}  // namespace taxkeydata
