// OIStSchlZuordClass: creation, its statement, the finds of a foreign key's mapping and the
// texts of the tax types and the foreign system.
#include "taxkeydata/oistschlzuordclass.h"

#include "com/convert.h"
#include "com/registry.h"
#include "dataobjects/codetable.h"
#include "dataobjects/values.h"
#include "rowsetcore/systemlist.h"
#include "taxtypes.h"

namespace taxkeydata {

namespace {

com::Variant systemsOfTheSuite() {
  return com::createAs<rowsetcore::SystemList>(rowsetcore::kSystemListProgId)->pvSystems();
}

// A mapping whose own or foreign key is gone is not listed.
const std::string kFrom =
    "tSteuerschluessel INNER JOIN (tSteuerschluesselForeign INNER JOIN tSteuerschluesselRelation "
    "ON tSteuerschluesselForeign.StSchF_ID = tSteuerschluesselRelation.Rel_ForeignID) "
    "ON tSteuerschluessel.StSchl_Id = tSteuerschluesselRelation.Rel_TalvexID";

}  // namespace

OIStSchlZuordClass::OIStSchlZuordClass()
    : DataObject(dataobjects::traitsOf("OIStSchlZuordClass", dataobjects::Generation::Newer)
                     .withAssembly(dataobjects::Assembly::Grouped)
                     .withColBound(11)
                     .withLabels("pvProperty - Get (OISteuerRelationClass)", "pvProperty - Let")),
      mvntSteuerarten(taxTypesOfTheTaxKeys()),
      mvntSystems(systemsOfTheSuite()) {}

void OIStSchlZuordClass::initSQL() {
  msSelect = selectList();
  msFrom = kFrom;
  if (wlKr_ID == 0) return;  // every mapping, unordered
  msWhere = "tSteuerschluessel.Kr_Id = " + std::to_string(wlKr_ID);
  // The foreign chart is data: a text literal, every quote in it doubled.
  msWhere += wsKontenrahmen.empty() ? " AND (tSteuerschluesselForeign.StSchF_KR = '' OR "
                                      "tSteuerschluesselForeign.StSchF_KR IS Null) "
                                    : " AND tSteuerschluesselForeign.StSchF_KR = " +
                                          dataobjects::sqlText(wsKontenrahmen);
  if (weSystem != 0)
    msWhere += " AND tSteuerschluesselForeign.StSchF_System = " + std::to_string(weSystem);
  msDefaultOrder =
      "tSteuerschluessel.StSchl_Art, tSteuerschluessel.StSchl_Nr, "
      "tSteuerschluesselForeign.StSchF_Art, tSteuerschluesselForeign.StSchF_Nr";
}

std::string OIStSchlZuordClass::msGetSteuerArt(uint8_t type) const {
  return guarded("msGetSteuerArt", [&] {
    return com::toString(dataobjects::textOfCode(mvntSteuerarten, com::Variant(type))
                             .value_or(com::Variant("Ungültig")));
  });
}

std::string OIStSchlZuordClass::psTalvexArt() const {
  return guarded("psTalvexArt_Get", [&] { return msGetSteuerArt(pbyTalvexArt); });
}

std::string OIStSchlZuordClass::psForeignArt() const {
  return guarded("psForeignArt_Get", [&] { return msGetSteuerArt(pbyForeignArt); });
}

std::string OIStSchlZuordClass::psForeignSystem() const {
  return guarded("psForeignSystem_Get", [&] {
    const com::Array& systems = mvntSystems.array();
    std::string name = com::toString(systems.at({0}).array().at({1}));
    for (int32_t i = 0; i <= systems.ubound(); ++i) {
      const com::Array& entry = systems.at({i}).array();
      if (com::toLong(entry.at({0})) == peForeignSystem) return com::toString(entry.at({1}));
    }
    return name;
  });
}

void OIStSchlZuordClass::findByCondition(std::string condition) {
  int32_t lastMatch = 2;
  bool read = true;
  gFind(lastMatch, condition, read);
}

void OIStSchlZuordClass::gFindForeignStSchl(int32_t lForeignNr, uint8_t byForeignArt) {
  guarded("gFindForeignStSchl", [&] {
    findByCondition("(plForeignNr=" + std::to_string(lForeignNr) + ") AND (pbyForeignArt=" +
                    std::to_string(byForeignArt) + ") AND (plForeignSachverhalt13b=0)");
  });
}

void OIStSchlZuordClass::gFindForeignStSchl2(int32_t lForeignNr, uint8_t byForeignArt,
                                             int32_t lForeignSachverhalt13b) {
  guarded("gFindForeignStSchl", [&] {
    findByCondition("(plForeignNr = " + std::to_string(lForeignNr) +
                    ") AND (pbyForeignArt = " + std::to_string(byForeignArt) +
                    ") AND (plForeignSachverhalt13b = " + std::to_string(lForeignSachverhalt13b) +
                    ")");
  });
}

}  // namespace taxkeydata
