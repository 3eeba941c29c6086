// The update module as the host sees it: created by name through the registry, called through
// its member table and its typed interface, run against the recording host.
#include <gtest/gtest.h>

#include "com/registry.h"
#include "recording_host.h"
#include "updatehost/idbupdate.h"

namespace {

using dbpatch::testing::RecordingHost;
using Lines = std::vector<std::string>;

constexpr const char* kProgId = "dbpatch2102.CDBUpdate";
constexpr const char* kClsid = "{F8F923DB-210A-457F-A07D-A1D51FDCB034}";

TEST(Server, CreatedByProgramIdAndByClassIdentifier) {
  com::ObjectPtr byName = com::createObject(kProgId);
  com::ObjectPtr byId = com::createObject("{f8f923db-210a-457f-a07d-a1d51fdcb034}");
  EXPECT_EQ(byName->typeName(), "CDBUpdate");
  EXPECT_EQ(byId->typeName(), "CDBUpdate");
  EXPECT_EQ(byName->members().names(), (Lines{"gConstructor", "plTasks", "gDBU", "gDestructor"}));
  EXPECT_NE(byName, byId);
  EXPECT_EQ(com::createObject(kClsid)->typeName(), "CDBUpdate");
}

TEST(Server, RunsEveryBuildWithMembersAgainstTheRecordingHostLateBound) {
  RecordingHost host;
  com::ObjectPtr update = com::createObject(kProgId);
  std::vector<com::Variant> ctor{com::Variant(com::ObjectPtr(host.status)),
                                 com::Variant(com::ObjectPtr(host.db))};
  com::call(*update, "gConstructor", ctor);

  const int32_t builds =
      com::toLong(com::getProperty(*update, "plTasks", {com::Variant(int32_t{0})}));
  ASSERT_GE(builds, 1);  // at least build 1 of Steuern and Rewe
  EXPECT_EQ(com::toLong(com::getProperty(*update, "plTasks", {com::Variant(210200 + builds)})), 0);
  const int32_t last = 210200 + builds;
  std::vector<com::Variant> run{com::Variant(int32_t{0}), com::Variant(last)};
  com::call(*update, "gDBU", run);

  // Per build, in order: the information line, the range, the "--> OK" entry; every build below
  // the target recorded.
  int32_t informed = 0, ok = 0;
  for (const auto& c : host.log->named("gSetStatusbar")) {
    const int32_t code = com::toLong(c.args[0]);
    if (code == 2)
      EXPECT_EQ(c.args[1].stringValue(),
                "Aktualisierung auf Build '21.02." + std::to_string(++informed) + "'");
    if (code == 5 && c.args[1].array().at({2}).stringValue() == "--> OK") {
      EXPECT_EQ(informed, ++ok);
      EXPECT_TRUE(c.args[1].array().at({1}).stringValue().starts_with(
          "Datenbankupdate '21.02." + std::to_string(ok) + "' abgeschlossen - "));
    }
  }
  EXPECT_EQ(informed, builds);
  EXPECT_EQ(ok, builds);
  EXPECT_EQ(host.log->named("gRecordBuild").size(), static_cast<size_t>(builds - 1));
  EXPECT_EQ(host.log->named("gFinish").size(), 1u);

  com::call(*update, "gDestructor");
  ctor.clear();  // the arguments held the host's objects too
  EXPECT_EQ(host.db.use_count(), 1);
}

TEST(Server, TypedInterfaceForEarlyBoundHosts) {
  RecordingHost host;
  auto update = com::createAs<updatehost::IDBUpdate>(kProgId);
  update->gConstructor(host.status, host.db);
  EXPECT_EQ(update->plTasks(210300), 0);
  update->gDBU(210300, 210300);
  EXPECT_TRUE(host.log->calls().empty());
  update->gDBU(210299, 210299);
  EXPECT_EQ(host.statusLines(), Lines{"3 \"\""});
  update->gDestructor();
}

}  // namespace
