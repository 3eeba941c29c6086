// The builds of the System area: per build its task count and its steps in order, with the
// prefix of the detail lines from the step at which it changes. The steps are in
// area_system_b1.cpp, area_system_bank_accounts.cpp, area_system_b2.cpp, area_system_b3_to_b6.cpp
// and area_system_b22.cpp.
#include "areas.h"
#include "dbu_basics.h"

namespace dbpatch {

const com::MemberTable& CDBUpdate_System::members() const {
  using S = CDBUpdate_System;
  static const com::MemberTable table =
      makeMembers<S>("CDBUpdate_System",
                     {
                         {1,
                          4,
                          {step<S>(kPrefixUpdateTables, &S::mChangeTableBankkontoB1),
                           step<S>({}, &S::mChangeTableMandantZusatzB1),
                           step<S>(kPrefixUpdateData, &S::mChangeDataBRFunktionB1),
                           step<S>({}, &S::mChangeDataDokumentvorlagenB1)}},
                         {2,
                          3,
                          {step<S>(kPrefixUpdateData, &S::mChangeDataUserSettingsB2),
                           step<S>({}, &S::mINSERTDokumentvorlage_ErbschaftsteuerB2),
                           step<S>({}, &S::mChangeDatatDokVGueltigkeitB2)}},
                         {3,
                          2,
                          {step<S>(kPrefixUpdateTables, &S::mChangeTabletEMVAuftragswesenB3),
                           step<S>(kPrefixUpdateData, &S::mChangeDataEMVClientFieldsB3)}},
                         {4, 1, {step<S>(kPrefixUpdateTables, &S::mChangeTabletSZFibuSteuern)}},
                         {5, 1, {step<S>(kPrefixUpdateTables, &S::mChangeTablePortalMsgStatusB5)}},
                         {6,
                          2,
                          {step<S>(kPrefixUpdateTables, &S::mChangeTableZEBPortalDataB6),
                           step<S>({}, &S::mChangeTableZEBPortalJobDataB6)}},
                         {22, 1, {step<S>(kPrefixCreateTables, &S::mCreateTableDsaGuidB22)}},
                     });
  return table;
}

}  // namespace dbpatch
