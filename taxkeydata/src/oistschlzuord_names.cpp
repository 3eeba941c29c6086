// OIStSchlZuordClass by name: its member table, the names of pvProperty, the property list and
// the names of filter and order texts.
#include "com/members.h"
#include "dataobjects/membertable.h"
#include "dataobjects/nametables.h"
#include "taxkeydata/oistschlzuordclass.h"

namespace taxkeydata {

namespace {

using com::Args;
using com::Variant;
using Z = OIStSchlZuordClass;
using dataobjects::reads;
using dataobjects::writes;

// The reverse-charge case for display: the special cases -1 and -2 show blank.
Variant reverseChargeForDisplay(Z& z) {
  const int32_t c = z.plForeignSachverhalt13b;
  return c == -1 || c == -2 ? Variant("") : Variant(c);
}

}  // namespace

const com::MemberTable& OIStSchlZuordClass::members() const {
  static const com::MemberTable table = dataobjects::memberTable(
      "_OIStSchlZuordClass",
      {com::field<Z>("wlKr_ID", &Z::wlKr_ID),
       com::field<Z>("wsKontenrahmen", &Z::wsKontenrahmen),
       com::field<Z>("weSystem", &Z::weSystem),
       com::field<Z>("weModus", &Z::weModus),
       com::field<Z>("plTalvexID", &Z::plTalvexID),
       com::field<Z>("plForeignID", &Z::plForeignID),
       com::field<Z>("plTalvexKRID", &Z::plTalvexKRID),
       com::field<Z>("pbyTalvexArt", &Z::pbyTalvexArt),
       com::field<Z>("plTalvexNr", &Z::plTalvexNr),
       com::field<Z>("psTalvexBezeichnung", &Z::psTalvexBezeichnung),
       com::field<Z>("psForeignKontenrahmen", &Z::psForeignKontenrahmen),
       com::field<Z>("pbyForeignArt", &Z::pbyForeignArt),
       com::field<Z>("plForeignNr", &Z::plForeignNr),
       com::field<Z>("psForeignBezeichnung", &Z::psForeignBezeichnung),
       com::field<Z>("peForeignSystem", &Z::peForeignSystem),
       com::field<Z>("plForeignSachverhalt13b", &Z::plForeignSachverhalt13b),
       com::propertyGet<Z>("psTalvexArt", [](Z& z, Args) { return Variant(z.psTalvexArt()); }),
       com::propertyGet<Z>("psForeignArt", [](Z& z, Args) { return Variant(z.psForeignArt()); }),
       com::propertyGet<Z>("psForeignSystem",
                           [](Z& z, Args) { return Variant(z.psForeignSystem()); }),
       com::method<Z>("gFindForeignStSchl",
                      [](Z& z, Args a) {
                        z.gFindForeignStSchl(com::toLong(com::requiredArg(a, 0)),
                                             com::toByte(com::requiredArg(a, 1)));
                        return Variant();
                      }),
       com::method<Z>("gFindForeignStSchl2",
                      [](Z& z, Args a) {
                        z.gFindForeignStSchl2(com::toLong(com::requiredArg(a, 0)),
                                              com::toByte(com::requiredArg(a, 1)),
                                              com::toLong(com::requiredArg(a, 2)));
                        return Variant();
                      }),
       dataobjects::interfaceProperties(),
       "plID",
       "pdtMinDate",
       "pdtMaxDate",
       dataobjects::interfaceMethods(),
       "gInitRecord",
       "gSetFilterForGroupBy",
       "gsLikeOperator",
       "gvntConvertDate",
       "gsConvertForLike",
       dataobjects::twinProperties(),
       dataobjects::twinMethods()});
  return table;
}

std::optional<Variant> OIStSchlZuordClass::readByName(const std::string& name) {
  static const dataobjects::ReadTable<Z> table = {
      {{"pbyTalvexArt"}, reads(&Z::pbyTalvexArt)},
      {{"pbyForeignArt"}, reads(&Z::pbyForeignArt)},
      {{"psTalvexArt"}, [](Z& z) { return Variant(z.psTalvexArt()); }},
      {{"psForeignArt"}, [](Z& z) { return Variant(z.psForeignArt()); }},
      {{"plTalvexNr"}, reads(&Z::plTalvexNr)},
      {{"plForeignNr"}, reads(&Z::plForeignNr)},
      {{"peForeignSystem"}, reads(&Z::peForeignSystem)},
      {{"plForeignSachverhalt13b"}, reads(&Z::plForeignSachverhalt13b)},
      {{"psTalvexBezeichnung"}, reads(&Z::psTalvexBezeichnung)},
      {{"psForeignBezeichnung"}, reads(&Z::psForeignBezeichnung)},
      {{"psForeignSystem"}, [](Z& z) { return Variant(z.psForeignSystem()); }},
      {{"plForeignSachverhalt13b_ui"}, reverseChargeForDisplay},
  };
  return dataobjects::readNamed(table, *this, name);
}

bool OIStSchlZuordClass::writeByName(const std::string& name, const Variant& value) {
  static const dataobjects::WriteTable<Z> table = {
      {{"pbyTalvexArt"}, writes(&Z::pbyTalvexArt)},
      {{"plTalvexNr"}, writes(&Z::plTalvexNr)},
      {{"pbyForeignArt"}, writes(&Z::pbyForeignArt)},
      {{"plForeignNr"}, writes(&Z::plForeignNr)},
      {{"plForeignSachverhalt13b", "plForeignSachverhalt13b_ui"},
       writes(&Z::plForeignSachverhalt13b)},
      {{"peForeignSystem"}, writes(&Z::peForeignSystem)},
      {{"plTalvexID"}, writes(&Z::plTalvexID)},
      {{"plForeignID"}, writes(&Z::plForeignID)},
      {{"wlKrID"}, writes(&Z::wlKr_ID)},
      {{"wsKontenrahmen"}, writes(&Z::wsKontenrahmen)},
      {{"weSystem"}, writes(&Z::weSystem)},
  };
  return dataobjects::writeNamed(table, *this, name, value);
}

void OIStSchlZuordClass::listProperties(std::vector<Variant>& list) {
  guarded("pvGetProperties (OISteuerRelationClass)", [&] {
    for (const char* n : {"pbyTalvexArt", "plTalvexNr", "psTalvexBezeichnung", "pbyForeignArt",
                          "plForeignNr", "psForeignBezeichnung", "peForeignSystem",
                          "plForeignSachverhalt13b", "plForeignSachverhalt13b_ui"})
      list.emplace_back(n);
  });
}

std::optional<std::string> OIStSchlZuordClass::columnFor(const std::string& name) {
  // The tax types are reached through their text properties; the numeric names are not here.
  static const dataobjects::ColumnTable table = {
      {{"plID"}, "tSteuerschluesselRelation.Rel_ID"},
      {{"plTalvexID"}, "tSteuerschluesselRelation.Rel_TalvexID"},
      {{"psTalvexArt"}, "tSteuerschluessel.StSchl_Art"},
      {{"plTalvexNr"}, "tSteuerschluessel.StSchl_Nr"},
      {{"psTalvexBezeichnung"}, "tSteuerschluessel.StSchl_Bezeichnung"},
      {{"plTalvexKrID"}, "tSteuerschluessel.Kr_Id"},
      {{"plForeignID"}, "tSteuerschluesselRelation.Rel_ForeignID"},
      {{"psForeignKontenrahmen"}, "tSteuerschluesselForeign.StSchF_KR"},
      {{"psForeignArt"}, "tSteuerschluesselForeign.StSchF_Art"},
      {{"plForeignNr"}, "tSteuerschluesselForeign.StSchF_Nr"},
      {{"psForeignBezeichnung"}, "tSteuerschluesselForeign.StSchF_Bezeichnung"},
      {{"plForeignSachverhalt13b", "plForeignSachverhalt13b_ui"},
       "tSteuerschluesselForeign.dlSachverhalt13b"},
  };
  return dataobjects::columnNamed(table, name);
}

}  // namespace taxkeydata
