// Build 1 of the System area, bank accounts: the flag dbPrivat, and per client with a current
// year the decision which of its accounts are private and which are business accounts.
#include <string>

#include "areas.h"
#include "bank_account_kind.h"
#include "com/convert.h"
#include "context_error.h"
#include "dbu_basics.h"
#include "step_helpers.h"
#include "updatehost/records.h"

namespace dbpatch {

using namespace updatehost;

void CDBUpdate_System::mChangeTableBankkontoB1() {
  std::string sql;
  withContext(className(), "mChangeTableBankkontoB1", sql, [&] {
    mStatusDetail("Bankkonto");
    if (moDBU()->gbColumnExists("Bankkonto", "dbPrivat")) {
      moDBU()->gSetColumnDefault("Bankkonto", "dbPrivat", "-1");
      return;
    }
    moDBU()->gAddColumns("Bankkonto", {columnDef("dbPrivat", kTypeBoolean, kColumnNotNull, 0, "0",
                                                 "Bankkonto Privat oder Unternehmen")});
    sql = "UPDATE Bankkonto SET dbPrivat = -1";
    moDBU()->gExecute(sql);
    // The clients' steps name their own statements.
    sql.clear();
    mSetBankkontoartMandantenB1();
  });
}

void CDBUpdate_System::mSetBankkontoartMandantenB1() {
  std::string sql;
  withContext(className(), "mSetBankkontoartMandantenB1", sql, [&] {
    mStatusDetail("Bankkonto");
    sql =
        "SELECT ps.Ps_Id, ps.Ps_Nr, ps.Ps_KurzName FROM Person_v4 ps INNER JOIN Personalie pl ON "
        "pl.Ps_Id = ps.Ps_Id INNER JOIN Mandant_Zeit mzt ON mzt.Pl_Id = pl.Pl_Id WHERE "
        "mzt.dbCurrentYear <> 0 ORDER BY ps.Ps_Nr";
    const com::Variant rows = moDBU()->gvntGetRows(sql);
    if (!rows.isArray()) return;
    const com::Array& clients = rows.array();
    const int32_t first = clients.lbound(2);
    const int32_t count = clients.ubound(2) - first + 1;
    sql.clear();
    for (int32_t r = first; r <= clients.ubound(2); ++r) {
      mRaiseStatusbar(kStatusDetail,
                      com::Variant(std::string(kPrefixUpdateData) + std::to_string(r - first + 1) +
                                   " von " + std::to_string(count)));
      mSetBankkontoartMandantB1(com::toLong(clients.at({0, r})));
    }
  });
}

void CDBUpdate_System::mSetBankkontoartMandantB1(int32_t lPsId) {
  std::string sql;
  withContext(className(), "mSetBankkontoartMandantB1", sql, [&] {
    sql = std::string("SELECT pbk.Zt_Id, pbk.Bk_Id, bk.Bk_VorzugKz, bk.diLastschrift, pl.Pl_Art ") +
          "FROM Person_Bankkonto pbk INNER JOIN Bankkonto bk ON bk.Bk_Id = pbk.Bk_Id " +
          "INNER JOIN tBank ON bk.Ba_Id = tBank.IdBank " +
          "INNER JOIN Personalie pl ON pbk.Ps_Id = pl.Ps_Id " +
          "INNER JOIN Mandant_Zeit mzt ON mzt.Pl_Id = pl.Pl_Id " +
          "INNER JOIN Zeitraum zt ON mzt.Zt_Id = zt.Zt_Id " +
          "WHERE pbk.Ps_Id = " + std::to_string(lPsId) + " AND pbk.Zt_Id = mzt.Zt_Id " +
          "ORDER BY zt.Zt_Bis, bk.Bk_VorzugKz, bk.diLastschrift, tBank.dcBLZ";
    const com::Variant rows = moDBU()->gvntGetRows(sql);
    if (!rows.isArray()) return;
    const com::Array& accounts = rows.array();
    BankAccountKind kind;
    for (int32_t r = accounts.lbound(2); r <= accounts.ubound(2); ++r) {
      const bool isPrivate = kind.isPrivate(ClientBankAccount{
          com::toLong(accounts.at({0, r})), com::toLong(accounts.at({2, r})) != 0,
          com::toLong(accounts.at({3, r})) != 0, com::toLong(accounts.at({4, r}))});
      sql = "UPDATE Bankkonto SET dbPrivat = " + std::string(isPrivate ? "-1" : "0") +
            " WHERE Bk_Id = " + std::to_string(com::toLong(accounts.at({1, r})));
      moDBU()->gExecute(sql);
    }
  });
}

}  // namespace dbpatch
