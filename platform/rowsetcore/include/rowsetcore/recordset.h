#pragma once
// RecordSetClass700: the record-set service that runs a data object's statement and serves its
// rows in blocks, into a row buffer indexed (column, row) with column 0 the record key.
#include <string>

#include "com/members.h"
#include "com/object.h"

namespace rowsetcore {

inline constexpr const char* kRecordSetProgId = "rowsetcore.RecordSetClass700";

// Status codes of the service.
namespace status {
inline constexpr int32_t Current = -1;  // a row is current
inline constexpr int32_t Empty = 2;     // the result is empty
inline constexpr int32_t BOF = 3;       // moved before the first row
inline constexpr int32_t EOF_ = 4;      // moved past the last row
inline constexpr int32_t Match = 5;     // a find matched
inline constexpr int32_t NoMatch = 6;   // a find did not match
}  // namespace status

// Action codes of moves and finds.
namespace action {
inline constexpr int32_t First = 1;
inline constexpr int32_t Last = 2;
inline constexpr int32_t Next = 3;
inline constexpr int32_t Previous = 4;
inline constexpr int32_t Current = 5;    // stay: refetch the block at the service's position
inline constexpr int32_t NextBlock = 6;  // one row forward, as Next
}  // namespace action

// Action codes of gbTransaction.
namespace transaction {
inline constexpr int32_t Begin = 1;
inline constexpr int32_t Commit = 2;
inline constexpr int32_t Rollback = 3;
}  // namespace transaction

// Indexes of the database settings array (pvDbInfo).
namespace dbinfo {
inline constexpr int MinDate = 1;
inline constexpr int MaxDate = 2;
inline constexpr int DateFormat = 3;
inline constexpr int DateDelimiter = 4;
inline constexpr int LikeOperatorSearch1 = 5;  // pattern operator text for lSearch = 1
inline constexpr int LikeOperatorOther = 6;    // pattern operator text for other values
inline constexpr int LikePrefix = 7;           // text put before a search pattern
inline constexpr int LikeSuffix = 8;           // text put after it
}  // namespace dbinfo

// All arguments by reference, as the service takes them. Slot order as declared.
class RecordSetClass700 : public com::Object {
 public:
  // vntNullFlag: nullptr when the caller leaves the optional argument out.
  virtual int32_t glOpen(std::string& sSQL, com::Variant& vntRows, bool& bRead, int32_t& lColBound,
                         com::Variant* vntNullFlag) = 0;
  // After an insert or a delete the positions of every later move, find and plPosition count
  // the rows of the open result as they now are (a deleted row is gone, the rows after it move
  // up by one); the service's own position keeps its number.
  virtual int32_t glInsert(com::Variant& vntRows, int32_t& lRow) = 0;
  virtual int32_t glUpdate(com::Variant& vntRows, int32_t& lRow) = 0;
  virtual void gDeleteByID(int32_t& lID) = 0;
  virtual bool gbTransaction(int32_t& lAction) = 0;
  virtual void gClose() = 0;
  virtual int32_t glFind(int32_t& lAction, std::string& sCondition, com::Variant& vntRows,
                         bool& bRead, int32_t& lRow) = 0;
  virtual int32_t glMove(int32_t& lAction, com::Variant& vntRows, bool& bRead) = 0;
  virtual int32_t glMoveRelative(int32_t& lOffset, com::Variant& vntRows, bool& bRead) = 0;
  virtual int32_t plRecordCount() = 0;
  virtual int32_t plPosition() = 0;
  virtual com::Variant pvDbInfo() = 0;

  std::string typeName() const override { return "RecordSetClass700"; }
  const com::MemberTable& members() const override;
};

inline const com::MemberTable& RecordSetClass700::members() const {
  using com::Args;
  using com::ByRef;
  using com::Variant;
  using R = RecordSetClass700;
  static const com::MemberTable table(
      "RecordSetClass700",
      {
          com::method<R>("glOpen",
                         [](R& r, Args a) {
                           ByRef<std::string> sql(com::requiredArg(a, 0));
                           ByRef<bool> read(com::requiredArg(a, 2));
                           ByRef<int32_t> colBound(com::requiredArg(a, 3));
                           Variant* nullFlag = com::optionalArg(a, 4);
                           return Variant(
                               r.glOpen(sql, com::requiredArg(a, 1), read, colBound, nullFlag));
                         }),
          com::method<R>("glInsert",
                         [](R& r, Args a) {
                           ByRef<int32_t> row(com::requiredArg(a, 1));
                           return Variant(r.glInsert(com::requiredArg(a, 0), row));
                         }),
          com::method<R>("glUpdate",
                         [](R& r, Args a) {
                           ByRef<int32_t> row(com::requiredArg(a, 1));
                           return Variant(r.glUpdate(com::requiredArg(a, 0), row));
                         }),
          com::sub<R>("gDeleteByID",
                      [](R& r, Args a) {
                        ByRef<int32_t> id(com::requiredArg(a, 0));
                        r.gDeleteByID(id);
                      }),
          com::method<R>("gbTransaction",
                         [](R& r, Args a) {
                           ByRef<int32_t> act(com::requiredArg(a, 0));
                           return Variant(r.gbTransaction(act));
                         }),
          com::sub<R>("gClose", [](R& r, Args) { r.gClose(); }),
          com::method<R>("glFind",
                         [](R& r, Args a) {
                           ByRef<int32_t> act(com::requiredArg(a, 0));
                           ByRef<std::string> cond(com::requiredArg(a, 1));
                           ByRef<bool> read(com::requiredArg(a, 3));
                           ByRef<int32_t> row(com::requiredArg(a, 4));
                           return Variant(r.glFind(act, cond, com::requiredArg(a, 2), read, row));
                         }),
          com::method<R>("glMove",
                         [](R& r, Args a) {
                           ByRef<int32_t> act(com::requiredArg(a, 0));
                           ByRef<bool> read(com::requiredArg(a, 2));
                           return Variant(r.glMove(act, com::requiredArg(a, 1), read));
                         }),
          com::method<R>("glMoveRelative",
                         [](R& r, Args a) {
                           ByRef<int32_t> off(com::requiredArg(a, 0));
                           ByRef<bool> read(com::requiredArg(a, 2));
                           return Variant(r.glMoveRelative(off, com::requiredArg(a, 1), read));
                         }),
          com::propertyGet<R>("plRecordCount",
                              [](R& r, Args) { return Variant(r.plRecordCount()); }),
          com::propertyGet<R>("plPosition", [](R& r, Args) { return Variant(r.plPosition()); }),
          com::propertyGet<R>("pvDbInfo", [](R& r, Args) { return r.pvDbInfo(); }),
      });
  return table;
}

}  // namespace rowsetcore
