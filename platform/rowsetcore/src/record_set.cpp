#include "record_set.h"

#include "com/convert.h"
#include "com/error.h"
#include "db_info.h"
#include "session/session.h"

namespace rowsetcore {

namespace {

constexpr const char* kSource = "rowsetcore.RecordSetClass700";
constexpr int32_t kClosed = 3704;  // the operation needs an open result

com::Array makeBlock(int32_t columns, int32_t rows) {
  return com::Array({com::bounds(0, columns - 1), com::bounds(0, rows - 1)});
}

bool sameShape(const com::Variant& v, int32_t columns, int32_t rows) {
  if (!v.isArray()) return false;
  const auto& b = v.array().bounds();
  return b.size() == 2 && b[0].lower == 0 && b[0].count == columns && b[1].lower == 0 &&
         b[1].count == rows;
}

}  // namespace

RecordSet::RecordSet() = default;

ResultStream& RecordSet::open() {
  if (!result_) com::raise(kClosed, kSource, "Es ist keine Ergebnismenge geöffnet.");
  return *result_;
}

const BaseTable& RecordSet::base() {
  ResultStream& r = open();
  if (!base_) base_.emplace(*db_, r);
  return *base_;
}

const com::Array& RecordSet::rowBuffer(const com::Variant& vntRows, int32_t row) const {
  if (!vntRows.isArray() || vntRows.array().rank() != 2)
    com::raise(com::err::TypeMismatch, kSource,
               "Der Zeilenpuffer ist kein zweidimensionales Feld.");
  const com::Array& a = vntRows.array();
  if (row < a.lbound(2) || row > a.ubound(2) || a.lbound(1) != 0 ||
      a.ubound(1) < result_->columnCount() - 1)
    com::raise(com::err::SubscriptOutOfRange, kSource,
               "Die Zeile " + std::to_string(row) + " liegt nicht im Zeilenpuffer.");
  return a;
}

bool RecordSet::deliver(int32_t first, bool bRead, com::Variant& vntRows) {
  ResultStream& r = open();
  const int32_t rows = r.read(first, bRead ? session::blockSize() : 1, scratch_);
  if (rows == 0) return false;
  const int32_t cols = r.columnCount();
  if (sameShape(vntRows, cols, rows)) {
    vntRows.array().elements().swap(scratch_);
  } else {
    com::Array block = makeBlock(cols, rows);
    block.elements().swap(scratch_);
    vntRows = com::Variant(std::move(block));
  }
  where_ = Where::On;
  first_ = first;
  last_ = first + rows - 1;
  read_.clear();
  for (int32_t row = 0; row < rows; ++row) remember(vntRows.array(), row);
  return true;
}

namespace {

std::optional<std::string> keyText(const com::Variant& key) {
  if (key.isEmpty() || key.isNull() || key.isArray() || key.isObject()) return std::nullopt;
  return com::toString(key);
}

}  // namespace

template <typename F>
auto RecordSet::writing(F&& edit) -> decltype(edit()) {
  return writingOn(*db_, edit);
}

template <typename F>
auto RecordSet::writingOn(const tsql::Database& db, F&& edit) -> decltype(edit()) {
  constexpr int32_t kLockTimeout = 1222;
  try {
    return edit();
  } catch (const com::Error& e) {
    if (e.number() != kLockTimeout || !ResultStream::letGoOfReads(db)) throw;
  }
  return edit();
}

void RecordSet::remember(const com::Array& rows, int32_t row) {
  const auto key = keyText(rows.cell(0, row));
  if (!key) return;
  auto& values = read_[*key];
  const int32_t cols = rows.ubound(1) + 1;
  values.resize(static_cast<size_t>(cols));
  // a cell left Empty was not written: the value read before stays what the record holds
  for (int32_t c = 0; c < cols; ++c)
    if (!rows.cell(c, row).isEmpty()) values[static_cast<size_t>(c)] = rows.cell(c, row);
}

const std::vector<com::Variant>* RecordSet::readValues(const com::Variant& key) const {
  const auto text = keyText(key);
  if (!text) return nullptr;
  const auto it = read_.find(*text);
  return it == read_.end() ? nullptr : &it->second;
}

void RecordSet::deliverNothing(com::Variant& vntRows) {
  const int32_t cols = result_ ? result_->columnCount() : 1;
  vntRows = com::Variant(makeBlock(cols, 1));
}

int32_t RecordSet::before(com::Variant& vntRows) {
  where_ = Where::Before;
  first_ = last_ = 0;
  deliverNothing(vntRows);
  return open().count() == 0 ? status::Empty : status::BOF;
}

int32_t RecordSet::after(com::Variant& vntRows) {
  where_ = Where::After;
  first_ = last_ = 0;
  deliverNothing(vntRows);
  return open().count() == 0 ? status::Empty : status::EOF_;
}

int32_t RecordSet::moveTo(int32_t target, com::Variant& vntRows, bool bRead) {
  if (target < 1) return before(vntRows);
  if (!deliver(target, bRead, vntRows)) return after(vntRows);
  return status::Current;
}

int32_t RecordSet::glOpen(std::string& sSQL, com::Variant& vntRows, bool& bRead, int32_t& lColBound,
                          com::Variant* /*vntNullFlag: NULL is always delivered as Null*/) {
  gClose();
  db_ = session::database();
  result_ = std::make_unique<ResultStream>(db_, sSQL);
  lColBound = result_->columnCount() - 1;
  if (deliver(1, bRead, vntRows)) return status::Current;
  before(vntRows);
  return status::Empty;
}

int32_t RecordSet::glMove(int32_t& lAction, com::Variant& vntRows, bool& bRead) {
  ResultStream& r = open();
  switch (lAction) {
    case action::First:
      return moveTo(1, vntRows, bRead);
    case action::Last:
      return moveTo(r.count(), vntRows, bRead);
    case action::Next:
    case action::NextBlock:
      if (where_ == Where::After) return after(vntRows);
      return moveTo(where_ == Where::On ? last_ + 1 : 1, vntRows, bRead);
    case action::Previous:
      if (where_ == Where::Before) return before(vntRows);
      return moveTo(where_ == Where::On ? first_ - 1 : r.count(), vntRows, bRead);
    case action::Current:
      if (where_ == Where::Before) return before(vntRows);
      if (where_ == Where::After) return after(vntRows);
      return moveTo(last_, vntRows, bRead);
    default:
      com::raise(com::err::InvalidCall, kSource,
                 "Unbekannter Bewegungscode " + std::to_string(lAction) + ".");
  }
}

int32_t RecordSet::glMoveRelative(int32_t& lOffset, com::Variant& vntRows, bool& bRead) {
  ResultStream& r = open();
  const int64_t base =
      where_ == Where::On ? last_ : (where_ == Where::Before ? 0 : int64_t{r.count()} + 1);
  const int64_t target = base + lOffset;
  if (target < 1) return before(vntRows);
  if (target > INT32_MAX) return after(vntRows);
  return moveTo(static_cast<int32_t>(target), vntRows, bRead);
}

int32_t RecordSet::glFind(int32_t& lAction, std::string& sCondition, com::Variant& vntRows,
                          bool& bRead, int32_t& lRow) {
  open();
  int32_t current = 0;
  if (where_ == Where::On)
    current = first_ + lRow;
  else if (where_ == Where::After)
    current = result_->count() + 1;
  const int32_t found = find(lAction, sCondition, current);
  if (found < 1 || !deliver(found, bRead, vntRows)) {
    deliverNothing(vntRows);
    return status::NoMatch;
  }
  lRow = 0;
  return status::Match;
}

int32_t RecordSet::plRecordCount() { return result_ ? result_->count() : 0; }

int32_t RecordSet::plPosition() { return result_ && where_ == Where::On ? last_ : -1; }

int32_t RecordSet::glInsert(com::Variant& vntRows, int32_t& lRow) {
  const BaseTable& table = base();
  rowBuffer(vntRows, 0);
  // The caller has copied the columns of the row to insert into row 0, but not its key: a key
  // that the caller set (plID) stands in column 0 of the row it stood on, lRow.
  const com::Array& a = vntRows.array();
  const int32_t keyRow = lRow >= 0 && lRow <= a.ubound(2) ? lRow : 0;
  com::Variant key = writing([&] { return table.insert(*db_, a, 0, keyRow); });
  vntRows.array().cell(0, 0) = std::move(key);
  remember(vntRows.array(), 0);  // the new record holds what was written
  // The set has changed: the next read runs the statement again and counts afresh, so that
  // every position after the change counts the rows as they now are.
  result_->invalidate();
  return status::Current;
}

int32_t RecordSet::glUpdate(com::Variant& vntRows, int32_t& lRow) {
  const BaseTable& table = base();
  const com::Array& a = rowBuffer(vntRows, lRow);
  writing([&] { table.update(*db_, a, lRow, readValues(a.cell(0, lRow))); });
  remember(a, lRow);  // so that the next edit of the row expects what this one wrote
  return status::Current;
}

void RecordSet::gDeleteByID(int32_t& lID) {
  const com::Variant key(lID);
  const BaseTable& table = base();
  writing([&] { table.remove(*db_, key, readValues(key)); });
  if (const auto text = keyText(key)) read_.erase(*text);
  result_->invalidate();  // as after an insert
}

bool RecordSet::gbTransaction(int32_t& lAction) {
  auto db = db_ ? db_ : session::database();
  switch (lAction) {
    case transaction::Begin:
      // The transaction takes the write lock at its begin (waiting for other programs up to
      // the busy time-out); a set of this program that stands inside its rows lets go of its
      // read first when that read is older than another program's commit.
      writingOn(*db, [&] { db->beginTransaction(); });
      break;
    case transaction::Commit:
      db->commit();
      break;
    case transaction::Rollback:
      db->rollback();
      if (result_) result_->invalidate();
      break;
    default:
      com::raise(com::err::InvalidCall, kSource,
                 "Unbekannter Transaktionscode " + std::to_string(lAction) + ".");
  }
  return true;
}

void RecordSet::gClose() {
  result_.reset();
  base_.reset();
  read_.clear();
  where_ = Where::Before;
  first_ = last_ = 0;
}

com::Variant RecordSet::pvDbInfo() { return databaseSettings(); }

}  // namespace rowsetcore
