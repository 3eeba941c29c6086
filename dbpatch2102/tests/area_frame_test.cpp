#include "area_frame.h"

#include <gtest/gtest.h>

#include "areas.h"
#include "recording_host.h"
#include "test_areas.h"

namespace dbpatch {
namespace {

using testing::CDBUpdate_Test;
using testing::RecordingHost;
using testing::StatusForwarder;
using Lines = std::vector<std::string>;

// An area whose evSetStatusbar events land in the host's status log.
template <class Area>
struct Watched {
  explicit Watched(RecordingHost& host)
      : area(std::make_shared<Area>()), sink(std::make_shared<StatusForwarder>(host.status)) {
    area->events().advise(sink);
  }
  std::shared_ptr<Area> area;
  std::shared_ptr<StatusForwarder> sink;
};

com::Variant runBuild(com::Object& area, const std::string& member, com::Variant& param) {
  std::vector<com::Variant> args{param};
  com::Variant result = com::call(area, member, args);
  param = args[0];
  return result;
}

TEST(AreaFrame, BuildMembersExistOnlyForBuildsWithSteps) {
  CDBUpdate_Test area;
  EXPECT_EQ(area.members().names(),
            (Lines{"plTasksBuild1", "gbUpdateBuild1", "plTasksBuild3", "gbUpdateBuild3"}));
  EXPECT_EQ(com::toLong(com::getProperty(area, "plTasksBuild1")), 2);
  try {
    com::getProperty(area, "plTasksBuild2");
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 438);
  }
}

TEST(AreaFrame, StepsReportTheirDetailLineAndOneStepEventEach) {
  RecordingHost host;
  Watched<CDBUpdate_Test> w(host);
  w.area->fConstructor(host.db);
  com::Variant param;
  for (int run = 0; run < 2; ++run) {  // a second run reports the same
    host.log->clear();
    EXPECT_TRUE(com::toBoolean(runBuild(*w.area, "gbUpdateBuild1", param)));
    EXPECT_EQ(host.statusLines(), (Lines{"3 \"Aktualisiere Tabellen - Bankkonto\"", "1 Empty",
                                         "3 \"Aktualisiere Daten - MandantZusatz\"", "1 Empty"}));
  }
  EXPECT_TRUE(param.isEmpty());
}

TEST(AreaFrame, FailingStepGivesFalseWithNumberSourceDescriptionAndNoStepEvent) {
  RecordingHost host;
  Watched<CDBUpdate_Test> w(host);
  w.area->fConstructor(host.db);
  host.db->failOn("gExecute", 50500, "Spalte fehlt", "Bankkonto");
  com::Variant param;
  EXPECT_FALSE(com::toBoolean(runBuild(*w.area, "gbUpdateBuild1", param)));
  EXPECT_EQ(host.statusLines(), Lines{"3 \"Aktualisiere Tabellen - Bankkonto\""});
  ASSERT_TRUE(param.isArray());
  const com::Array& a = param.array();
  EXPECT_EQ(a.lbound(), 0);
  EXPECT_EQ(a.ubound(), 2);
  EXPECT_EQ(com::toLong(a.at({0})), 50500);
  EXPECT_EQ(a.at({1}).stringValue(),
            "002100020000|dbpatch2102|DBUDatabase\r\ndbpatch2102.CDBUpdate_Test.mStepBankkonto");
  EXPECT_EQ(a.at({2}).stringValue(), "Spalte fehlt\r\nUPDATE Bankkonto SET dbPrivat = -1");
}

TEST(AreaFrame, BuildsWithoutStepsOfSteuernAndReweSucceedSilently) {
  RecordingHost host;
  Watched<CDBUpdate_Steuern> steuern(host);
  Watched<CDBUpdate_Rewe> rewe(host);
  for (com::Object* area : {static_cast<com::Object*>(steuern.area.get()),
                            static_cast<com::Object*>(rewe.area.get())}) {
    EXPECT_EQ(com::toLong(com::getProperty(*area, "plTasksBuild1")), 0);
    com::Variant param;
    EXPECT_TRUE(com::toBoolean(runBuild(*area, "gbUpdateBuild1", param)));
  }
  EXPECT_TRUE(host.log->calls().empty());
}

TEST(AreaFrame, EachAreaPublishesItsBuildsWithTheirTaskCounts) {
  struct Case {
    std::shared_ptr<com::Object> area;
    std::vector<std::pair<int, int32_t>> builds;  // build, task count
  } cases[] = {
      {std::make_shared<CDBUpdate_System>(),
       {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 1}, {6, 2}, {22, 1}}},
      {std::make_shared<CDBUpdate_KOrg>(), {{1, 1}, {3, 1}, {7, 1}}},
      {std::make_shared<CDBUpdate_Steuern>(), {{1, 0}}},
      {std::make_shared<CDBUpdate_Rewe>(), {{1, 0}, {6, 1}}},
  };
  for (const Case& c : cases) {
    Lines names;
    for (const auto& [build, tasks] : c.builds) {
      const std::string n = std::to_string(build);
      names.push_back("plTasksBuild" + n);
      names.push_back("gbUpdateBuild" + n);
      EXPECT_EQ(com::toLong(com::getProperty(*c.area, "plTasksBuild" + n)), tasks)
          << c.area->typeName() << " " << n;
    }
    EXPECT_EQ(c.area->members().names(), names) << c.area->typeName();
  }
}

TEST(AreaFrame, ConstructionCreatesOwnServiceObjectOnce) {
  RecordingHost host;
  CDBUpdate_Rewe area;
  area.fConstructor(host.db);
  area.fConstructor(host.db);
  ASSERT_EQ(host.livePublics().size(), 1u);
  EXPECT_EQ(host.livePublics()[0]->database, host.db);
  EXPECT_EQ(host.log->lines(), Lines{"UpdatePublics#1.gSetDatabase(\"DBUDatabase\")"});
  area.fDestructor();
  EXPECT_TRUE(host.livePublics().empty());
  EXPECT_TRUE(area.constructed());
}

TEST(AreaFrame, RelaysEventsOfDatabaseAndServiceObjectUntilDestroyed) {
  RecordingHost host;
  Watched<CDBUpdate_Steuern> w(host);
  w.area->fConstructor(host.db);
  host.db->fireStatusInitialize(7);
  host.db->fireStatusUpdate();
  host.db->fireStatusInformation("Info");
  host.db->fireStatusDetailInformation("Detail");
  host.livePublics()[0]->fireSetStatusbar(
      5, com::Array::of({com::Variant("a"), com::Variant("b"), com::Variant("c")}));
  EXPECT_EQ(host.statusLines(),
            (Lines{"0 7", "1 Empty", "2 \"Info\"", "3 \"Detail\"", "5 {\"a\", \"b\", \"c\"}"}));

  w.area->fDestructor();
  host.log->clear();
  host.db->fireStatusUpdate();
  EXPECT_TRUE(host.statusLines().empty());
}

TEST(AreaFrame, UnconstructedAreaHearsNothingFromTheDatabase) {
  RecordingHost host;
  Watched<CDBUpdate_Rewe> w(host);
  host.db->fireStatusUpdate();
  EXPECT_TRUE(host.statusLines().empty());
}

}  // namespace
}  // namespace dbpatch
