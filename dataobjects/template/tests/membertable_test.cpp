// Member tables: template members placed by name between the class's own, late-bound calls and
// the OIInterfaceClass twins.
#include <stdexcept>

#include "sample_class.h"

namespace sample {
namespace {

TEST(MemberTable, KeepsTheSlotOrderTheClassGives) {
  service_doubles::Services services;
  OISampleClass o;
  std::vector<std::string> names = o.members().names();
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names.front(), "psName");
  EXPECT_EQ(names[1], "pbBOF");
  EXPECT_EQ(names[10], "plID");
  EXPECT_EQ(names[11], "OIInterfaceClass_pbBOF");
  EXPECT_EQ(names.back(), "wlNumber");
  EXPECT_EQ(o.members().interfaceName(), "_OISampleClass");
}

TEST(MemberTable, TwinGroupsFollowTheInterfaceOrder) {
  std::vector<std::string> expected;
  for (const auto& n : rowsetcore::OIInterfaceClass::interfaceMembers().names())
    expected.push_back("OIInterfaceClass_" + n);
  std::vector<std::string> twins = dataobjects::twinProperties().names;
  for (const auto& n : dataobjects::twinMethods().names) twins.push_back(n);
  EXPECT_EQ(twins, expected);
  EXPECT_EQ(dataobjects::twinProperties().names.back(), "OIInterfaceClass_pvProperty");
  EXPECT_EQ(dataobjects::twinMethods().names.front(), "OIInterfaceClass_gClearProperties");
}

TEST(MemberTable, RejectsUnknownAndDuplicateNames) {
  EXPECT_THROW(dataobjects::memberTable("_X", {"gOpenSet", "gOpenSett"}), std::logic_error);
  EXPECT_THROW(dataobjects::memberTable("_X", {"gOpenSet", dataobjects::interfaceMethods()}),
               std::logic_error);
}

TEST_F(SampleTest, LateBoundCallsReachTheTemplateAndWriteArgumentsBack) {
  services.recordSets.setup([](service_doubles::ScriptedRecordSet& r) { r.setResult(rows(12)); });
  auto o = make();
  com::ObjectPtr obj = o;
  std::vector<Variant> filter{Variant("#psName#<>''"), Variant(true)};
  com::call(*obj, "gSetFilter", filter);
  EXPECT_EQ(filter[0].stringValue(), "S.Name<>''");
  std::vector<Variant> open{Variant(true)};
  com::call(*obj, "OIInterfaceClass_gOpenSet", open);
  EXPECT_EQ(com::getProperty(*obj, "plID").longValue(), 101);
  EXPECT_EQ(com::getProperty(*obj, "psName").stringValue(), "Name1");
  std::vector<Variant> move{Variant(int32_t(3)), Variant(true)};
  com::call(*obj, "gmove", move);  // names are looked up without regard to case
  EXPECT_EQ(com::getProperty(*obj, "OIInterfaceClass_pvProperty", {Variant("Name")}).stringValue(),
            "Name2");
  com::letProperty(*obj, "pvProperty", Variant("Neu"), {Variant("psName")});
  EXPECT_EQ(o->psName, "Neu");
  com::letProperty(*obj, "OIInterfaceClass_pbEOF", Variant(true));
  EXPECT_TRUE(o->pbEOF());
  EXPECT_EQ(com::getProperty(*obj, "pdtMaxDate").type(), com::VarType::Date);
  std::vector<Variant> like{Variant(int32_t(1))};
  EXPECT_EQ(com::call(*obj, "gsLikeOperator", like).stringValue(), "_");
}

TEST_F(SampleTest, TwinsForwardAMissingOptionalArgumentAsMissing) {
  auto o = opened(12, 8);
  com::ObjectPtr obj = o;
  std::vector<Variant> del{Variant::missing()};
  com::call(*obj, "OIInterfaceClass_gDelete", del);
  EXPECT_EQ(rs().deleted, std::vector<int32_t>{101});
  std::vector<Variant> open{Variant(true), Variant::missing()};
  com::call(*obj, "OIInterfaceClass_gOpenSet", open);
  EXPECT_TRUE(rs().log.last("glOpen").args[3].isMissing());
  std::vector<Variant> del2{Variant(int32_t(9))};
  com::call(*obj, "gDelete", del2);
  EXPECT_EQ(rs().deleted.back(), 9);
}

TEST_F(SampleTest, TheObjectServesOIInterfaceClass) {
  com::ObjectPtr obj = make();
  auto oi = com::query<rowsetcore::OIInterfaceClass>(obj);
  bool read = true;
  oi->gOpenSet(read);
  EXPECT_EQ(oi->plCount(), 0);
  EXPECT_TRUE(oi->pbNoRecord());
}

}  // namespace
}  // namespace sample
