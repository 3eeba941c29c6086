// Opening, blocks, moves, relative moves and positions of the record set.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "record_set_fixture.h"
#include "tsql/statement_log.h"

namespace rowsetcore::testing {
namespace {

using V = std::vector<int32_t>;

TEST_F(RecordSetTest, OpenDeliversTheFirstBlockInColumnRowLayoutWithTheKeyInColumnZero) {
  EXPECT_EQ(open(kStates), status::Current);
  EXPECT_EQ(colBound, 2);
  const com::Array& a = rows.array();
  ASSERT_EQ(a.rank(), 2);
  EXPECT_EQ(a.lbound(1), 0);
  EXPECT_EQ(a.ubound(1), 2);
  EXPECT_EQ(a.lbound(2), 0);
  EXPECT_EQ(a.ubound(2), 2);
  EXPECT_EQ(keys(), (V{1, 2, 3}));
  EXPECT_EQ(cell(0, 0).type(), com::VarType::Long);
  EXPECT_EQ(cell(1, 0).stringValue(), "Baden-Württemberg");
  EXPECT_EQ(cell(2, 2).stringValue(), "BE");
  EXPECT_EQ(rs->plPosition(), 3);  // its own position is the last row of the block
  EXPECT_EQ(rs->plRecordCount(), 16);
}

TEST_F(RecordSetTest, OpenOfAnEmptyResultSetsTheColumnBoundAndAnEmptyRow) {
  EXPECT_EQ(open("SELECT Bul_Id, Bul_Name, dcKey FROM Bundesland WHERE Bul_Id = 99"),
            status::Empty);
  EXPECT_EQ(colBound, 2);
  EXPECT_EQ(rows.array().rank(), 2);
  EXPECT_EQ(rowCount(), 1);
  for (int32_t c = 0; c <= 2; ++c) EXPECT_TRUE(cell(c, 0).isEmpty());
  EXPECT_EQ(rs->plPosition(), -1);
  EXPECT_EQ(rs->plRecordCount(), 0);
  EXPECT_EQ(move(action::Next), status::Empty);
  EXPECT_EQ(move(action::Previous), status::Empty);
  EXPECT_EQ(move(action::Last), status::Empty);
  EXPECT_EQ(rowCount(), 1);
}

TEST_F(RecordSetTest, NextDeliversTheFollowingBlocksUntilTheEnd) {
  open(kStates);
  std::vector<V> blocks;
  while (move(action::Next) == status::Current) blocks.push_back(keys());
  EXPECT_EQ(blocks, (std::vector<V>{{4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}, {16}}));
  EXPECT_EQ(rs->plPosition(), -1);
  EXPECT_EQ(rowCount(), 1);
  EXPECT_TRUE(cell(0, 0).isEmpty());
  EXPECT_EQ(move(action::NextBlock), status::EOF_);  // past the end it stays there
  EXPECT_EQ(move(action::Previous), status::Current);
  EXPECT_EQ(keys(), V{16});
}

TEST_F(RecordSetTest, NextBlockMovesAsNext) {
  open(kStates);
  EXPECT_EQ(move(action::NextBlock), status::Current);
  EXPECT_EQ(keys(), (V{4, 5, 6}));
}

TEST_F(RecordSetTest, PreviousLandsOnTheRowBeforeTheBlockAndThenOnTheFirstBefore) {
  open(kStates);
  move(action::Next);  // 4..6
  EXPECT_EQ(move(action::Previous), status::Current);
  EXPECT_EQ(keys(), (V{3, 4, 5}));  // the row landed on is row 0
  EXPECT_EQ(rs->plPosition(), 5);
  move(action::Previous);
  move(action::Previous);
  EXPECT_EQ(keys(), (V{1, 2, 3}));
  EXPECT_EQ(move(action::Previous), status::BOF);
  EXPECT_EQ(rs->plPosition(), -1);
  EXPECT_EQ(move(action::Next), status::Current);
  EXPECT_EQ(keys(), (V{1, 2, 3}));
}

TEST_F(RecordSetTest, FirstLastAndCurrent) {
  open(kStates);
  EXPECT_EQ(move(action::Last), status::Current);
  EXPECT_EQ(keys(), V{16});
  EXPECT_EQ(rs->plPosition(), 16);
  EXPECT_EQ(move(action::First), status::Current);
  EXPECT_EQ(keys(), (V{1, 2, 3}));
  EXPECT_EQ(move(action::Current), status::Current);  // stays on the record set's own position
  EXPECT_EQ(keys(), (V{3, 4, 5}));
  EXPECT_EQ(com::testing::errorNumberOf([&] { move(99); }), com::err::InvalidCall);
}

TEST_F(RecordSetTest, MoveRelativeCountsFromTheLastRowOfTheBlock) {
  open(kStates);                                // position 3
  EXPECT_EQ(moveRelative(5), status::Current);  // row 8
  EXPECT_EQ(keys(), (V{8, 9, 10}));
  EXPECT_EQ(moveRelative(-9), status::Current);  // from 10 back to 1
  EXPECT_EQ(keys(), (V{1, 2, 3}));
  EXPECT_EQ(moveRelative(0), status::Current);  // the block at its own position
  EXPECT_EQ(keys(), (V{3, 4, 5}));
  EXPECT_EQ(moveRelative(-20), status::BOF);
  EXPECT_EQ(moveRelative(2), status::Current);  // from before the first row
  EXPECT_EQ(keys(), (V{2, 3, 4}));
  EXPECT_EQ(moveRelative(100), status::EOF_);
  EXPECT_EQ(moveRelative(-1), status::Current);  // from past the end
  EXPECT_EQ(keys(), V{16});
}

TEST_F(RecordSetTest, WithoutReadEveryCallDeliversOneRow) {
  EXPECT_EQ(open(kStates, false), status::Current);
  EXPECT_EQ(keys(), V{1});
  EXPECT_EQ(rs->plPosition(), 1);
  EXPECT_EQ(move(action::Next, false), status::Current);
  EXPECT_EQ(keys(), V{2});
  EXPECT_EQ(move(action::Next, true), status::Current);
  EXPECT_EQ(keys(), (V{3, 4, 5}));
}

TEST_F(RecordSetTest, BlockSizeComesFromTheSessionSetting) {
  session::setBlockSize(10);
  open(kStates);
  EXPECT_EQ(rowCount(), 10);
  EXPECT_EQ(move(action::Next), status::Current);
  EXPECT_EQ(keys(), (V{11, 12, 13, 14, 15, 16}));
}

TEST_F(RecordSetTest, ReopeningReplacesTheResultAndClosingEndsIt) {
  open(kStates);
  move(action::Next);
  EXPECT_EQ(open("SELECT La_Id, La_Name FROM Land WHERE dcISO2 = 'AT'"), status::Current);
  EXPECT_EQ(colBound, 1);
  EXPECT_EQ(rs->plRecordCount(), 1);
  EXPECT_EQ(cell(1, 0).stringValue(), "Österreich");
  rs->gClose();
  EXPECT_EQ(rs->plRecordCount(), 0);
  EXPECT_EQ(rs->plPosition(), -1);
  EXPECT_EQ(com::testing::errorNumberOf([&] { move(action::Next); }), 3704);
}

TEST_F(RecordSetTest, TheStatementReachesTheLogAsTheDataObjectComposedIt) {
  const std::string log = ::testing::TempDir() + "rowsetcore_statements.log";
  std::remove(log.c_str());
  session::setStatementLog(log);
  open(kStates);
  move(action::Next);
  rs->plRecordCount();
  session::setStatementLog("");
  // moves and the count add no statement
  EXPECT_EQ(tsql::callerStatementsOf(log), std::vector<std::string>{kStates});
  std::remove(log.c_str());
}

TEST_F(RecordSetTest, AStatementTheLayerRefusesRaisesWithTheDatabaseMessage) {
  com::Error e = com::testing::caught([&] { open("SELECT Nichtda FROM Bundesland"); });
  EXPECT_EQ(e.number(), 207);
  EXPECT_EQ(e.description().rfind("Invalid column name 'Nichtda'.", 0), 0u) << e.what();
}

}  // namespace
}  // namespace rowsetcore::testing
