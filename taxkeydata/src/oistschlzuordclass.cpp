// OIStSchlZuordClass: creation, its statement, rows, the finds of a foreign key's mapping and
// the texts of the tax types and the foreign system.
#include "taxkeydata/oistschlzuordclass.h"

#include "com/convert.h"
#include "com/registry.h"
#include "dataobjects/values.h"
#include "rowsetcore/systemlist.h"
#include "taxtypes.h"

namespace taxkeydata {

namespace {

dataobjects::ClassTraits zuordTraits() {
  dataobjects::ClassTraits t;
  t.className = "OIStSchlZuordClass";
  t.program = BS_THIS_PROGRAM_FILE;
  t.generation = dataobjects::Generation::Newer;
  t.statementInOpenError = true;
  t.assembly = dataobjects::Assembly::Grouped;
  t.initialColBound = 11;
  t.propertyGetLabel = "pvProperty - Get (OISteuerRelationClass)";
  t.propertyLetLabel = "pvProperty - Let";
  return t;
}

com::Variant systemsOfTheSuite() {
  return com::createAs<rowsetcore::SystemList>(rowsetcore::kSystemListProgId)->pvSystems();
}

const std::string kSelect =
    "tSteuerschluesselRelation.Rel_ID AS plID, "
    "tSteuerschluesselRelation.Rel_TalvexID AS plTalvexID, "
    "tSteuerschluesselRelation.Rel_ForeignID AS plForeignID, "
    "tSteuerschluessel.Kr_Id AS plTalvexKrID, "
    "tSteuerschluessel.StSchl_Art AS pbyTalvexArt, "
    "tSteuerschluessel.StSchl_Nr AS plTalvexNr, "
    "tSteuerschluessel.StSchl_Bezeichnung AS psTalvexBezeichnung, "
    "tSteuerschluesselForeign.StSchF_KR AS psForeignKontenrahmen, "
    "tSteuerschluesselForeign.StSchF_Art AS pbyForeignArt, "
    "tSteuerschluesselForeign.StSchF_Nr AS plForeignNr, "
    "tSteuerschluesselForeign.StSchF_Bezeichnung AS psForeignBezeichnung, "
    "tSteuerschluesselForeign.StSchF_System AS peForeignSystem, "
    "tSteuerschluesselForeign.dlSachverhalt13b AS plForeignSachverhalt13b";

// A mapping whose own or foreign key is gone is not listed.
const std::string kFrom =
    "tSteuerschluessel INNER JOIN (tSteuerschluesselForeign INNER JOIN tSteuerschluesselRelation "
    "ON tSteuerschluesselForeign.StSchF_ID = tSteuerschluesselRelation.Rel_ForeignID) "
    "ON tSteuerschluessel.StSchl_Id = tSteuerschluesselRelation.Rel_TalvexID";

}  // namespace

OIStSchlZuordClass::OIStSchlZuordClass()
    : DataObject(zuordTraits()),
      mvntSteuerarten(copyOfTaxTypes()),
      mvntSystems(systemsOfTheSuite()) {}

void OIStSchlZuordClass::initSQL() {
  msSelect = kSelect;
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

void OIStSchlZuordClass::readRow() {
  plTalvexID = com::toLong(column(1));
  plForeignID = com::toLong(column(2));
  plTalvexKRID = com::toInteger(column(3));
  pbyTalvexArt = com::toByte(column(4));
  plTalvexNr = com::toLong(column(5));
  dataobjects::assignText(psTalvexBezeichnung, column(6));
  dataobjects::assignText(psForeignKontenrahmen, column(7));
  pbyForeignArt = com::toByte(column(8));
  plForeignNr = com::toLong(column(9));
  dataobjects::assignText(psForeignBezeichnung, column(10));
  peForeignSystem = com::toLong(column(11));
  plForeignSachverhalt13b = com::toLong(column(12));
}

void OIStSchlZuordClass::writeRow() {
  setColumn(1, plTalvexID);
  setColumn(2, plForeignID);
  // The joined columns stay unset, so that only the two keys reach tSteuerschluesselRelation.
  for (int32_t c = 3; c <= 12; ++c) setColumn(c, com::Variant());
}

std::string OIStSchlZuordClass::msGetSteuerArt(uint8_t type) const {
  return guarded("msGetSteuerArt",
                 [&] { return com::toString(taxTypeText(mvntSteuerarten, type)); });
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
