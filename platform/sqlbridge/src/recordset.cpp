#include "recordset.h"

#include "com/convert.h"
#include "com/error.h"
#include "session/session.h"

namespace sqlbridge {

namespace {
constexpr const char* kSource = "sqlbridge.CRecordset";
constexpr int32_t kClosed = 3704;
constexpr int32_t kNoSuchField = 3265;
}  // namespace

void Recordset::gBegin(bool& bState) {
  db_ = session::database();
  bState = false;
}

int32_t Recordset::glExecute(std::string& sSQL, int32_t& lOption, std::string& /*sInfo*/) {
  if (lOption != 0 && lOption != 1)
    com::raise(com::err::InvalidCall, kSource,
               "Unbekannte Option " + std::to_string(lOption) + ".");
  if (!db_) db_ = session::database();
  result_.reset();
  row_.clear();
  position_ = 0;
  result_ = std::make_unique<rowsetcore::ResultStream>(db_, sSQL);
  if (result_->read(1, 1, row_) == 1) position_ = 1;
  return result_->count();
}

void Recordset::gMoveRecord(int32_t& lAction, bool& bState) {
  if (!result_) com::raise(kClosed, kSource, "Es ist keine Ergebnismenge geöffnet.");
  if (lAction != kMoveNext)
    com::raise(com::err::InvalidCall, kSource,
               "Unbekannter Bewegungscode " + std::to_string(lAction) + ".");
  if (position_ > 0 && result_->read(position_ + 1, 1, row_) == 1) {
    ++position_;
  } else {
    position_ = 0;
    row_.clear();
  }
  bState = position_ > 0;
}

void Recordset::gEnd(bool& bState) {
  result_.reset();
  row_.clear();
  position_ = 0;
  bState = false;
}

void Recordset::gClose() {
  result_.reset();
  row_.clear();
  position_ = 0;
  db_.reset();
}

const com::Variant* Recordset::field(const std::string& name) {
  if (!result_) com::raise(kClosed, kSource, "Es ist keine Ergebnismenge geöffnet.");
  const auto& cols = result_->columns();
  for (size_t c = 0; c < cols.size(); ++c) {
    if (!com::equalsNoCase(cols[c].name, name)) continue;
    if (position_ == 0 || row_[c].isNull() || row_[c].isEmpty()) return nullptr;
    return &row_[c];
  }
  com::raise(kNoSuchField, kSource, "Das Feld " + name + " gehört nicht zum Ergebnis.");
}

com::Currency Recordset::gcGetField(std::string& sField, com::Currency& cDefault) {
  const com::Variant* v = field(sField);
  return v ? com::toCurrency(*v) : cDefault;
}

int32_t Recordset::glGetField(std::string& sField, int32_t& lDefault) {
  const com::Variant* v = field(sField);
  return v ? com::toLong(*v) : lDefault;
}

std::string Recordset::gsGetField(std::string& sField, std::string& sDefault) {
  const com::Variant* v = field(sField);
  return v ? com::toString(*v) : sDefault;
}

}  // namespace sqlbridge
