#pragma once
// The suite's list of accounting systems: (system value, display name) pairs.
#include "com/members.h"

namespace rowsetcore {

inline constexpr const char* kSystemListProgId = "rowsetcore.SystemList";

class SystemList : public com::Object {
 public:
  // Array of two-element arrays (system value, display name); element 0 is the default entry.
  virtual com::Variant pvSystems() = 0;

  std::string typeName() const override { return "SystemList"; }
  const com::MemberTable& members() const override {
    static const com::MemberTable table(
        "SystemList", {com::propertyGet<SystemList>(
                          "pvSystems", [](SystemList& s, com::Args) { return s.pvSystems(); })});
    return table;
  }
};

}  // namespace rowsetcore
