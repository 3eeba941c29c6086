#pragma once
// CRecordset on the T-SQL layer: one statement, read forward row by row.
//
// Calling order: gBegin, glExecute, field reads and moves, gEnd, and where used gClose.
// bState reports whether a row is current: gBegin sets it False, gMoveRecord True while it
// lands on a row, gEnd False. lOption 0 and 1 both read the result forward (the suite used 1
// for a server-side cursor); other values are refused. sInfo is not used.
#include <memory>
#include <vector>

#include "result_stream.h"
#include "sqlbridge/crecordset.h"

namespace sqlbridge {

class Recordset final : public CRecordset {
 public:
  void gBegin(bool& bState) override;
  void gClose() override;
  int32_t glExecute(std::string& sSQL, int32_t& lOption, std::string& sInfo) override;
  void gEnd(bool& bState) override;
  void gMoveRecord(int32_t& lAction, bool& bState) override;
  com::Currency gcGetField(std::string& sField, com::Currency& cDefault) override;
  int32_t glGetField(std::string& sField, int32_t& lDefault) override;
  std::string gsGetField(std::string& sField, std::string& sDefault) override;

 private:
  // The field of the current row; nullptr when no row is current or the value is Null.
  const com::Variant* field(const std::string& name);

  std::shared_ptr<tsql::Database> db_;
  std::unique_ptr<rowsetcore::ResultStream> result_;
  std::vector<com::Variant> row_;
  int32_t position_ = 0;  // the current row, 0 when none
};

}  // namespace sqlbridge
