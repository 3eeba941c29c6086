// The builds of the office-organisation area, and its steps of builds 3 and 7: the client's
// invoice text template (a column of MandantZusatz and its relation to the templates), first
// made as a cascading relation and in build 7 made again as one that keeps the clients when a
// template goes. Build 1's steps are in area_korg_b1.cpp.
#include "areas.h"
#include "context_error.h"
#include "dbu_basics.h"
#include "step_helpers.h"
#include "updatehost/records.h"

namespace dbpatch {

using namespace updatehost;

namespace {

constexpr int32_t kErrTableExists = 50500;
constexpr int32_t kErrColumnExists = 50503;
constexpr int32_t kErrIndexExists = 50504;
constexpr int32_t kErrRelationState = 50016;  // exists already, or none to drop

// The relation type that leaves the detail rows and clears their reference.
constexpr int32_t kRelationSetNull = 6;

}  // namespace

const com::MemberTable& CDBUpdate_KOrg::members() const {
  using K = CDBUpdate_KOrg;
  // Build 1 announces one task but reports a step for each of its two steps.
  static const com::MemberTable table =
      makeMembers<K>("CDBUpdate_KOrg",
                     {
                         {1,
                          1,
                          {step<K>(kPrefixUpdateTables, &K::mCreateTableRechnungTextVorlagenB1),
                           step<K>(kPrefixUpdateData, &K::mChangeDatatBrowserViews_B1)}},
                         {3, 1, {step<K>(kPrefixUpdateTables, &K::mChangeTableMandantZusatz_B3)}},
                         {7, 1, {step<K>(kPrefixUpdateTables, &K::mChangeTableMandantZusatz_B7)}},
                     });
  return table;
}

void CDBUpdate_KOrg::mStructural(const std::function<void()>& call) {
  passingOver({kErrTableExists, kErrColumnExists, kErrIndexExists, kErrRelationState}, call);
}

void CDBUpdate_KOrg::mChangeTableMandantZusatz_B3() {
  withContext(className(), "mChangeTableMandantZusatz_B3", [&] {
    mStatusDetail("MandantZusatz");
    if (moDBU()->gbColumnExists("MandantZusatz", "flTextVorlage")) return;
    mStructural([&] {
      moDBU()->gAddColumns("MandantZusatz",
                           {columnDef("flTextVorlage", kTypeLong, kColumnNull, 0, "",
                                      "ID der Textvorlage in der Tabelle RechnungTextVorlagen")});
    });
    mStructural([&] {
      moDBU()->gCreateRelation("RechnungTextVorlagen", "MandantZusatz", "ID_RgTextVorlagen",
                               "flTextVorlage", kRelationDeleteCascade);
    });
  });
}

void CDBUpdate_KOrg::mChangeTableMandantZusatz_B7() {
  withContext(className(), "mChangeTableMandantZusatz_B7", [&] {
    mStatusDetail("MandantZusatz");
    if (!moDBU()->gbColumnExists("MandantZusatz", "flTextVorlage")) return;
    // Made again on every pass, so that the relation ends with this type whatever it was.
    mStructural([&] {
      moDBU()->gDropRelation("RechnungTextVorlagen", "MandantZusatz", "ID_RgTextVorlagen",
                             "flTextVorlage");
    });
    mStructural([&] {
      moDBU()->gCreateRelation("RechnungTextVorlagen", "MandantZusatz", "ID_RgTextVorlagen",
                               "flTextVorlage", kRelationSetNull);
    });
  });
}

}  // namespace dbpatch
