#pragma once
// The trace object and the system list of rowsetcore.
#include "com/error.h"
#include "rowsetcore/systemlist.h"
#include "rowsetcore/trace.h"

namespace rowsetcore {

class TraceObject final : public Trace {
 public:
  void gTrace(int32_t& lLevel, std::string& sSource, std::string& sText) override;
  int32_t plTraceFlags() override;
};

class SystemListObject final : public SystemList {
 public:
  com::Variant pvSystems() override;
};

}  // namespace rowsetcore
