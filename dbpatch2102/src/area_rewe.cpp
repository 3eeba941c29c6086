// The builds of the accounting area: build 1 announces no task and has no step (it succeeds
// without a report); build 6 stores the setting that lets bookings span the change of year,
// switched off, once.
#include <string>

#include "areas.h"
#include "com/convert.h"
#include "context_error.h"
#include "dbu_basics.h"

namespace dbpatch {

const com::MemberTable& CDBUpdate_Rewe::members() const {
  using R = CDBUpdate_Rewe;
  static const com::MemberTable table = makeMembers<R>(
      "CDBUpdate_Rewe",
      {
          {1, 0, {}},
          {6, 1, {step<R>(kPrefixUpdateTables, &R::mChangeDataEinstellungenV2102_B06)}},
      });
  return table;
}

void CDBUpdate_Rewe::mChangeDataEinstellungenV2102_B06() {
  std::string sql;
  withContext(className(), "mChangeDataEinstellungenV2102_B06", sql, [&] {
    mStatusDetail("Einstellungen");
    sql =
        "SELECT Ein_ID, Ein_Long, Ein_Datum FROM Einstellungen WHERE Ein_Schluessel = "
        "'FLD-Jahresübergreifend'";
    if (moDBU()->gvntGetRows(sql).isArray()) return;
    const int32_t id = moDBU()->glMaxValue("Einstellungen", "Ein_Id") + 1;
    sql = "INSERT Einstellungen (Ein_Id, Ein_Long, Ein_Double, Ein_Datum, Ein_Schluessel) " +
          std::string("VALUES(") + std::to_string(id) + ", 0, 0, " +
          moDBU()->gsSQLDate(com::DateValue{com::today()}, false) + ", 'FLD-Jahresübergreifend')";
    moDBU()->gExecute(sql);
    moDBU()->gSyncKeyCounter("Einstellungen");
  });
}

}  // namespace dbpatch
