// The scripted record set keeps the service's position rules, so that callers' tests can rely
// on them: blocks start at the row landed on, the position is the block's last row.
#include <gtest/gtest.h>

#include "service_doubles/services.h"

namespace service_doubles {
namespace {

using com::Variant;
namespace st = rowsetcore::status;
namespace act = rowsetcore::action;

Result numbered(int n) {
  Result r;
  r.colBound = 1;
  for (int i = 0; i < n; ++i)
    r.rows.push_back({Variant(int32_t(i)), Variant("r" + std::to_string(i))});
  return r;
}

struct Fixture : ::testing::Test {
  ScriptedRecordSet rs;
  Variant rows;
  int32_t first() const {
    return rows.array().at({0, 0}).isEmpty() ? -1 : rows.array().at({0, 0}).longValue();
  }
  int32_t count() const { return rows.array().ubound(2) + 1; }
  int32_t open() {
    std::string sql = "x";
    bool read = true;
    int32_t colBound = 0;
    return rs.glOpen(sql, rows, read, colBound, nullptr);
  }
  int32_t move(int32_t action) {
    bool read = true;
    return rs.glMove(action, rows, read);
  }
};

TEST_F(Fixture, ServesBlocksAndStandsOnTheLastRowOfEach) {
  rs.setResult(numbered(10));
  rs.setBlockSize(4);
  EXPECT_EQ(open(), st::Current);
  EXPECT_EQ(count(), 4);
  EXPECT_EQ(rs.plPosition(), 3);
  EXPECT_EQ(move(act::Next), st::Current);
  EXPECT_EQ(first(), 4);
  EXPECT_EQ(move(act::Next), st::Current);
  EXPECT_EQ(count(), 2);  // the rest
  EXPECT_EQ(rs.plPosition(), 9);
  EXPECT_EQ(move(act::Next), st::EOF_);
  EXPECT_EQ(rs.plPosition(), -1);
  EXPECT_EQ(count(), 1);  // still a two-dimensional buffer
  EXPECT_EQ(move(act::Previous), st::Current);
  EXPECT_EQ(first(), 9);
  EXPECT_EQ(move(act::First), st::Current);
  EXPECT_EQ(move(act::Previous), st::BOF);
  EXPECT_EQ(rs.plRecordCount(), 10);
}

TEST_F(Fixture, EmptyResultKeepsTheColumnBound) {
  Result r = numbered(0);
  r.colBound = 5;
  rs.setResult(r);
  std::string sql = "x";
  bool read = true;
  int32_t colBound = 0;
  EXPECT_EQ(rs.glOpen(sql, rows, read, colBound, nullptr), st::Empty);
  EXPECT_EQ(colBound, 5);
  EXPECT_EQ(rows.array().ubound(1), 5);
  EXPECT_EQ(move(act::Next), st::Empty);
}

TEST_F(Fixture, RecordsCallsAndRaisesOnDemandAfterSkipping) {
  rs.setResult(numbered(3));
  rs.log.failOn("glMove", com::Error(7, "double", "armed"), 1);
  open();
  move(act::Next);
  EXPECT_THROW(move(act::Next), com::Error);
  move(act::First);  // once only
  EXPECT_EQ(rs.log.names(), (std::vector<std::string>{"glOpen", "glMove", "glMove", "glMove"}));
  EXPECT_EQ(rs.log.last("glOpen").args[0].stringValue(), "x");
}

TEST_F(Fixture, OverriddenStatusReplacesTheNextOneOnly) {
  rs.setResult(numbered(3));
  rs.overrideStatus("glMove", 42);
  open();
  EXPECT_EQ(move(act::First), 42);
  EXPECT_EQ(move(act::First), st::Current);
}

TEST(Installed, RegistersUnderTheProgramIdAndKeepsWhatItCreated) {
  Services services;
  services.traces.setup([](ScriptedTrace& t) { t.flags = 0x40; });
  auto trace = com::createAs<rowsetcore::Trace>(rowsetcore::kTraceProgId);
  EXPECT_EQ(trace->plTraceFlags(), 0x40);
  EXPECT_EQ(&services.traces.last(), trace.get());
  auto rs = com::createAs<rowsetcore::RecordSetClass700>(rowsetcore::kRecordSetProgId);
  EXPECT_EQ(services.recordSets.created().size(), 1u);
  services.globals.failCreation(com::Error(429, "com", "nein"));
  EXPECT_THROW(com::createObject(basicsvc::kGlobalProgId), com::Error);
}

TEST(ScriptedCRecordset, WalksItsRowsAndFallsBackToTheDefaults) {
  ScriptedCRecordset rs;
  rs.rows = {{{"a", Variant(int32_t(1))}, {"t", Variant("x")}}, {{"a", Variant::null()}}};
  std::string sql = "select", info;
  int32_t option = 0;
  EXPECT_EQ(rs.glExecute(sql, option, info), 2);
  std::string a = "a", t = "t", dflt = "-";
  int32_t none = -1;
  EXPECT_EQ(rs.glGetField(a, none), 1);
  EXPECT_EQ(rs.gsGetField(t, dflt), "x");
  bool state = true;
  int32_t next = sqlbridge::kMoveNext;
  rs.gMoveRecord(next, state);
  EXPECT_TRUE(state);
  EXPECT_EQ(rs.glGetField(a, none), -1);  // Null gives the default
  rs.gMoveRecord(next, state);
  EXPECT_FALSE(state);
}

}  // namespace
}  // namespace service_doubles
