#include "test_areas.h"

#include "context_error.h"
#include "dbu_basics.h"

namespace dbpatch::testing {

const com::MemberTable& CDBUpdate_Test::members() const {
  using T = CDBUpdate_Test;
  static const com::MemberTable table =
      makeMembers<T>("CDBUpdate_Test", {{1,
                                         2,
                                         {step<T>(kPrefixUpdateTables, &T::mStepBankkonto),
                                          step<T>(kPrefixUpdateData, &T::mStepMandantZusatz)}},
                                        {3, 1, {step<T>(kPrefixCreateTables, &T::mStepDsaGuid)}}});
  return table;
}

void CDBUpdate_Test::mRunStep(const char* procedure, const char* table, const char* sql) {
  const std::string statement = sql;
  withContext(className(), procedure, statement, [&] {
    mStatusDetail(table);
    moDBU()->gExecute(statement);
  });
}

void CDBUpdate_Test::mStepBankkonto() { mRunStep("mStepBankkonto", "Bankkonto", kSqlBuild1a); }
void CDBUpdate_Test::mStepMandantZusatz() {
  mRunStep("mStepMandantZusatz", "MandantZusatz", kSqlBuild1b);
}
void CDBUpdate_Test::mStepDsaGuid() { mRunStep("mStepDsaGuid", "tDsaGuid", kSqlBuild3); }

}  // namespace dbpatch::testing
