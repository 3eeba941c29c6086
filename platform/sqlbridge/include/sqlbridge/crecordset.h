#pragma once
// CRecordset: a record set for single statements outside a data object's own record set.
// Calling order: gBegin, glExecute, field reads and moves, gEnd, and where used gClose.
#include <string>

#include "com/members.h"

namespace sqlbridge {

inline constexpr const char* kRecordsetProgId = "sqlbridge.CRecordset";
inline constexpr int32_t kMoveNext = 3;

class CRecordset : public com::Object {
 public:
  virtual void gBegin(bool& bState) = 0;
  virtual void gClose() = 0;
  virtual int32_t glExecute(std::string& sSQL, int32_t& lOption, std::string& sInfo) = 0;  // rows
  virtual void gEnd(bool& bState) = 0;
  virtual void gMoveRecord(int32_t& lAction, bool& bState) = 0;  // bState False after the last row
  virtual com::Currency gcGetField(std::string& sField, com::Currency& cDefault) = 0;
  virtual int32_t glGetField(std::string& sField, int32_t& lDefault) = 0;
  virtual std::string gsGetField(std::string& sField, std::string& sDefault) = 0;

  std::string typeName() const override { return "CRecordset"; }
  const com::MemberTable& members() const override;
};

inline const com::MemberTable& CRecordset::members() const {
  using com::Args;
  using com::ByRef;
  using com::Variant;
  using C = CRecordset;
  static const com::MemberTable table(
      "CRecordset", {
                        com::sub<C>("gBegin",
                                    [](C& c, Args a) {
                                      ByRef<bool> s(com::requiredArg(a, 0));
                                      c.gBegin(s);
                                    }),
                        com::sub<C>("gClose", [](C& c, Args) { c.gClose(); }),
                        com::method<C>("glExecute",
                                       [](C& c, Args a) {
                                         ByRef<std::string> sql(com::requiredArg(a, 0));
                                         ByRef<int32_t> opt(com::requiredArg(a, 1));
                                         ByRef<std::string> info(com::requiredArg(a, 2));
                                         return Variant(c.glExecute(sql, opt, info));
                                       }),
                        com::sub<C>("gEnd",
                                    [](C& c, Args a) {
                                      ByRef<bool> s(com::requiredArg(a, 0));
                                      c.gEnd(s);
                                    }),
                        com::sub<C>("gMoveRecord",
                                    [](C& c, Args a) {
                                      ByRef<int32_t> act(com::requiredArg(a, 0));
                                      ByRef<bool> s(com::requiredArg(a, 1));
                                      c.gMoveRecord(act, s);
                                    }),
                        com::method<C>("gcGetField",
                                       [](C& c, Args a) {
                                         ByRef<std::string> f(com::requiredArg(a, 0));
                                         ByRef<com::Currency> d(com::requiredArg(a, 1));
                                         return Variant(c.gcGetField(f, d));
                                       }),
                        com::method<C>("glGetField",
                                       [](C& c, Args a) {
                                         ByRef<std::string> f(com::requiredArg(a, 0));
                                         ByRef<int32_t> d(com::requiredArg(a, 1));
                                         return Variant(c.glGetField(f, d));
                                       }),
                        com::method<C>("gsGetField",
                                       [](C& c, Args a) {
                                         ByRef<std::string> f(com::requiredArg(a, 0));
                                         ByRef<std::string> d(com::requiredArg(a, 1));
                                         return Variant(c.gsGetField(f, d));
                                       }),
                    });
  return table;
}

}  // namespace sqlbridge
