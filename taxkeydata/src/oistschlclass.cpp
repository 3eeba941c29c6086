// OIStSchlClass: creation, the refusal by mode, the tax-type table, and the two key comparisons.
#include "taxkeydata/oistschlclass.h"

#include "com/convert.h"
#include "dataobjects/codetable.h"
#include "dataobjects/values.h"
#include "taxkeydata/oisteuersatzclass.h"

namespace taxkeydata {

OIStSchlClass::OIStSchlClass()
    : DataObject(dataobjects::traitsOf("OIStSchlClass", dataobjects::Generation::Older)
                     .withoutStatementInOpenError()
                     .withColBound(8)
                     .withLabels("pvProperty", "pvProperty - Let")),
      mvntSteuerarten(dataobjects::codeTable({{com::Variant(uint8_t{Umsatzsteuer}), "Umsatzsteuer"},
                                              {com::Variant(uint8_t{Vorsteuer}), "Vorsteuer"}})) {}

// Defined where the tax-rate class is complete: the kept rate object is closed here.
OIStSchlClass::~OIStSchlClass() = default;

std::shared_ptr<OISteuerSatzClass> OIStSchlClass::poSteuersatz() {
  return guarded("poSteuersatz - Get", [&] {
    if (!moSteuersatz) moSteuersatz.reset(std::make_shared<OISteuerSatzClass>());
    const int32_t key = plID();
    if (mlSteuersatzKey != key) {
      moSteuersatz->wlSS_ID = key;
      moSteuersatz->openSet(true);
      mlSteuersatzKey = key;  // only once it is open, so that a failed open is tried again
    }
    return moSteuersatz.shared();
  });
}

void OIStSchlClass::checkEditAllowed(std::string_view operation) {
  if (weModus != eStSchlModus_DEFAULT) dataobjects::raiseNotAvailable(traits().program, operation);
}

void OIStSchlClass::pbySteuerart(uint8_t value) {
  dataobjects::checkCode(mvntSteuerarten, com::Variant(value), traits().program, "pbySteuerart");
  mbySteuerart = value;
}

com::Variant OIStSchlClass::pvSteuerart(const com::Variant* vFlag) const {
  if (vFlag) return mvntSteuerarten;
  return dataobjects::textOfCode(mvntSteuerarten, com::Variant(mbySteuerart))
      .value_or(com::Variant("Ungültig"));
}

std::pair<int32_t, uint8_t> OIStSchlClass::numberAndTypeOf(int32_t id) {
  return withSet("#plID#=" + std::to_string(id), false, [&] {
    return plCount() == 1 ? std::pair{plNr, mbySteuerart} : std::pair<int32_t, uint8_t>{0, 0};
  });
}

int32_t OIStSchlClass::glSSID_Neu(int32_t lStSchl_ID, int32_t lKR_ID_Neu) {
  auto body = [&] {
    auto [number, type] = numberAndTypeOf(lStSchl_ID);
    if (number <= 0) return 0;
    wlKr_ID = lKR_ID_Neu;
    wbySteuerart = type == 3 ? 1 : type;
    return withSet("#plNr#=" + std::to_string(number), true,
                   [&] { return plCount() == 1 ? plID() : 0; });
  };
  return guarded("glSSID_Neu", body);
}

bool OIStSchlClass::gbSSGleich(int32_t lSS_ID1, int32_t lSS_ID2) {
  if (lSS_ID1 == 0 && lSS_ID2 == 0) return true;
  auto body = [&] {
    auto first = numberAndTypeOf(lSS_ID1);
    if (first.first <= 0) return false;
    // Not exactly one row for the second key gives number 0, which differs from the first's.
    return numberAndTypeOf(lSS_ID2) == first;
  };
  return guarded("gbSSGleich", body);
}

}  // namespace taxkeydata
