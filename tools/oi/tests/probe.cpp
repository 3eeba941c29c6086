#include "probe.h"

#include "com/members.h"
#include "com/registry.h"

namespace oi::test {
namespace {
int live = 0;

com::Variant describeArgs(com::Args a) {
  std::string out;
  for (size_t i = 0; i < a.size(); ++i) {
    if (i > 0) out += "|";
    out += a[i].isMissing() ? "<missing>" : com::toString(a[i]);
  }
  return com::Variant(out);
}
}  // namespace

Probe::Probe() { ++live; }
Probe::~Probe() { --live; }
int Probe::liveCount() { return live; }

void Probe::registerClass() {
  com::Registry::instance().registerClass(
      {kProbeProgId, kProbeClsid, [] { return std::make_shared<Probe>(); }, {}});
}

const com::MemberTable& Probe::members() const {
  using namespace com;
  static const MemberTable table(
      "_Probe",
      {
          // Replaces "#Nr#" in the text by the column it stands for, in the caller's variable.
          sub<Probe>("gSetFilter",
                     [](Probe&, Args a) {
                       ByRef<std::string> filter(requiredArg(a, 0));
                       std::string& f = *filter;
                       for (size_t at; (at = f.find("#Nr#")) != std::string::npos;)
                         f.replace(at, 4, "tS.Nr");
                     }),
          method<Probe>("Describe", [](Probe&, Args a) { return describeArgs(a); }),
          sub<Probe>("gFail",
                     [](Probe&, Args a) {
                       // The by-reference argument changes before the error, as a member may leave
                       // it.
                       if (!a.empty()) a[0] = Variant("touched");
                       throw Error(kProbeErrorNumber, kProbeErrorSource, kProbeErrorDescription);
                     }),
          propertyGet<Probe>("pvGetKeys",
                             [](Probe&, Args) {
                               return Variant(Array::of({Variant("ID"), Variant("Name")}));
                             }),
          propertyGet<Probe>("pvMatrix",
                             [](Probe&, Args) {
                               Array a({bounds(0, 1), bounds(1, 2)});
                               a.at({0, 1}) = Variant(int16_t{1});
                               a.at({1, 1}) = Variant("a");
                               a.at({0, 2}) = Variant(int16_t{2});
                               a.at({1, 2}) = Variant(true);
                               return Variant(std::move(a));
                             }),
          propertyGet<Probe>("pvNone", [](Probe&, Args) { return Variant(Array()); }),
          propertyGet<Probe>("pvGetProperties",
                             [](Probe&, Args) {
                               return Variant(Array::of({Variant("plID"), Variant("psName")}));
                             }),
          propertyGet<Probe>("pbEOF",
                             [](Probe& p, Args) { return Variant(p.current >= p.rows.size()); }),
          propertyGet<Probe>("pvProperty",
                             [](Probe& p, Args a) {
                               std::string name = toString(requiredArg(a, 0));
                               const Row& r = p.rows.at(p.current);
                               if (name == "plID") return Variant(r.id);
                               if (name == "psName") return Variant(r.name);
                               throw Error(50099, "Probe.pvProperty",
                                           "unbekanntes Property [" + name + "]");
                             }),
          sub<Probe>("gMove",
                     [](Probe& p, Args a) {
                       if (toLong(requiredArg(a, 0)) != 3) raise(err::InvalidCall);
                       ++p.current;
                     }),
      });
  return table;
}

}  // namespace oi::test
