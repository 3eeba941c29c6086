// A small component server for the registry and dispatch tests: by-reference and optional
// arguments, a parametrised property, an object-valued property and an event source.
#include "testserver.h"

#include <map>

#include "com/members.h"
#include "com/server.h"

namespace comtest {
namespace {

class TestCalc : public ICalc {
 public:
  std::string typeName() const override { return "TestCalc"; }
  const com::MemberTable& members() const override;

  int32_t twice(int32_t& n) override {
    int32_t old = n;
    n *= 2;
    events_.fire([&](CalcEvents& s) { s.changed("twice"); });
    return old;
  }
  void advise(const std::shared_ptr<CalcEvents>& sink) override { events_.advise(sink); }

  std::string greet(const std::string& name, const com::Variant& greeting) const {
    return (greeting.isMissing() ? std::string("Hallo") : com::toString(greeting)) + ", " + name;
  }
  void fire(const std::string& what) {
    events_.fire([&](CalcEvents& s) { s.changed(what); });
  }

  std::map<int32_t, com::Variant> items;
  com::ObjectPtr child;
  int32_t counter = 0;

 private:
  com::EventSource<CalcEvents> events_;
};

const com::MemberTable& TestCalc::members() const {
  using namespace com;
  static const MemberTable table(
      "_TestCalc",
      {
          method<TestCalc>("Twice",
                           [](TestCalc& c, Args a) {
                             ByRef<int32_t> n(requiredArg(a, 0));
                             return Variant(c.twice(n));
                           }),
          method<TestCalc>("Greet",
                           [](TestCalc& c, Args a) {
                             return Variant(
                                 c.greet(toString(requiredArg(a, 0)), argOrMissing(a, 1)));
                           }),
          sub<TestCalc>("Fire", [](TestCalc& c, Args a) { c.fire(toString(requiredArg(a, 0))); }),
          property<TestCalc>(
              "Item",
              [](TestCalc& c, Args a) {
                auto it = c.items.find(toLong(requiredArg(a, 0)));
                return it == c.items.end() ? Variant() : it->second;
              },
              [](TestCalc& c, Args a, const Variant& v) {
                c.items[toLong(requiredArg(a, 0))] = v;
              }),
          objectProperty<TestCalc>(
              "Child", [](TestCalc& c, Args) { return Variant(c.child); },
              [](TestCalc& c, Args, const Variant& v) { c.child = fromVariant<ObjectPtr>(v); }),
          field<TestCalc>("Counter", &TestCalc::counter),
          propertyGet<TestCalc>("Version",
                                [](TestCalc&, Args) {
                                  return Variant(std::to_string(TALVEX_VERSION_MAJOR) + "." +
                                                 std::to_string(TALVEX_VERSION_MINOR) + "." +
                                                 std::to_string(TALVEX_VERSION_REVISION) + " " +
                                                 TALVEX_PROGRAM_FILE);
                                }),
      });
  return table;
}

}  // namespace
}  // namespace comtest

TALVEX_SERVER(registry) {
  registry.registerClass({comtest::kCalcProgId, comtest::kCalcClsid,
                          [] { return std::make_shared<comtest::TestCalc>(); },
                          "{6B1F3C2A-0E4D-4F7A-9B21-5C3D2E1F0A11}"});
}
