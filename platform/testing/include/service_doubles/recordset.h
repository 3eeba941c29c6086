#pragma once
// A scripted RecordSetClass700: serves a prepared result in blocks of the size the test
// chooses, keeps its own position (the last row of the block it delivered, as the service
// does), returns the service's status codes, records every call and raises errors on demand.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rowsetcore/recordset.h"
#include "service_doubles/calllog.h"

namespace service_doubles {

struct Result {
  int32_t colBound = 0;                         // upper column index, also when there are no rows
  std::vector<std::vector<com::Variant>> rows;  // each row: columns 0..colBound, column 0 the key
};

class ScriptedRecordSet : public rowsetcore::RecordSetClass700 {
 public:
  static constexpr const char* kClsid = "{5C0A17ED-0001-4000-8000-0000D0B1E700}";

  ScriptedRecordSet();

  // ---- script ----
  void setResult(Result r) {
    result_ = std::move(r);
    resolver_ = nullptr;
  }
  // The result of a statement, chosen by its text (replaces setResult).
  void setResolver(std::function<Result(const std::string& sql)> f) { resolver_ = std::move(f); }
  void setBlockSize(int32_t rows) { blockSize_ = rows; }
  void setDbInfo(com::Variant info) { dbInfo_ = std::move(info); }
  // The row a find lands on (index into the result), nullopt for no match.
  void setFinder(
      std::function<std::optional<int32_t>(int32_t action, const std::string& condition)> f) {
    finder_ = std::move(f);
  }
  // The next call of `operation` returns `status` instead of its own.
  void overrideStatus(std::string operation, int32_t status) {
    overrides_.push_back({std::move(operation), status});
  }
  int32_t nextKey = 1000;  // the key glInsert gives the next new record

  // ---- what happened ----
  CallLog log;
  std::vector<std::vector<com::Variant>> inserted;  // row 0 as glInsert received it
  std::vector<std::vector<com::Variant>> updated;   // the row glUpdate was given
  std::vector<int32_t> deleted;
  bool isOpen() const { return open_; }
  int32_t blockStart() const { return blockStart_; }
  int32_t blockEnd() const { return blockEnd_; }

  // ---- RecordSetClass700 ----
  int32_t glOpen(std::string& sSQL, com::Variant& vntRows, bool& bRead, int32_t& lColBound,
                 com::Variant* vntNullFlag) override;
  int32_t glInsert(com::Variant& vntRows, int32_t& lRow) override;
  int32_t glUpdate(com::Variant& vntRows, int32_t& lRow) override;
  void gDeleteByID(int32_t& lID) override;
  bool gbTransaction(int32_t& lAction) override;
  void gClose() override;
  int32_t glFind(int32_t& lAction, std::string& sCondition, com::Variant& vntRows, bool& bRead,
                 int32_t& lRow) override;
  int32_t glMove(int32_t& lAction, com::Variant& vntRows, bool& bRead) override;
  int32_t glMoveRelative(int32_t& lOffset, com::Variant& vntRows, bool& bRead) override;
  int32_t plRecordCount() override;
  int32_t plPosition() override;
  com::Variant pvDbInfo() override;

  // The settings array the double serves unless told otherwise.
  static com::Variant defaultDbInfo();

 private:
  int32_t size() const { return static_cast<int32_t>(open_ ? current_.rows.size() : 0); }
  int32_t landOn(int32_t row, com::Variant& vntRows, int32_t foundStatus);
  void emptyBuffer(com::Variant& vntRows) const;
  std::vector<com::Variant> rowOf(const com::Variant& vntRows, int32_t row) const;
  int32_t finish(const std::string& operation, int32_t status);

  Result result_;
  std::function<Result(const std::string&)> resolver_;
  Result current_;
  int32_t blockSize_ = 8;
  com::Variant dbInfo_;
  std::function<std::optional<int32_t>(int32_t, const std::string&)> finder_;
  std::deque<std::pair<std::string, int32_t>> overrides_;
  bool open_ = false;
  int32_t blockStart_ = -1;
  int32_t blockEnd_ = -1;
};

}  // namespace service_doubles
