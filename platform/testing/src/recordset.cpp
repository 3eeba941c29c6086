#include "service_doubles/recordset.h"

#include <algorithm>

namespace service_doubles {

namespace st = rowsetcore::status;
namespace act = rowsetcore::action;
using com::Variant;

ScriptedRecordSet::ScriptedRecordSet() : dbInfo_(defaultDbInfo()) {}

Variant ScriptedRecordSet::defaultDbInfo() {
  return Variant(com::Array::of({Variant(""), Variant::date(2.0), Variant::date(2958465.0),
                                 Variant("yyyymmdd hh:nn:ss"), Variant("'"), Variant("_"),
                                 Variant("%"), Variant("%"), Variant("%")}));
}

void ScriptedRecordSet::emptyBuffer(Variant& vntRows) const {
  vntRows = com::Array({com::bounds(0, current_.colBound), com::bounds(0, 0)});
}

// Fills the buffer with the block that starts at `row`; outside the result the position goes
// before the first or past the last row.
int32_t ScriptedRecordSet::landOn(int32_t row, Variant& vntRows, int32_t foundStatus) {
  if (size() == 0) {
    emptyBuffer(vntRows);
    blockStart_ = blockEnd_ = -1;
    return st::Empty;
  }
  if (row < 0) {
    emptyBuffer(vntRows);
    blockStart_ = blockEnd_ = -1;
    return st::BOF;
  }
  if (row >= size()) {
    emptyBuffer(vntRows);
    blockStart_ = blockEnd_ = size();
    return st::EOF_;
  }
  int32_t n = std::min(std::max(blockSize_, 1), size() - row);
  com::Array block({com::bounds(0, current_.colBound), com::bounds(0, n - 1)});
  for (int32_t r = 0; r < n; ++r) {
    const auto& source = current_.rows[static_cast<size_t>(row + r)];
    for (int32_t c = 0; c <= current_.colBound && c < static_cast<int32_t>(source.size()); ++c)
      block.cell(c, r) = source[static_cast<size_t>(c)];
  }
  vntRows = std::move(block);
  blockStart_ = row;
  blockEnd_ = row + n - 1;
  return foundStatus;
}

int32_t ScriptedRecordSet::finish(const std::string& operation, int32_t status) {
  for (auto it = overrides_.begin(); it != overrides_.end(); ++it)
    if (it->first == operation) {
      status = it->second;
      overrides_.erase(it);
      break;
    }
  return status;
}

std::vector<Variant> ScriptedRecordSet::rowOf(const Variant& vntRows, int32_t row) const {
  const com::Array& a = vntRows.array();
  std::vector<Variant> out;
  for (int32_t c = a.lbound(1); c <= a.ubound(1); ++c) out.push_back(a.at({c, row}));
  return out;
}

int32_t ScriptedRecordSet::glOpen(std::string& sSQL, Variant& vntRows, bool& bRead,
                                  int32_t& lColBound, Variant* vntNullFlag) {
  log.record("glOpen", {Variant(sSQL), Variant(bRead), Variant(lColBound),
                        vntNullFlag ? *vntNullFlag : Variant::missing()});
  current_ = resolver_ ? resolver_(sSQL) : result_;
  open_ = true;
  lColBound = current_.colBound;
  return finish("glOpen", landOn(0, vntRows, st::Current));
}

int32_t ScriptedRecordSet::glMove(int32_t& lAction, Variant& vntRows, bool& bRead) {
  log.record("glMove", {Variant(lAction), Variant(bRead)});
  int32_t row = 0;
  switch (lAction) {
    case act::First:
      row = 0;
      break;
    case act::Last:
      row = size() - 1;
      break;
    case act::Next:
    case act::NextBlock:
      row = blockEnd_ + 1;
      break;
    case act::Previous:
      row = blockStart_ - 1;
      break;
    case act::Current:
      row = blockStart_;
      break;
    default:
      com::raise(com::err::InvalidCall, "ScriptedRecordSet", "unknown action");
  }
  return finish("glMove", landOn(row, vntRows, st::Current));
}

int32_t ScriptedRecordSet::glMoveRelative(int32_t& lOffset, Variant& vntRows, bool& bRead) {
  log.record("glMoveRelative", {Variant(lOffset), Variant(bRead)});
  return finish("glMoveRelative", landOn(blockEnd_ + lOffset, vntRows, st::Current));
}

int32_t ScriptedRecordSet::glFind(int32_t& lAction, std::string& sCondition, Variant& vntRows,
                                  bool& bRead, int32_t& lRow) {
  log.record("glFind", {Variant(lAction), Variant(sCondition), Variant(bRead), Variant(lRow)});
  std::optional<int32_t> found = finder_ ? finder_(lAction, sCondition) : std::nullopt;
  if (!found || *found < 0 || *found >= size()) {
    emptyBuffer(vntRows);
    return finish("glFind", st::NoMatch);
  }
  return finish("glFind", landOn(*found, vntRows, st::Match));
}

int32_t ScriptedRecordSet::glInsert(Variant& vntRows, int32_t& lRow) {
  log.record("glInsert", {Variant(lRow)});
  inserted.push_back(rowOf(vntRows, 0));
  vntRows.array().at({0, 0}) = Variant(nextKey++);
  return finish("glInsert", st::Current);
}

int32_t ScriptedRecordSet::glUpdate(Variant& vntRows, int32_t& lRow) {
  log.record("glUpdate", {Variant(lRow)});
  updated.push_back(rowOf(vntRows, lRow));
  return finish("glUpdate", st::Current);
}

void ScriptedRecordSet::gDeleteByID(int32_t& lID) {
  log.record("gDeleteByID", {Variant(lID)});
  deleted.push_back(lID);
}

bool ScriptedRecordSet::gbTransaction(int32_t& lAction) {
  log.record("gbTransaction", {Variant(lAction)});
  return true;
}

void ScriptedRecordSet::gClose() {
  log.record("gClose");
  open_ = false;
  blockStart_ = blockEnd_ = -1;
}

int32_t ScriptedRecordSet::plRecordCount() {
  log.record("plRecordCount");
  return size();
}

int32_t ScriptedRecordSet::plPosition() {
  log.record("plPosition");
  return blockEnd_ >= 0 && blockEnd_ < size() ? blockEnd_ : -1;
}

Variant ScriptedRecordSet::pvDbInfo() {
  log.record("pvDbInfo");
  return dbInfo_;
}

}  // namespace service_doubles
