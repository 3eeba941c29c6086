// Walking keys: after the key-only step dropped part of a block, the next steps start from the
// row it kept, not from the service's position on the last row of the dropped block.
#include "sample_class.h"

namespace sample {
namespace {

namespace act = rowsetcore::action;

// Keys visited by moving with `action` (bRead True) until the cursor leaves the result.
std::vector<int32_t> walk(OISampleClass& o, int32_t action) {
  std::vector<int32_t> keys;
  for (int guard = 0; guard < 100; ++guard) {
    o.move(action);
    if (o.mlStatus != rowsetcore::status::Current) break;
    keys.push_back(o.plID());
  }
  return keys;
}

std::vector<int32_t> keysFrom(int32_t first, int32_t last) {
  std::vector<int32_t> keys;
  for (int32_t k = first; first <= last ? k <= last : k >= last; k += first <= last ? 1 : -1)
    keys.push_back(k);
  return keys;
}

class KeyOnly : public SampleTest {
 protected:
  // An object over 30 rows in blocks of 8, moved to row `row` of its first block, then one
  // key-only step forward: the current row is row + 1 (key 102 + row), the block is dropped.
  std::shared_ptr<OISampleClass> onKeyOnlyRow(int row) {
    auto o = opened(30, 8);
    for (int i = 0; i < row; ++i) o->move(act::Next);
    o->move(act::Next, false);
    return o;
  }
};

TEST_F(KeyOnly, WalkingForwardVisitsEveryRowOnceInOrder) {
  for (int row : {0, 2, 6}) {
    auto o = onKeyOnlyRow(row);
    EXPECT_EQ(o->plID(), 102 + row);
    EXPECT_EQ(o->mlRowCount, 1);
    EXPECT_EQ(walk(*o, act::Next), keysFrom(103 + row, 130)) << "key-only step from row " << row;
  }
}

TEST_F(KeyOnly, NextBlockStepsLikeNext) {
  auto o = onKeyOnlyRow(2);
  EXPECT_EQ(walk(*o, act::NextBlock), keysFrom(105, 130));
}

TEST_F(KeyOnly, WalkingBackwardVisitsEveryRowOnceInOrder) {
  auto o = opened(30, 8);
  int32_t to = 10;
  bool read = true;
  o->gMoveRelative(to, read);  // block of rows 10..17 (keys 111..118)
  for (int i = 0; i < 4; ++i) o->move(act::Next);
  o->move(act::Previous, false);  // key 114, row 3 of the block kept alone
  EXPECT_EQ(o->plID(), 114);
  EXPECT_EQ(o->mlRowCount, 1);
  EXPECT_EQ(walk(*o, act::Previous), keysFrom(113, 101));
  EXPECT_TRUE(o->pbBOF());
}

TEST_F(KeyOnly, TheStepAfterItStartsFromTheKeptRow) {
  auto o = onKeyOnlyRow(2);  // kept row 3; the service stands on row 7
  rs().log.clear();
  o->move(act::Next);
  EXPECT_EQ(rs().log.names(), std::vector<std::string>{"glMoveRelative"});
  EXPECT_EQ(com::toLong(rs().log.last("glMoveRelative").args[0]), -3);
  EXPECT_EQ(o->mlRowCount, 8);  // a full block again: the next steps are served from it
  rs().log.clear();
  o->move(act::Next);
  o->move(act::Next);
  o->move(act::Previous);
  EXPECT_TRUE(rs().log.calls().empty());
  EXPECT_EQ(o->plID(), 106);
}

TEST_F(KeyOnly, KeyOnlyStepsInARowStepOneRowEach) {
  auto o = onKeyOnlyRow(1);
  std::vector<int32_t> keys{o->plID()};
  for (int i = 0; i < 4; ++i) {
    o->move(act::Next, false);  // the double delivers whole blocks even when told not to read
    keys.push_back(o->plID());
  }
  EXPECT_EQ(keys, keysFrom(103, 107));
}

TEST_F(KeyOnly, OpenWithoutReadThenWalkingMissesNoRow) {
  auto o = opened(20, 8, /*read=*/false);  // a block of 8 delivered, row 0 kept
  EXPECT_EQ(walk(*o, act::Next), keysFrom(102, 120));
}

TEST_F(KeyOnly, OtherActionCodesStillGoToTheServiceAsGiven) {
  auto o = onKeyOnlyRow(2);
  rs().log.clear();
  o->move(act::Last);
  EXPECT_EQ(rs().log.names(), std::vector<std::string>{"glMove"});
  EXPECT_EQ(o->plID(), 130);
  o = onKeyOnlyRow(2);
  o->move(act::First);
  EXPECT_EQ(o->plID(), 101);
}

struct RelativeCase {
  int32_t lPosition;
  int32_t offset;  // handed to the service, which stands on row 7
  int32_t key;     // landed on
};

class KeyOnlyRelative : public KeyOnly, public ::testing::WithParamInterface<RelativeCase> {};

TEST_P(KeyOnlyRelative, MoveRelativeCountsFromTheKeptRow) {
  const RelativeCase& c = GetParam();
  auto o = onKeyOnlyRow(2);  // kept row 3 (key 104)
  int32_t position = c.lPosition;
  bool read = true;
  o->gMoveRelative(position, read);
  EXPECT_EQ(com::toLong(rs().log.last("glMoveRelative").args[0]), c.offset);
  EXPECT_EQ(o->plID(), c.key);
}

INSTANTIATE_TEST_SUITE_P(Offsets, KeyOnlyRelative,
                         ::testing::Values(RelativeCase{1, -3, 105}, RelativeCase{5, 1, 109},
                                           RelativeCase{-2, -6, 102}, RelativeCase{20, 16, 124}));

TEST_F(KeyOnly, AbsolutePositionIsThatOfTheKeptRow) {
  auto full = opened(30, 8);
  for (int i = 0; i < 3; ++i) full->move(act::Next);
  auto o = onKeyOnlyRow(2);
  EXPECT_EQ(o->plAbsolutePosition(), 3);
  EXPECT_EQ(o->plAbsolutePosition(), full->plAbsolutePosition());  // same row read in full
}

TEST_F(KeyOnly, FindSearchesFromTheKeptRow) {
  auto o = onKeyOnlyRow(2);
  int32_t action = act::Next;
  std::string condition = "x";
  bool read = true;
  o->gFind(action, condition, read);
  EXPECT_EQ(com::toLong(rs().log.last("glFind").args[3]),
            3);  // the kept row's index in the service's block
}

TEST_F(KeyOnly, ARefillForgetsTheDroppedRows) {
  auto o = onKeyOnlyRow(2);
  bool read = true;
  o->gRefreshSet(read);  // first block again, the service on row 7
  for (int i = 0; i < 2; ++i) o->move(act::Next);
  EXPECT_EQ(o->plAbsolutePosition(), 2);
  o = onKeyOnlyRow(2);
  o->gCloseSet();
  o->openSet();
  EXPECT_EQ(o->plAbsolutePosition(), 0);
}

}  // namespace
}  // namespace sample
