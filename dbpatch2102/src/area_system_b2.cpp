// Build 2 of the System area: the sync time stamp of the user settings in its new form, the
// inheritance-tax template (its row, register tree entry, licences and file types) and the
// years in which it is valid.
#include <string>

#include "areas.h"
#include "com/convert.h"
#include "context_error.h"
#include "step_helpers.h"

namespace dbpatch {

namespace {

constexpr int32_t kInstallationWithoutTaxForms = 1;
constexpr int32_t kInstallationTaxOffice = 2;
constexpr int32_t kTaxFormApplication = 1000015;  // App_Id of the tax-form templates
constexpr int32_t kInheritanceTaxKey = 16;        // DokV_Key of the inheritance-tax template
constexpr int32_t kRegisterTaxOffice = 2005;
constexpr int32_t kRegisterTaxes = 113;
constexpr int32_t kYearFile = 2;
constexpr int32_t kPropStringApplication = 2005;  // whose format the template's properties take
constexpr int32_t kErrRowExists = 50006;          // the template steps go on after it

// The property definitions of the template, (0 To 3, 0 To 7): name, variable type, 0, value.
com::Array templatePropertyDefs() {
  struct Def {
    const char* name;
    int32_t type;
    com::Variant value;
  };
  const Def defs[] = {{"lDocType", 3, com::Variant(int32_t{2})},
                      {"lPostausgangBeimDrucken", 3, com::Variant(int32_t{0})},
                      {"bPosteingang", 11, com::Variant(true)},
                      {"lErstellerTypEingang", 3, com::Variant(int32_t{1})},
                      {"lAbsendertyp", 3, com::Variant(int32_t{1})},
                      {"bPostausgang", 11, com::Variant(true)},
                      {"lErstellerTypAusgang", 3, com::Variant(int32_t{4})},
                      {"lEmpfaengertyp1", 3, com::Variant(int32_t{1})}};
  com::Array out({com::bounds(0, 3), com::bounds(0, 7)});
  for (int32_t k = 0; k < 8; ++k) {
    out.cell(0, k) = com::Variant(std::string(defs[k].name));
    out.cell(1, k) = com::Variant(defs[k].type);
    out.cell(2, k) = com::Variant(int32_t{0});
    out.cell(3, k) = defs[k].value;
  }
  return out;
}

}  // namespace

void CDBUpdate_System::mChangeDataUserSettingsB2() {
  std::string sql;
  withContext(className(), "mChangeDataUserSettingsB2", sql, [&] {
    mStatusDetail("tUserSettings");
    sql =
        "IF NOT EXISTS (SELECT IDUserSettings FROM tUserSettings WHERE dcSubKey = "
        "'SyncErledigung' AND dlKey = 0)\r\nUPDATE tUserSettings SET dlKey = 0 WHERE dcSubKey = "
        "'SyncErledigung' AND dlKey = " +
        std::to_string(1102);
    moDBU()->gExecute(sql);
    sql = "SELECT dmValue FROM tUserSettings WHERE dcSubKey = 'SyncErledigung' AND dlKey = 0";
    const com::Variant value = moDBU()->gvntGetValue(sql);
    // The leading number of the value: a stamp yyyymmddhhnnss has 14 digits, the new form
    // "yyyymmdd hh:nn:ss" reads as its first 8.
    const std::string s = decimalText(value.isNull() ? 0 : com::val(value));
    // A negative number of 14 characters is no stamp either.
    if (s.size() != 14 || s.find_first_not_of("0123456789") != std::string::npos) return;
    sql = "UPDATE tUserSettings SET dmValue = '" + s.substr(0, 8) + " " + s.substr(8, 2) + ":" +
          s.substr(10, 2) + ":" + s.substr(12, 2) +
          "' WHERE dcSubKey = 'SyncErledigung' AND dlKey = 0";
    moDBU()->gExecute(sql);
  });
}

void CDBUpdate_System::mINSERTDokumentvorlage_ErbschaftsteuerB2() {
  std::string sql;
  withContext(className(), "mINSERTDokumentvorlage_ErbschaftsteuerB2", sql, [&] {
    mStatusDetail("Dokumentvorlagen");
    const int32_t installation = installationType();
    if (installation == kInstallationWithoutTaxForms) return;
    sql = "SELECT DokV_Id FROM Dokumentvorlagen WHERE App_Id = " +
          std::to_string(kTaxFormApplication) +
          " AND DokV_Key = " + std::to_string(kInheritanceTaxKey);
    if (moDBU()->gbRecordExists(sql)) return;

    // Each statement that finds its row already there is passed over.
    auto statement = [](auto&& run) { passingOver({kErrRowExists}, run); };
    const int32_t reg =
        installation == kInstallationTaxOffice ? kRegisterTaxOffice : kRegisterTaxes;
    const std::string parent = std::to_string(moDBUPublics()->glGetRegisterId(reg, kYearFile));
    const int32_t id = moDBU()->glMaxValue("Dokumentvorlagen", "DokV_Id") + 1;
    const std::string propString =
        moDBUPublics()->gsBuildPropString(kPropStringApplication, templatePropertyDefs());
    const std::string app = std::to_string(kTaxFormApplication);
    statement([&] {
      moDBUPublics()->gInsertRecord(
          "Dokumentvorlagen",
          insertFields({{"DokV_Id", std::to_string(id)},
                        {"Reg_Id", std::to_string(reg)},
                        {"App_Id", app},
                        {"DokV_Original", "-1"},
                        {"DokV_Titel", "'Erbschaftsteuer'"},
                        {"DokV_Key", std::to_string(kInheritanceTaxKey)},
                        {"DokV_ResID", "113"},
                        {"DokV_Einmalig", "0"},
                        {"DokV_InArbeit", "0"},
                        {"DokV_Aktenbereich", "2"},
                        {"DokV_Druckbar", "-1"},
                        {"DokV_PropShowOnStart", "-1"},
                        {"DokV_DocProperties", "-1"},
                        {"DokV_DocPropTabCaptions", "'Steuern'"},
                        {"DokV_DocPrntOpt", "0"},
                        {"DokV_DocPrntOptTabCs", "''"},
                        {"DokV_Properties", "-1"},
                        {"DokV_PropTabCaptions", "'Steuern'"},
                        {"DokV_PropString", sqlText(propString)},
                        {"DokV_PrntOpt", "0"},
                        {"DokV_PrntOptTabCs", "''"},
                        {"DokV_PrntOptText", "''"},
                        {"DokV_PrntOptGenText", "''"},
                        {"DokV_Bilanzbericht", "0"},
                        {"DokV_PrntCaps", "0"},
                        {"DokV_PrntDlgInfo", "''"},
                        {"dlDvAktenversion", "1002"},
                        {"dcDvDatenserver", "'ORV.Applications.Steuern.Proxy.AktenProxy'"},
                        {"diAEDokumentstufe", "16"},
                        {"dlDvAuslagern", "1"},
                        {"diCreateNodeOnImport", "-1"},
                        {"dlDokVListeFunctions", "0"},
                        {"diInheritPropsJahresakte", "0"},
                        {"dbNoCboZustKanzlei", "-1"},
                        {"flParentRegDauerakte", "NULL"},
                        {"flParentRegJahresakte", parent},
                        {"diDokTyp", "2"},
                        {"dbPosteingang", "-1"},
                        {"dbPostausgang", "-1"},
                        {"dbIntern", "0"},
                        {"dlFeatures", "128"},
                        {"dlAPIContainer", "0"},
                        {"dlNotifyOnAction", "NULL"}}));
    });

    sql = "SELECT idDokVRegTreeDefault FROM tDokVRegTreeDefault WHERE flIDApp = " + app +
          " AND dlDokVKey = " + std::to_string(kInheritanceTaxKey);
    if (!moDBU()->gbRecordExists(sql)) {
      const int32_t node = moDBU()->glMaxValue("tDokVRegTreeDefault", "idDokVRegTreeDefault") + 1;
      statement([&] {
        moDBUPublics()->gInsertRecord(
            "tDokVRegTreeDefault", insertFields({{"idDokVRegTreeDefault", std::to_string(node)},
                                                 {"flIDApp", app},
                                                 {"dlDokVKey", std::to_string(kInheritanceTaxKey)},
                                                 {"flParentRegDauerakte", "NULL"},
                                                 {"flParentRegJahresakte", parent}}));
      });
    }

    // The licences of the gift-tax and the valuation templates hold for it too.
    for (const char* source :
         {"App_Id = 1000013 AND DokV_Key = 28", "App_Id = 112 AND DokV_Key = 112001"}) {
      sql = "INSERT INTO tIADokvorlagen (fiIA, fiDokV, dbLicenceDefault) (SELECT fiIA, " +
            std::to_string(id) +
            ", dbLicenceDefault FROM tIADokvorlagen WHERE fiDokV = (SELECT TOP 1 DokV_Id FROM "
            "Dokumentvorlagen WHERE " +
            source + " AND DokV_Original <> 0))";
      statement([&] { moDBU()->gExecute(sql); });
    }
    for (int32_t fileType : {1, 2}) {
      sql = "INSERT INTO tAktentypDV (flAktentyp, flDokV) VALUES (" + std::to_string(fileType) +
            ", " + std::to_string(id) + ")";
      statement([&] { moDBU()->gExecute(sql); });
    }
  });
}

void CDBUpdate_System::mChangeDatatDokVGueltigkeitB2() {
  withContext(className(), "mChangeDatatDokVGueltigkeitB2", [&] {
    if (installationType() == kInstallationWithoutTaxForms) return;
    moDBUPublics()->gSetTemplateValidity(kTaxFormApplication, 2016, 0, 0, 1,
                                         com::Array::of({com::Variant(kInheritanceTaxKey)}),
                                         com::Array::of({com::Variant(int32_t{0})}), 0, 0, 0);
  });
}

}  // namespace dbpatch
