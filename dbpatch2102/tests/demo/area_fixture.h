#pragma once
// An area updater on a fresh demo database at 21.01, with the update host's real services (the
// database object, the shared update services, the global object and the property collection,
// loaded from the build's servers): runs a build routine as the driver does and keeps the
// events it raised.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "areas.h"
#include "com/convert.h"
#include "com/registry.h"
#include "dump.h"
#include "session/testing.h"
#include "test_support.h"
#include "updatehost/dbudatabase.h"
#include "updatehost/statusbar.h"

namespace dbpatch::testing {

using Rows = tsql::testing::Rows;
using Lines = std::vector<std::string>;

// The area's events as lines: a detail line as its text, a step event as "step", the others
// as their code and text.
class EventLines : public updatehost::StatusbarEvents {
 public:
  void evSetStatusbar(int32_t eEvent, const com::Variant& vParam) override {
    if (eEvent == updatehost::kStatusStep)
      lines.push_back("step");
    else if (eEvent == updatehost::kStatusDetail)
      lines.push_back(com::toString(vParam));
    else
      lines.push_back(std::to_string(eEvent) + " " +
                      (vParam.isArray() ? "array" : com::toString(vParam)));
  }
  Lines lines;
};

template <class Area>
class AreaOnDemoDatabase : public session::testing::FreshDemoDatabase {
 protected:
  AreaOnDemoDatabase() : FreshDemoDatabase(session::Creation::BeforeUpdate) {}
  void SetUp() override {
    FreshDemoDatabase::SetUp();
    dbu = com::createAs<updatehost::DBUDatabase>(updatehost::kDBUDatabaseProgId);
    area = std::make_shared<Area>();
    events = std::make_shared<EventLines>();
    area->events().advise(events);
    area->fConstructor(dbu);
  }
  void TearDown() override {
    area->fDestructor();
    FreshDemoDatabase::TearDown();
  }

  // gbUpdateBuildN; `error` gets what the routine left in its argument.
  bool runBuild(int build) {
    events->lines.clear();
    std::vector<com::Variant> args(1);
    const bool ok = com::toBoolean(com::call(*area, "gbUpdateBuild" + std::to_string(build), args));
    error = args[0];
    return ok;
  }
  // The step lines of the last run: the area's own detail lines (with their prefixes) and the
  // step events, without the detail lines of the database object.
  Lines stepLines() const {
    Lines out;
    for (const std::string& l : events->lines)
      if (l == "step" || l.starts_with("Aktualisiere ") || l.starts_with("Erstelle "))
        out.push_back(l);
    return out;
  }
  Rows rows(const std::string& sql) { return tsql::testing::query(*db, sql); }
  // The columns of a table as SQLite keeps them: name, declared type, not null, default.
  Rows columns(const std::string& table) {
    return tsql::testing::rawQuery(*db,
                                   "SELECT name, type, \"notnull\", ifnull(dflt_value, '') "
                                   "FROM pragma_table_info('" +
                                       table + "') ORDER BY cid");
  }
  std::string dump() { return tsql::testing::dump(*db); }

  // Runs the build twice: the first run must succeed, the second must leave the database as
  // the first left it and report the same number of step events.
  void expectSecondRunChangesNothing(int build) {
    const std::string first = dump();
    const size_t steps = stepEvents();
    ASSERT_TRUE(runBuild(build)) << describeError();
    EXPECT_EQ(dump(), first) << "build " << build;
    EXPECT_EQ(stepEvents(), steps);
  }
  size_t stepEvents() const {
    const Lines lines = stepLines();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), "step"));
  }
  std::string describeError() const {
    if (!error.isArray()) return {};
    const com::Array& a = error.array();
    return com::toString(a.at({0})) + " " + com::toString(a.at({1})) + " " +
           com::toString(a.at({2}));
  }

  std::shared_ptr<updatehost::DBUDatabase> dbu;
  std::shared_ptr<Area> area;
  std::shared_ptr<EventLines> events;
  com::Variant error;
};

}  // namespace dbpatch::testing
