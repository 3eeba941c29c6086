// Build 1 of the System area, apart from the bank accounts: the main-office marker of the
// client extras, the name of a function, and kind 26 in the message kinds of the message
// templates.
#include <string>

#include "areas.h"
#include "basicsvc/global.h"
#include "com/convert.h"
#include "com/registry.h"
#include "context_error.h"
#include "message_kinds.h"
#include "propbag/propertycol.h"
#include "step_helpers.h"
#include "updatehost/records.h"

namespace dbpatch {

using namespace updatehost;

namespace {

constexpr int32_t kClientTypeExcluded = 4;    // dlMandantentyp of clients that are no office
constexpr int32_t kMessageApplication = 163;  // App_Id of the message templates
constexpr const char* kMessageKinds = "Nachrichtenart";

// A property collection; when it cannot be created, the global object's context text for that
// creation joins the error's description.
std::shared_ptr<propbag::PrCPropertyColClass> newPropertyCollection() {
  std::string library = "propbag.dll";
  std::string statement = "Set oPrC = New propbag.PrCPropertyColClass";
  const std::string context = com::createAs<basicsvc::Global>(basicsvc::kGlobalProgId)
                                  ->gsGetCommandContext(library, statement);
  try {
    return com::createAs<propbag::PrCPropertyColClass>(propbag::kPropertyColProgId);
  } catch (com::Error& e) {
    if (!context.empty()) e.setDescription(e.description() + "\r\n" + context);
    throw;
  }
}

}  // namespace

void CDBUpdate_System::mChangeTableMandantZusatzB1() {
  withContext(className(), "mChangeTableMandantZusatzB1", [&] {
    mStatusDetail("MandantZusatz");
    if (moDBU()->gbColumnExists("MandantZusatz", "dbHauptkanzlei")) return;
    moDBU()->gAddColumns("MandantZusatz",
                         {columnDef("dbHauptkanzlei", kTypeBoolean, kColumnNotNull, 0, "0",
                                    "Kenner für die Hauptkanzlei (KVT 2)")});
    mSetHauptkanzleikennerB1();
  });
}

void CDBUpdate_System::mSetHauptkanzleikennerB1() {
  std::string sql;
  withContext(className(), "mSetHauptkanzleikennerB1", sql, [&] {
    mStatusDetail("MandantZusatz");
    sql =
        "SELECT idPerson FROM tTempMandantenBrowser WHERE diPapierkorb = 0 AND idPerson <> 0 AND "
        "dbKanzlei <> 0 AND dlMandantentyp <> " +
        std::to_string(kClientTypeExcluded) + " ORDER BY dlNr";
    const com::Variant office = moDBU()->gvntGetValue(sql);
    const auto psId = static_cast<int32_t>(office.isEmpty() ? 0 : com::val(office));
    if (psId == 0) return;
    sql = "SELECT COUNT(*) FROM MandantZusatz WHERE Ps_Id = " + std::to_string(psId);
    if (com::toLong(moDBU()->gvntGetValue(sql)) > 0) {
      sql = "UPDATE MandantZusatz SET dbHauptkanzlei = -1 WHERE Ps_Id = " + std::to_string(psId);
      moDBU()->gExecute(sql);
      return;
    }
    const int32_t id = moDBU()->glMaxValue("MandantZusatz", "idMaZu") + 1;
    sql = "INSERT INTO MandantZusatz(idMaZu, Ps_Id, dbHauptkanzlei) VALUES (" + std::to_string(id) +
          ", " + std::to_string(psId) + ", -1)";
    moDBU()->gExecute(sql);
    moDBU()->gSyncKeyCounter("MandantZusatz");
  });
}

void CDBUpdate_System::mChangeDataBRFunktionB1() {
  std::string sql;
  withContext(className(), "mChangeDataBRFunktionB1", sql, [&] {
    mStatusDetail("BRFunktion");
    sql = "UPDATE BRFunktion SET Rf_Name = 'Kommunikationen in Quenlo öffnen' WHERE Rf_ID = 89";
    moDBU()->gExecute(sql);
  });
}

void CDBUpdate_System::mChangeDataDokumentvorlagenB1() {
  std::string sql;
  withContext(className(), "mChangeDataDokumentvorlagenB1", sql, [&] {
    mStatusDetail("Dokumentvorlagen");
    sql = "SELECT DokV_Id, DokV_PropString FROM Dokumentvorlagen WHERE App_Id = " +
          std::to_string(kMessageApplication) + " AND DokV_Key = 1 AND DokV_Original <> 0";
    const com::Variant rows = moDBU()->gvntGetRows(sql);
    if (!rows.isArray()) return;
    const com::Array& templates = rows.array();
    auto properties = newPropertyCollection();
    for (int32_t r = templates.lbound(2); r <= templates.ubound(2); ++r) {
      properties->gAddProperty(kMessageKinds, "", 8, "");
      // A template without a property string has no message kinds.
      const com::Variant& stored = templates.at({1, r});
      std::string propString = stored.isNull() ? std::string() : com::toString(stored);
      properties->gSerialize(true, propString);
      const com::Variant kinds = properties->gvntGetProperty(kMessageKinds);
      const std::string list = kinds.isNull() ? std::string() : com::toString(kinds);
      if (!list.empty() && !listHasKind(list, kMessageKindRequired)) {
        properties->gSetProperty(kMessageKinds,
                                 com::Variant(list + "," + std::to_string(kMessageKindRequired)));
        properties->gSerialize(false, propString);
        sql = "UPDATE Dokumentvorlagen SET DokV_PropString = " + sqlText(propString) +
              " WHERE DokV_Id = " + std::to_string(com::toLong(templates.at({0, r})));
        moDBU()->gExecute(sql);
      }
      properties->gClear();
    }
  });
}

}  // namespace dbpatch
