#pragma once
// The trace object of the suite: a flag word read once, and trace lines.
#include <string>

#include "com/members.h"

namespace rowsetcore {

inline constexpr const char* kTraceProgId = "rowsetcore.Trace";
inline constexpr int32_t kTraceDataObjects = 0x40;  // the flag bit that data objects test

class Trace : public com::Object {
 public:
  virtual void gTrace(int32_t& lLevel, std::string& sSource, std::string& sText) = 0;
  virtual int32_t plTraceFlags() = 0;

  std::string typeName() const override { return "Trace"; }
  const com::MemberTable& members() const override {
    using com::Args;
    using com::ByRef;
    static const com::MemberTable table(
        "Trace", {com::sub<Trace>("gTrace",
                                  [](Trace& t, Args a) {
                                    ByRef<int32_t> level(com::requiredArg(a, 0));
                                    ByRef<std::string> src(com::requiredArg(a, 1));
                                    ByRef<std::string> text(com::requiredArg(a, 2));
                                    t.gTrace(level, src, text);
                                  }),
                  com::propertyGet<Trace>("plTraceFlags", [](Trace& t, Args) {
                    return com::Variant(t.plTraceFlags());
                  })});
    return table;
  }
};

}  // namespace rowsetcore
