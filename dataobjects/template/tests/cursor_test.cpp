// The buffered cursor against the scripted record set.
#include "sample_class.h"

namespace sample {
namespace {

using Flags = std::array<bool, 4>;  // BOF, EOF, Match, NoRecord

Flags flagsOf(OISampleClass& o) { return {o.pbBOF(), o.pbEOF(), o.pbMatch(), o.pbNoRecord()}; }

struct StatusCase {
  int32_t status;
  Flags fromFalse;  // flags after the check when all were False
  Flags fromTrue;   // ... when all were True
};

class StatusCheck : public SampleTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusCheck, FlagsAfterAServiceMove) {
  const StatusCase& c = GetParam();
  for (bool start : {false, true}) {
    auto o = opened(3, 8);
    o->pbBOF(start), o->pbEOF(start), o->pbMatch(start), o->pbNoRecord(start);
    rs().overrideStatus("glMove", c.status);
    o->move(rowsetcore::action::First);
    EXPECT_EQ(flagsOf(*o), start ? c.fromTrue : c.fromFalse)
        << "status " << c.status << " from " << start;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, StatusCheck,
    ::testing::Values(StatusCase{-1, {false, false, false, false}, {false, false, false, false}},
                      StatusCase{2, {true, true, false, true}, {true, true, true, true}},
                      StatusCase{3, {true, false, false, false}, {true, true, true, false}},
                      StatusCase{4, {false, true, false, false}, {true, true, true, false}},
                      StatusCase{5, {false, false, true, false}, {false, false, true, true}},
                      StatusCase{6, {false, false, false, false}, {true, true, false, true}},
                      StatusCase{7, {false, false, false, false}, {true, true, true, true}}));

TEST_F(SampleTest, CreationReadsTheSettingsOnceAndPreparesOneEmptyRow) {
  auto o = make();
  EXPECT_EQ(rs().log.names(), std::vector<std::string>{"pvDbInfo"});
  EXPECT_EQ(o->mvntRows.array().ubound(1), 2);
  EXPECT_EQ(o->mvntRows.array().ubound(2), 0);
  EXPECT_EQ(o->mlRow, 0);
  EXPECT_EQ(o->mlRowCount, 0);
  EXPECT_EQ(o->mlStatus, 0);
  EXPECT_FALSE(o->mbRead);
  EXPECT_EQ(flagsOf(*o), (Flags{false, false, false, false}));
  EXPECT_TRUE(services.traces.created().empty());  // the older generation traces nothing
}

TEST_F(SampleTest, DestructionReleasesTheRecordSetWithoutClosingIt) {
  auto o = opened(3, 8);
  std::weak_ptr<service_doubles::ScriptedRecordSet> kept = services.recordSets.created().back();
  o.reset();
  EXPECT_EQ(rs().log.count("gClose"), 0u);
  EXPECT_EQ(kept.use_count(), 1);  // only the test's list holds it now
}

TEST_F(SampleTest, OpenReadsTheFirstRowAndHandsTheServiceTheComposedStatement) {
  auto o = opened(3, 8);
  const auto& open = rs().log.last("glOpen");
  EXPECT_EQ(
      open.args[0].stringValue(),
      "Select S.Id AS plID, S.Name AS psName, S.Nr AS plNumber FROM Sample S ORDER BY S.Name");
  EXPECT_TRUE(open.args[1].boolValue());
  EXPECT_TRUE(open.args[3].isMissing());
  EXPECT_EQ(o->plID(), 101);
  EXPECT_EQ(o->psName, "Name1");
  EXPECT_EQ(o->mlRowCount, 3);
  EXPECT_TRUE(o->mbRead);
}

TEST_F(SampleTest, OpenOnAnEmptyResultClearsTheProperties) {
  auto o = opened(0, 8);
  o->psName = "old";
  o->openSet();
  EXPECT_TRUE(o->pbBOF());
  EXPECT_TRUE(o->pbEOF());
  EXPECT_TRUE(o->pbNoRecord());
  EXPECT_EQ(o->psName, "");
  EXPECT_EQ(o->plNumber, 0);
  EXPECT_EQ(o->plID(), 0);
}

TEST_F(SampleTest, NullFlagIsPassedOnAndRepeatedAsTrueOnRefresh) {
  auto o = opened(3, 8);
  bool read = true;
  Variant flag(int32_t(7));
  o->gOpenSet(read, &flag);
  EXPECT_EQ(com::toLong(rs().log.last("glOpen").args[3]), 7);
  bool refreshRead = false;
  o->gRefreshSet(refreshRead);
  const auto& refresh = rs().log.last("glOpen");
  EXPECT_TRUE(refresh.args[3].boolValue());
  EXPECT_FALSE(refresh.args[1].boolValue());  // the caller's bRead reaches the service
  o->openSet();
  o->gRefreshSet(read);
  EXPECT_TRUE(rs().log.last("glOpen").args[3].isMissing());
}

TEST_F(SampleTest, MovesInsideTheBlockAskNoService) {
  auto o = opened(20, 8);
  rs().log.clear();
  o->pbEOF(true);  // a flag the caller set stays while the buffer serves
  for (int i = 0; i < 7; ++i) o->move(rowsetcore::action::Next);
  EXPECT_EQ(o->mlRow, 7);
  EXPECT_EQ(o->psName, "Name8");
  o->move(rowsetcore::action::Previous);
  o->move(rowsetcore::action::NextBlock);
  EXPECT_TRUE(rs().log.calls().empty());
  EXPECT_TRUE(o->pbEOF());
}

TEST_F(SampleTest, MovesAtTheBlockEdgesGoToTheService) {
  auto o = opened(20, 8);
  for (int i = 0; i < 7; ++i) o->move(rowsetcore::action::Next);
  rs().log.clear();
  o->move(rowsetcore::action::Next);  // last buffered row: next block
  EXPECT_EQ(rs().log.names(), std::vector<std::string>{"glMove"});
  EXPECT_EQ(o->mlRow, 0);
  EXPECT_EQ(o->mlRowCount, 8);
  EXPECT_EQ(o->psName, "Name9");
  o->move(rowsetcore::action::Previous);  // row 0 always asks
  EXPECT_EQ(rs().log.count("glMove"), 2u);
  EXPECT_EQ(o->psName, "Name8");
}

TEST_F(SampleTest, MovePastTheEndSetsEOFAndClearsTheProperties) {
  auto o = opened(2, 8);
  o->move(rowsetcore::action::Next);
  o->move(rowsetcore::action::Next);
  EXPECT_EQ(o->mlStatus, rowsetcore::status::EOF_);
  EXPECT_TRUE(o->pbEOF());
  EXPECT_FALSE(o->pbBOF());
  EXPECT_EQ(o->psName, "");
  EXPECT_EQ(o->mlRowCount, 1);
}

TEST_F(SampleTest, OtherActionCodesAlwaysAskTheService) {
  auto o = opened(20, 8);
  o->move(rowsetcore::action::Next);
  rs().log.clear();
  o->move(rowsetcore::action::Last);
  EXPECT_EQ(com::toLong(rs().log.last("glMove").args[0]), rowsetcore::action::Last);
  EXPECT_EQ(o->psName, "Name20");
}

TEST_F(SampleTest, KeyOnlyStepKeepsTheKeyAndDropsTheBlock) {
  auto o = opened(20, 8, /*read=*/false);
  EXPECT_EQ(o->plID(), 101);
  EXPECT_EQ(o->psName, "");  // the other columns read as empty values
  EXPECT_EQ(o->mlRowCount, 1);
  EXPECT_EQ(o->mvntRows.array().ubound(2), 0);
  EXPECT_TRUE(o->mbRead);  // set again once the open completed
  rs().log.clear();
  o->move(rowsetcore::action::Next, false);  // the block is gone: the service is asked
  // ... for the row after the kept one; it stands 7 rows further, on the last row of the block.
  EXPECT_EQ(rs().log.names(), std::vector<std::string>{"glMoveRelative"});
  EXPECT_EQ(com::toLong(rs().log.last("glMoveRelative").args[0]), -6);
  EXPECT_FALSE(rs().log.last("glMoveRelative").args[1].boolValue());
  EXPECT_EQ(o->plID(), 102);
}

TEST_F(SampleTest, AbsolutePositionCountsFromTheServicePosition) {
  auto o = opened(30, 8);
  int32_t position = 13;
  bool bRead = true;
  o->gMoveRelative(position, bRead);  // offset 13 + 0 - 8 + 1 = 6 from row 7: block 13..20
  EXPECT_EQ(com::toLong(rs().log.last("glMoveRelative").args[0]), 6);
  o->move(rowsetcore::action::Next);
  o->move(rowsetcore::action::Next);
  EXPECT_EQ(o->mlRow, 2);
  EXPECT_EQ(o->mlRowCount, 8);
  EXPECT_EQ(rs().plPosition(), 20);
  EXPECT_EQ(o->plAbsolutePosition(), 15);
  EXPECT_EQ(o->psName, "Name16");  // row 15 counted from 0
}

TEST_F(SampleTest, AbsolutePositionIsMinusOneWithoutAServiceRow) {
  auto o = opened(0, 8);
  EXPECT_EQ(o->plAbsolutePosition(), -1);
}

TEST_F(SampleTest, MoveRelativeByZeroRereadsTheCurrentRow) {
  auto o = opened(5, 8);
  o->move(rowsetcore::action::Next);
  o->psName = "changed by the caller";
  rs().log.clear();
  int32_t zero = 0;
  bool read = false;
  o->gMoveRelative(zero, read);
  EXPECT_EQ(o->psName, "Name2");
  EXPECT_TRUE(rs().log.calls().empty());
}

TEST_F(SampleTest, FindReadsTheRowOnAMatchAndClearsOtherwise) {
  auto o = opened(20, 8);
  rs().setFinder([](int32_t, const std::string& c) {
    return c == "#psName#='x'" ? std::optional<int32_t>(11) : std::nullopt;
  });
  int32_t action = 1;
  std::string condition = "#psName#='x'";  // handed over as given, markers and all
  bool read = true;
  o->gFind(action, condition, read);
  EXPECT_EQ(rs().log.last("glFind").args[1].stringValue(), "#psName#='x'");
  EXPECT_TRUE(o->pbMatch());
  EXPECT_EQ(o->psName, "Name12");
  std::string other = "nothing";
  o->gFind(action, other, read);
  EXPECT_FALSE(o->pbMatch());
  EXPECT_EQ(o->psName, "");
}

TEST_F(SampleTest, FindWithoutReadKeepsOnlyTheKeyOfTheMatch) {
  auto o = opened(20, 8);
  rs().setFinder([](int32_t, const std::string&) { return std::optional<int32_t>(4); });
  int32_t action = 1;
  std::string condition = "x";
  bool read = false;
  o->gFind(action, condition, read);
  EXPECT_TRUE(o->pbMatch());
  EXPECT_EQ(o->plID(), 105);
  EXPECT_EQ(o->psName, "");
  EXPECT_EQ(o->mlRowCount, 1);
  EXPECT_FALSE(rs().log.last("glFind").args[2].boolValue());
  EXPECT_TRUE(o->mbRead);
}

TEST_F(SampleTest, RefreshWithoutReadStillReadsTheWholeRow) {
  auto o = opened(20, 8);
  bool read = false;
  o->gRefreshSet(
      read);  // bRead reaches the service; the key-only step follows the object's own flag
  EXPECT_FALSE(rs().log.last("glOpen").args[1].boolValue());
  EXPECT_EQ(o->psName, "Name1");
  EXPECT_EQ(o->mlRowCount, 8);
}

TEST_F(SampleTest, FindWithStatusMinusOneCountsAsNoMatch) {
  auto o = opened(20, 8);
  rs().setFinder([](int32_t, const std::string&) { return std::optional<int32_t>(3); });
  rs().overrideStatus("glFind", rowsetcore::status::Current);
  int32_t action = 1;
  std::string condition = "x";
  bool read = true;
  o->gFind(action, condition, read);
  EXPECT_FALSE(o->pbMatch());
  EXPECT_EQ(o->psName, "");
}

TEST_F(SampleTest, CloseEmptiesTheStatementButKeepsRowAndFlags) {
  auto o = opened(5, 8);
  o->move(rowsetcore::action::Next);
  o->gCloseSet();
  EXPECT_EQ(rs().log.count("gClose"), 1u);
  EXPECT_EQ(o->statement(), "");
  EXPECT_EQ(o->mlColBound, 0);
  EXPECT_EQ(o->mlRow, 0);
  EXPECT_EQ(o->mlRowCount, 1);
  EXPECT_EQ(o->psName, "Name2");
  o->gCloseSet();  // closed already: the service is not asked again
  EXPECT_EQ(rs().log.count("gClose"), 1u);
}

TEST_F(SampleTest, RefreshRunsTheLastStatementWithoutComposing) {
  auto o = opened(5, 8);
  std::string first = o->statement();
  o->wlNumber = 3;  // a changed selector has no effect on a refresh
  o->move(rowsetcore::action::Next);
  bool read = true;
  o->gRefreshSet(read);
  EXPECT_EQ(rs().log.last("glOpen").args[0].stringValue(), first);
  EXPECT_EQ(o->mlRow, 0);
  EXPECT_EQ(o->psName, "Name1");
}

TEST_F(SampleTest, RefreshAfterCloseHandsAnEmptyStatementAndReportsTheServiceError) {
  auto o = opened(5, 8);
  o->gCloseSet();
  rs().log.failOn("glOpen", com::Error(3021, "rowsetcore", "kein Statement"));
  bool read = true;
  com::Error e = errorOf([&] { o->gRefreshSet(read); });
  EXPECT_EQ(rs().log.last("glOpen").args[0].stringValue(), "");
  EXPECT_EQ(e.number(), 3021);
  EXPECT_EQ(e.source(), stamp() + "rowsetcore\r\nOISampleClass.gRefreshSet");
}

TEST_F(SampleTest, SecondOpenClosesTheFirstAndFollowsItsOwnReadFlag) {
  auto o = opened(20, 8);
  o->openSet(false);
  EXPECT_EQ(rs().log.count("gClose"), 1u);
  EXPECT_FALSE(rs().log.last("glOpen").args[1].boolValue());
  EXPECT_EQ(o->mlRowCount, 1);  // the key-only step of the second open
  EXPECT_EQ(o->plID(), 101);
}

TEST_F(SampleTest, CountAndIdComeFromServiceAndBuffer) {
  auto o = opened(12, 8);
  EXPECT_EQ(o->plCount(), 12);
  o->plID(55);
  EXPECT_EQ(o->plID(), 55);
  EXPECT_EQ(o->psName, "Name1");  // writing the key changes nothing else
}

TEST_F(SampleTest, InitRecordAndClearPropertiesShapeTheBuffer) {
  auto o = opened(12, 8);
  o->move(rowsetcore::action::Next);
  o->gInitRecord();  // columns 0..colBound, rows 0..mlRow, all empty
  EXPECT_EQ(o->mvntRows.array().ubound(2), 1);
  EXPECT_EQ(o->psName, "Name2");  // properties are left alone
  o->gClearProperties();
  EXPECT_EQ(o->mvntRows.array().ubound(2), 0);
  EXPECT_EQ(o->mlRowCount, 1);
  EXPECT_EQ(o->psName, "");
}

TEST_F(SampleTest, NewerGenerationTracesCreationOpenCloseAndDestruction) {
  services.traces.setup([](service_doubles::ScriptedTrace& t) { t.flags = 0x40; });
  services.recordSets.setup([](service_doubles::ScriptedRecordSet& r) { r.setResult(rows(1)); });
  auto o = make(newerTraits());
  o->openSet();
  o->gCloseSet();
  o->gCloseSet();
  auto& trace = services.traces.last();
  o.reset();
  std::vector<std::string> texts;
  for (const auto& l : trace.lines) {
    EXPECT_EQ(l.level, 64);
    EXPECT_EQ(l.source, "sampledata.OISampleClass");
    texts.push_back(l.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Class_Initialize",
                                             "gOpenSet\r\nSELECT S.Id AS plID, S.Name AS psName, "
                                             "S.Nr AS plNumber FROM Sample S ORDER BY S.Name\r\n",
                                             "gCloseSet", "gCloseSet", "Class_Terminate"}));
}

TEST_F(SampleTest, NewerGenerationWithoutTheFlagTracesNothing) {
  auto o = make(newerTraits());
  o->openSet();
  o.reset();
  EXPECT_EQ(services.traces.last().log.names(), std::vector<std::string>{"plTraceFlags"});
}

}  // namespace
}  // namespace sample
