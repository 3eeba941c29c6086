#pragma once
// The four area updaters with hand-written migration steps. Each has a build table (see
// area_frame.h); a build appears in it, and so in the member table, once its steps exist.
#include <string>
#include <vector>

#include "area_frame.h"

namespace dbpatch {

// General system tables and data: builds 1 to 6 and 22 (area_system*.cpp, one file per build
// or group of builds).
class CDBUpdate_System : public CDBUpdateArea {
 public:
  CDBUpdate_System() : CDBUpdateArea("CDBUpdate_System") {}
  const com::MemberTable& members() const override;

  // A field of an inserted client-field row: field name, caption, field of the temporary table.
  using ClientField = std::vector<std::string>;

 private:
  // Build 1: bank accounts private or business, the main office, a function name, the message
  // kinds of the message templates.
  void mChangeTableBankkontoB1();
  void mSetBankkontoartMandantenB1();
  void mSetBankkontoartMandantB1(int32_t lPsId);
  void mChangeTableMandantZusatzB1();
  void mSetHauptkanzleikennerB1();
  void mChangeDataBRFunktionB1();
  void mChangeDataDokumentvorlagenB1();
  // Build 2: the sync time stamp, the inheritance-tax template and its validity years.
  void mChangeDataUserSettingsB2();
  void mINSERTDokumentvorlage_ErbschaftsteuerB2();
  void mChangeDatatDokVGueltigkeitB2();
  // Build 3: the text template of a dispatch way and its client field.
  void mChangeTabletEMVAuftragswesenB3();
  void mChangeDataEMVClientFieldsB3();
  void mInsertRecordEMVClientFieldsTextvorlageB3(const std::vector<ClientField>& fields);
  // Builds 4 to 6: tax columns, portal message columns, portal data columns.
  void mChangeTabletSZFibuSteuern();
  void mChangeTablePortalMsgStatusB5();
  void mChangeTableZEBPortalDataB6();
  void mChangeTableZEBPortalJobDataB6();
  void mChangePortalTableB6(const char* procedure, const std::string& table,
                            const std::vector<std::string>& columns);
  // Build 22: the GUIDs of the digital tax file.
  void mCreateTableDsaGuidB22();
};

// Office organisation: builds 1, 3 and 7 (area_korg*.cpp).
class CDBUpdate_KOrg : public CDBUpdateArea {
 public:
  CDBUpdate_KOrg() : CDBUpdateArea("CDBUpdate_KOrg") {}
  const com::MemberTable& members() const override;

 private:
  // Build 1: the invoice text templates with their standard ones; the aliases of the
  // responsibility fields in the browser views.
  void mCreateTableRechnungTextVorlagenB1();
  void mChangeDatatBrowserViews_B1();
  // Builds 3 and 7: the client's text template and its relation, made "set null" in build 7.
  void mChangeTableMandantZusatz_B3();
  void mChangeTableMandantZusatz_B7();
  // Runs one call of a table step; a change that is there already or cannot be made (50500,
  // 50503, 50504, 50016) is passed over and the step goes on.
  static void mStructural(const std::function<void()>& call);
};

// Taxes: build 1 has no step.
class CDBUpdate_Steuern : public CDBUpdateArea {
 public:
  CDBUpdate_Steuern() : CDBUpdateArea("CDBUpdate_Steuern") {}
  const com::MemberTable& members() const override;
};

// Accounting: build 1 has no step; build 6 stores the year-spanning setting.
class CDBUpdate_Rewe : public CDBUpdateArea {
 public:
  CDBUpdate_Rewe() : CDBUpdateArea("CDBUpdate_Rewe") {}
  const com::MemberTable& members() const override;

 private:
  void mChangeDataEinstellungenV2102_B06();
};

}  // namespace dbpatch
