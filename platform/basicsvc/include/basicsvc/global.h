#pragma once
// The global service object of the suite: a context text for a failed object creation and the
// installation type.
#include <string>

#include "com/members.h"

namespace basicsvc {

inline constexpr const char* kGlobalProgId = "basicsvc.Global";

class Global : public com::Object {
 public:
  virtual std::string gsGetCommandContext(std::string& sLibrary, std::string& sStatement) = 0;
  virtual int32_t plInstallationType() = 0;  // set by the host
  // The installation type as the update modules ask for it (1, 2 or another value); the same
  // value as plInstallationType.
  virtual int32_t glInstallationType() { return plInstallationType(); }

  std::string typeName() const override { return "Global"; }
  const com::MemberTable& members() const override {
    using com::Args;
    using com::ByRef;
    static const com::MemberTable table(
        "Global", {com::method<Global>("gsGetCommandContext",
                                       [](Global& g, Args a) {
                                         ByRef<std::string> lib(com::requiredArg(a, 0));
                                         ByRef<std::string> stmt(com::requiredArg(a, 1));
                                         return com::Variant(g.gsGetCommandContext(lib, stmt));
                                       }),
                   com::propertyGet<Global>(
                       "plInstallationType",
                       [](Global& g, Args) { return com::Variant(g.plInstallationType()); }),
                   com::method<Global>("glInstallationType", [](Global& g, Args) {
                     return com::Variant(g.glInstallationType());
                   })});
    return table;
  }
};

}  // namespace basicsvc
