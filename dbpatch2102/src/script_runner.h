#pragma once
// CScriptRunner: runs a T-SQL script through the host's database object one statement at a time
// (split by the rules of script_lines.h). It runs each statement at once, only collects them, or
// both; the SQL area collects a build's statements to count them and later runs them one by one.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/members.h"
#include "updatehost/dbudatabase.h"

namespace dbpatch {

class CScriptRunner : public com::Object {
 public:
  void poDBU(std::shared_ptr<updatehost::DBUDatabase> oDBU) { moDBU_ = std::move(oDBU); }
  bool pbSaveStatementsInCollection() const { return mbSave_; }
  void pbSaveStatementsInCollection(bool bSave) { mbSave_ = bSave; }
  // The statements of the scripts read since the last reset, in script order (statement i at
  // index i - 1); nullptr until a statement has been collected.
  const std::vector<std::string>* poStatementsCollection() const {
    return collection_ ? &*collection_ : nullptr;
  }
  void gResetStatementsCollection() { collection_.reset(); }

  // Splits sContent; each statement is run (unless bNurPruefen) and then collected (when
  // collecting is on). A failed dbo check ends the split with its message in sOutErrMsg and
  // False; a failed statement ends it with the error raised (what came before stays run and
  // collected).
  bool gbStart(const std::string& sContent, bool bNurPruefen, std::string& sOutErrMsg);
  // Runs the collected statement lStatementNumber (from 1). False without a message when there is
  // no such statement. On a failure: the error of an empty command text counts as success; a
  // statement holding UPDATE STATISTICS succeeds with the failure in sOutErrMsg (a warning); any
  // other failure gives False and its message.
  bool gbStartSingleScriptFromCollection(int32_t lStatementNumber, std::string& sOutErrMsg);

  std::string typeName() const override { return "CScriptRunner"; }
  const com::MemberTable& members() const override;

 private:
  updatehost::DBUDatabase& database() const;

  std::shared_ptr<updatehost::DBUDatabase> moDBU_;
  bool mbSave_ = false;
  std::optional<std::vector<std::string>> collection_;
};

}  // namespace dbpatch
