// OIStSchlZuordClass by name: its member table and its columns, declared once (the select list,
// the row read and the write of the two key columns, the names of pvProperty, of filter and
// order texts and of the property list).
#include "com/members.h"
#include "dataobjects/membertable.h"
#include "direct_cells.h"
#include "taxkeydata/oistschlzuordclass.h"
#include "template_members.h"

namespace taxkeydata {

namespace {

using com::Args;
using com::Variant;
using Z = OIStSchlZuordClass;

// A joined column: read, never written (the row write leaves it unset).
dataobjects::Column joined(dataobjects::Column c) {
  return c.writesRowAs([](Z&) { return Variant(); });
}
// The reverse-charge case for display: the special cases -1 and -2 show blank.
Variant reverseChargeForDisplay(Z& z) {
  const int32_t c = z.plForeignSachverhalt13b;
  return c == -1 || c == -2 ? Variant("") : Variant(c);
}

}  // namespace

const com::MemberTable& OIStSchlZuordClass::members() const {
  static const com::MemberTable table = dataobjects::memberTable(
      "_OIStSchlZuordClass",
      withTemplateMembers({
          com::field<Z>("wlKr_ID", &Z::wlKr_ID),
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
      }));
  return table;
}

const dataobjects::ColumnTable* OIStSchlZuordClass::columnTable() const {
  using dataobjects::column;
  using dataobjects::named;
  // The tax types are reached in markers through their text properties; "pbyTalvexArt",
  // "pbyForeignArt" and "peForeignSystem" mark nothing.
  static const dataobjects::ColumnTable table{
      .columns =
          {
              column("tSteuerschluesselRelation.Rel_ID AS plID, ")
                  .markers({"plID"}, "tSteuerschluesselRelation.Rel_ID"),
              column("tSteuerschluesselRelation.Rel_TalvexID AS plTalvexID, ", &Z::plTalvexID)
                  .readsRowAs(directly(&Z::plTalvexID))
                  .writes({"plTalvexID"})
                  .markers({"plTalvexID"}, "tSteuerschluesselRelation.Rel_TalvexID"),
              column("tSteuerschluesselRelation.Rel_ForeignID AS plForeignID, ", &Z::plForeignID)
                  .readsRowAs(directly(&Z::plForeignID))
                  .writes({"plForeignID"})
                  .markers({"plForeignID"}, "tSteuerschluesselRelation.Rel_ForeignID"),
              joined(column("tSteuerschluessel.Kr_Id AS plTalvexKrID, ")
                         .readsRowAs(directly(&Z::plTalvexKRID))
                         .markers({"plTalvexKrID"}, "tSteuerschluessel.Kr_Id")),
              joined(column("tSteuerschluessel.StSchl_Art AS pbyTalvexArt, ", &Z::pbyTalvexArt)
                         .readsRowAs(directly(&Z::pbyTalvexArt))
                         .reads({"pbyTalvexArt"})
                         .writes({"pbyTalvexArt"})
                         .markers({"psTalvexArt"}, "tSteuerschluessel.StSchl_Art")
                         .listed()),
              joined(column("tSteuerschluessel.StSchl_Nr AS plTalvexNr, ", &Z::plTalvexNr)
                         .readsRowAs(directly(&Z::plTalvexNr))
                         .names({"plTalvexNr"})
                         .marker("tSteuerschluessel.StSchl_Nr")
                         .listed()),
              joined(column("tSteuerschluessel.StSchl_Bezeichnung AS psTalvexBezeichnung, ",
                            &Z::psTalvexBezeichnung)
                         .reads({"psTalvexBezeichnung"})
                         .markers({"psTalvexBezeichnung"}, "tSteuerschluessel.StSchl_Bezeichnung")
                         .listed()),
              joined(column("tSteuerschluesselForeign.StSchF_KR AS psForeignKontenrahmen, ",
                            &Z::psForeignKontenrahmen)
                         .markers({"psForeignKontenrahmen"}, "tSteuerschluesselForeign.StSchF_KR")),
              joined(column("tSteuerschluesselForeign.StSchF_Art AS pbyForeignArt, ",
                            &Z::pbyForeignArt)
                         .readsRowAs(directly(&Z::pbyForeignArt))
                         .reads({"pbyForeignArt"})
                         .writes({"pbyForeignArt"})
                         .markers({"psForeignArt"}, "tSteuerschluesselForeign.StSchF_Art")
                         .listed()),
              joined(column("tSteuerschluesselForeign.StSchF_Nr AS plForeignNr, ", &Z::plForeignNr)
                         .readsRowAs(directly(&Z::plForeignNr))
                         .names({"plForeignNr"})
                         .marker("tSteuerschluesselForeign.StSchF_Nr")
                         .listed()),
              joined(column("tSteuerschluesselForeign.StSchF_Bezeichnung AS psForeignBezeichnung, ",
                            &Z::psForeignBezeichnung)
                         .reads({"psForeignBezeichnung"})
                         .markers({"psForeignBezeichnung"},
                                  "tSteuerschluesselForeign.StSchF_Bezeichnung")
                         .listed()),
              joined(column("tSteuerschluesselForeign.StSchF_System AS peForeignSystem, ",
                            &Z::peForeignSystem)
                         .readsRowAs(directly(&Z::peForeignSystem))
                         .reads({"peForeignSystem"})
                         .writes({"peForeignSystem"})
                         .listed()),
              joined(column("tSteuerschluesselForeign.dlSachverhalt13b AS plForeignSachverhalt13b",
                            &Z::plForeignSachverhalt13b)
                         .readsRowAs(directly(&Z::plForeignSachverhalt13b))
                         .reads({"plForeignSachverhalt13b"})
                         .writes({"plForeignSachverhalt13b", "plForeignSachverhalt13b_ui"})
                         .markers({"plForeignSachverhalt13b", "plForeignSachverhalt13b_ui"},
                                  "tSteuerschluesselForeign.dlSachverhalt13b")
                         .listed()),
              named()
                  .reads({"plForeignSachverhalt13b_ui"})
                  .readsAs(reverseChargeForDisplay)
                  .listed(),
              named().reads({"psTalvexArt"}).readsAs([](Z& z) { return z.psTalvexArt(); }),
              named().reads({"psForeignArt"}).readsAs([](Z& z) { return z.psForeignArt(); }),
              named().reads({"psForeignSystem"}).readsAs([](Z& z) { return z.psForeignSystem(); }),
              named(&Z::wlKr_ID).writes({"wlKrID"}),
              named(&Z::wsKontenrahmen).writes({"wsKontenrahmen"}),
              named(&Z::weSystem).writes({"weSystem"}),
          },
      .writesRow = true};
  return &table;
}

void OIStSchlZuordClass::listProperties(std::vector<Variant>& list) {
  guarded("pvGetProperties (OISteuerRelationClass)", [&] { DataObject::listProperties(list); });
}

}  // namespace taxkeydata
