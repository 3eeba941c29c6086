// The record set of one lookup: creation with or without the command context, and the calls of
// CRecordset with the arguments every lookup passes.
#include "dataobjects/lookup_recordset.h"

#include "basicsvc/global.h"
#include "com/registry.h"

namespace dataobjects {

void LookupRecordset::open(CommandContext context) {
  if (context == CommandContext::Ask) {
    std::string library = "sqlbridge.dll";
    std::string statement = "Set moTLRecordSet = New sqlbridge.CRecordset";
    commandContext_ = com::createAs<basicsvc::Global>(basicsvc::kGlobalProgId)
                          ->gsGetCommandContext(library, statement);
  }
  recordset_ = com::createAs<sqlbridge::CRecordset>(sqlbridge::kRecordsetProgId);
  commandContext_.clear();
  state_ = false;
  recordset_->gBegin(state_);
}

int32_t LookupRecordset::execute(std::string sql, int32_t option) {
  std::string info;
  return recordset_->glExecute(sql, option, info);
}

std::string LookupRecordset::text(std::string field) {
  std::string none;
  return recordset_->gsGetField(field, none);
}

int32_t LookupRecordset::number(std::string field) {
  int32_t none = 0;
  return recordset_->glGetField(field, none);
}

com::Currency LookupRecordset::amount(std::string field) {
  com::Currency none;
  return recordset_->gcGetField(field, none);
}

bool LookupRecordset::next() {
  int32_t action = sqlbridge::kMoveNext;
  recordset_->gMoveRecord(action, state_);
  return state_;
}

void LookupRecordset::end() { recordset_->gEnd(state_); }

void LookupRecordset::close() { recordset_->gClose(); }

void LookupRecordset::cleanUp(OnLookupError what) {
  if (!recordset_ || what == OnLookupError::LeaveToRelease) return;
  end();
  if (what == OnLookupError::EndAndClose) close();
}

}  // namespace dataobjects
