#pragma once
// CDBUpdate_SQL: the area that runs the T-SQL script embedded for a build (resource "DBU" and the
// version number, type "CUSTOM"), one statement at a time with a detail line each, logging the
// tolerated failure of a statistics statement as a warning.
#include <memory>
#include <string>

#include "area_frame.h"
#include "script_runner.h"

namespace dbpatch {

inline constexpr int32_t kErrScriptStatement = 50001;  // a statement of a build's script failed
inline constexpr int32_t kErrScriptDboCheck = 50002;   // a CREATE line of a script lacks dbo

class CDBUpdate_SQL : public CDBUpdateArea {
 public:
  CDBUpdate_SQL() : CDBUpdateArea("CDBUpdate_SQL") {}

  void fConstructor(const std::shared_ptr<updatehost::DBUDatabase>& oDBU) override;
  void fDestructor() override;

  // sVersion is the full version number as text ("210201"). With bCheckOnly: 1 when the build has
  // a script, else 0 (no splitting; works unconstructed). Else the number of the script's
  // statements, which are collected for gUpdateBuild.
  int32_t plTasksBuild(const std::string& sVersion, bool bCheckOnly);
  // Runs the statements that the last plTasksBuild(sVersion, False) collected.
  void gUpdateBuild(const std::string& sVersion);

  const com::MemberTable& members() const override;

 private:
  bool mbLoadResourceData(const std::string& sVersion);

  std::shared_ptr<CScriptRunner> moScriptRunner_;
  std::string msScript_;
};

}  // namespace dbpatch
