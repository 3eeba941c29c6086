// A second test server, reached only by the class identifier of its one class.
#include "com/members.h"
#include "com/server.h"
#include "testserver.h"

namespace {

class Other : public com::Object {
 public:
  std::string typeName() const override { return "Other"; }
  const com::MemberTable& members() const override {
    static const com::MemberTable table(
        "_Other",
        {com::propertyGet<Other>("Name", [](Other&, com::Args) { return com::Variant("other"); }),
         com::propertyGet<Other>("Revision", [](Other&, com::Args) {
           return com::Variant(int32_t{TALVEX_VERSION_REVISION});
         })});
    return table;
  }
};

}  // namespace

TALVEX_SERVER(registry) {
  registry.registerClass(
      {"comtestother.Other", comtest::kOtherClsid, [] { return std::make_shared<Other>(); }, {}});
}
