// Creation through the registry and late-bound calls on the test servers.
#include "com/registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "caught.h"
#include "com/error.h"
#include "com/members.h"
#include "testserver.h"

namespace com {
namespace {

using testing::caught;

const std::string kServerDir = COMTEST_SERVER_DIR;

TEST(RegistryTest, SearchPathHoldsTheFolderOfTheComponentLibraryOnly) {
  const auto& path = Registry::instance().searchPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), std::filesystem::weakly_canonical(kServerDir).string());
  for (const std::string& f : path) EXPECT_EQ(f.front(), '/') << f;
}

TEST(RegistryTest, SearchPathSetByTheHostTakesAbsoluteFoldersOnly) {
  Registry& r = Registry::instance();
  std::vector<std::string> before = r.searchPath();
  r.setSearchPath({"relative/lib", ".", "/opt/talvex/lib", kServerDir});
  EXPECT_EQ(r.searchPath(),
            (std::vector<std::string>{"/opt/talvex/lib",
                                      std::filesystem::weakly_canonical(kServerDir).string()}));
  r.setSearchPath(before);
  EXPECT_EQ(r.searchPath(), before);
}

TEST(RegistryTest, CreatesByProgramIdAndCallsByName) {
  ObjectPtr o = createObject(comtest::kCalcProgId);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->typeName(), "TestCalc");
  std::vector<Variant> args{Variant(int32_t{21})};
  EXPECT_EQ(call(*o, "twice", args).longValue(), 21);  // names without regard to case
  EXPECT_EQ(args[0].longValue(), 42) << "by-reference argument written back";
  EXPECT_EQ(getProperty(*o, "Version").stringValue(), "1.2.3 comtestserver");
}

TEST(RegistryTest, CreatesByClassIdentifierInAnyCase) {
  std::string lower = lowerCase(comtest::kCalcClsid);
  ObjectPtr a = createObject(lower);
  EXPECT_EQ(a->typeName(), "TestCalc");
  EXPECT_NE(createObject(comtest::kCalcClsid), a) << "every creation makes a new object";
}

TEST(RegistryTest, ProgramIdInAnyCaseLoadsItsServer) {
  // Run in a process of its own: the server is not loaded yet and is found by its name.
  EXPECT_EQ(createObject("COMTESTSERVER.testcalc")->typeName(), "TestCalc");
}

TEST(RegistryTest, UnknownClassIdentifierLoadsTheServersOnTheSearchPath) {
  // comtestother is named nowhere else: only the scan of the search path finds it, and the
  // scan passes over notaserver.so without an error.
  ObjectPtr o = createObject(comtest::kOtherClsid);
  EXPECT_EQ(getProperty(*o, "Name").stringValue(), "other");
  EXPECT_EQ(getProperty(*o, "Revision").longValue(), 0) << "its version 4.5 is 4.5.0";
}

TEST(RegistryTest, UnknownNamesRaise429NamingWhatWasAsked) {
  for (std::string name : {"nosuchserver.Class", "comtestserver.NoSuchClass",
                           "{00000000-0000-0000-0000-000000000000}", "../etc/passwd.X", "noDot"}) {
    Error e = caught([&] { createObject(name); });
    EXPECT_EQ(e.number(), err::CannotCreateObject) << name;
    EXPECT_NE(e.description().find(name), std::string::npos) << e.description();
  }
}

TEST(RegistryTest, LibraryThatIsNoServerRaises48) {
  Error e = caught([] { Registry::instance().loadServer(kServerDir + "/notaserver.so"); });
  EXPECT_EQ(e.number(), err::FileNotAServer);
  EXPECT_NE(e.description().find("notaserver.so"), std::string::npos);
  EXPECT_EQ(caught([] { Registry::instance().loadServer("notaserver.so"); }).number(),
            err::FileNotAServer);
  EXPECT_EQ(caught([] { Registry::instance().loadServer(kServerDir + "/missing.so"); }).number(),
            err::FileNotFound);
}

class Double : public Object {
 public:
  std::string typeName() const override { return "Double"; }
  const MemberTable& members() const override {
    static const MemberTable t("_Double", {});
    return t;
  }
};

TEST(RegistryTest, TestDoubleReplacesTheServerClassUntilUnregistered) {
  Registry& r = Registry::instance();
  r.registerClass({comtest::kCalcProgId, {}, [] { return std::make_shared<Double>(); }, {}});
  EXPECT_EQ(createObject(comtest::kCalcProgId)->typeName(), "Double");
  r.loadServer(kServerDir + "/comtestserver.so");  // loading the real server keeps the double
  EXPECT_EQ(createObject(comtest::kCalcProgId)->typeName(), "Double");
  r.unregisterClass(comtest::kCalcProgId);
  EXPECT_EQ(createObject(comtest::kCalcProgId)->typeName(), "TestCalc");
}

TEST(RegistryTest, CreationFromManyThreads) {
  std::atomic<int> made{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i)
        if (createObject(i % 2 ? comtest::kCalcProgId : comtest::kCalcClsid)) ++made;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(made, 400);
}

class DispatchTest : public ::testing::Test {
 protected:
  ObjectPtr o = createObject(comtest::kCalcProgId);
};

TEST_F(DispatchTest, OptionalArgumentMayBeMissingOrAbsent) {
  std::vector<Variant> one{Variant("Welt")};
  EXPECT_EQ(call(*o, "Greet", one).stringValue(), "Hallo, Welt");
  std::vector<Variant> missing{Variant("Welt"), Variant::missing()};
  EXPECT_EQ(call(*o, "Greet", missing).stringValue(), "Hallo, Welt");
  std::vector<Variant> both{Variant("Welt"), Variant("Moin")};
  EXPECT_EQ(call(*o, "Greet", both).stringValue(), "Moin, Welt");
  std::vector<Variant> none;
  EXPECT_EQ(caught([&] { call(*o, "Greet", none); }).number(), err::ArgumentNotOptional);
}

TEST_F(DispatchTest, MembersAreListedInSlotOrder) {
  EXPECT_EQ(o->members().names(), (std::vector<std::string>{"Twice", "Greet", "Fire", "Item",
                                                            "Child", "Counter", "Version"}));
}

TEST_F(DispatchTest, MissingMembersRaise438) {
  EXPECT_EQ(caught([&] { call(*o, "NoSuchMember"); }).number(), err::NotSupported);
  EXPECT_EQ(caught([&] { letProperty(*o, "Version", Variant("x")); }).number(), err::NotSupported);
  EXPECT_EQ(caught([&] { setProperty(*o, "Counter", Variant(o)); }).number(), err::NotSupported);
  Error e = caught([&] { getProperty(*o, "Nope"); });
  EXPECT_EQ(e.source(), "TestCalc");
  EXPECT_EQ(e.description(), "Object doesn't support this property or method");
}

TEST_F(DispatchTest, ParametrisedFieldAndObjectProperties) {
  letProperty(*o, "Item", Variant("drei"), {Variant(int32_t{3})});
  EXPECT_EQ(getProperty(*o, "item", {Variant(int16_t{3})}).stringValue(), "drei");
  EXPECT_TRUE(getProperty(*o, "Item", {Variant(int32_t{4})}).isEmpty());
  letProperty(*o, "Counter", Variant("12"));
  EXPECT_EQ(getProperty(*o, "Counter").longValue(), 12);
  EXPECT_EQ(caught([&] { letProperty(*o, "Counter", Variant("zwölf")); }).number(),
            err::TypeMismatch);

  ObjectPtr child = createObject(comtest::kCalcProgId);
  setProperty(*o, "Child", Variant(child));
  EXPECT_EQ(getProperty(*o, "Child").objectValue(), child);
  letProperty(*o, "Child", Variant(ObjectPtr()));  // an object assigned without Set is accepted
  EXPECT_EQ(getProperty(*o, "Child").objectValue(), nullptr);
}

struct Recorder : comtest::CalcEvents {
  std::vector<std::string> seen;
  void changed(const std::string& what) override { seen.push_back(what); }
};

TEST_F(DispatchTest, TypedInterfaceAcrossTheLibraryAndEvents) {
  auto calc = query<comtest::ICalc>(o);
  auto sink = std::make_shared<Recorder>();
  calc->advise(sink);
  int32_t n = 5;
  EXPECT_EQ(calc->twice(n), 5);
  EXPECT_EQ(n, 10);
  std::vector<Variant> args{Variant("los")};
  call(*o, "Fire", args);
  EXPECT_EQ(sink->seen, (std::vector<std::string>{"twice", "los"}));
  std::weak_ptr<Recorder> weak = sink;
  sink.reset();
  EXPECT_TRUE(weak.expired()) << "the source holds no strong reference to its sink";
  call(*o, "Fire", args);  // no live sink: nothing to call

  EXPECT_EQ(caught([] { query<comtest::ICalc>(std::make_shared<Double>()); }).number(),
            err::TypeMismatch);
  EXPECT_EQ(caught([] { query<comtest::ICalc>(nullptr); }).number(), err::ObjectVariableNotSet);
}

}  // namespace
}  // namespace com
