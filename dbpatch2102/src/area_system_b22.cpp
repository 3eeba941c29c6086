// Build 22 of the System area: the table of the digital tax file's GUIDs, per client, document,
// tax and year, with its registration, its key, its relations to clients and documents, and a
// unique index. Only the table is made once; the rest is made again where missing.
#include <string>

#include "areas.h"
#include "context_error.h"
#include "step_helpers.h"
#include "updatehost/records.h"

namespace dbpatch {

using namespace updatehost;

namespace {

constexpr int32_t kErrIndexExists = 50504;
constexpr int32_t kErrRelationExists = 50016;

}  // namespace

void CDBUpdate_System::mCreateTableDsaGuidB22() {
  withContext(className(), "mCreateTableDsaGuidB22", [&] {
    mStatusDetail("tDsaGuid");
    auto statement = [](auto&& run) { passingOver({kErrIndexExists, kErrRelationExists}, run); };
    if (!moDBU()->gbColumnExists("tDsaGuid", "idDsaGuid")) {
      statement([&] {
        moDBU()->gCreateTable(
            "tDsaGuid", "21.02 GUIDs für die Digitale Steuerakte (IK)",
            {columnDef("idDsaGuid", kTypeLong, kColumnIdentity),
             columnDef("flPsId", kTypeLong, kColumnNotNull, 0, "", "Id des Mandanten"),
             columnDef("flDocId", kTypeLong, kColumnNull, 0, "",
                       "Id des Dokuments (bei Erb, Schenk und Bewertung)"),
             columnDef("dcModelName", kTypeText10, kColumnNothingSet, 50, "", "Steuerart"),
             columnDef("dlJahr", kTypeLong, kColumnNotNull, 0, "", "Veranlagungszeitraum"),
             columnDef("GUID", kTypeGuid, kColumnNotNull, 0, "NEWID()")});
      });
    }
    statement([&] { moDBUPublics()->gRegisterTable("Steuern", "tDsaGuid", 0); });
    statement([&] { moDBU()->gCreateIndex("tDsaGuid", {{"idDsaGuid", 0}}, kIndexPrimaryKey); });
    statement([&] {
      moDBU()->gCreateRelation("Person_v4", "tDsaGuid", "Ps_Id", "flPsId", kRelationDeleteCascade);
    });
    statement([&] {
      moDBU()->gCreateRelation("DokumentInfo", "tDsaGuid", "DI_Id", "flDocId",
                               kRelationDeleteCascade);
    });
    statement([&] {
      moDBU()->gCreateIndex("tDsaGuid",
                            {{"dcModelName", 0}, {"flPsId", 0}, {"flDocId", 0}, {"dlJahr", 0}},
                            kIndexUnique);
    });
  });
}

}  // namespace dbpatch
