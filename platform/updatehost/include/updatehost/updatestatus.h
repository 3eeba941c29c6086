#pragma once
// UpdateStatus: the update host's status interface. An update module reports everything the user
// sees (progress range and steps, information and detail lines, update-log entries) through its
// one operation; the host shows it and writes the log (the log file's name, place and layout are
// the host's).
#include <string>

#include "com/members.h"
#include "updatehost/statusbar.h"

namespace updatehost {

class UpdateStatus : public com::Object {
 public:
  // eEvent and vParam as in statusbar.h (kStatusRange ... kStatusLogEntry).
  virtual void gSetStatusbar(int32_t eEvent, const com::Variant& vParam) = 0;

  std::string typeName() const override { return "UpdateStatus"; }
  const com::MemberTable& members() const override {
    using com::Args;
    using U = UpdateStatus;
    static const com::MemberTable table(
        "UpdateStatus", {com::sub<U>("gSetStatusbar", [](U& u, Args a) {
          u.gSetStatusbar(com::fromVariant<int32_t>(com::requiredArg(a, 0)),
                          com::requiredArg(a, 1));
        })});
    return table;
  }
};

}  // namespace updatehost
