// OIStSchlClass of taxkeydata.so on the demo database through the record-set service: the four
// modes, walking blocks both ways, finds, and edits in committed and rolled-back transactions.
// Key ids of the demo: chart 1 has 1 (output 2), 2 (3), 3 (10), 4 (11), 5 (46), 6 (60), 7 (61),
// 8 (input 8), 9 (9), 10 (19), 11 (94) and 22 (input 99); its keys 1, 2, 3, 8, 9, 10 and 11
// are mapped to keys of system 1, chart KR1.
#include <gtest/gtest.h>

#include "caught.h"
#include "com/convert.h"
#include "com/registry.h"
#include "rowsetcore/oiinterface.h"
#include "rowsetcore/recordset.h"
#include "session/testing.h"
#include "taxkey_object.h"

namespace rowsetcore {
namespace {

using V = std::vector<int32_t>;

class TaxKeyEndToEnd : public session::testing::FreshDemoDatabase, protected test::TaxKeyObject {
 protected:
  void SetUp() override {
    FreshDemoDatabase::SetUp();
    session::setBlockSize(4);
    createKeys();
  }
  void TearDown() override {
    releaseKeys();
    FreshDemoDatabase::TearDown();
  }
};

TEST_F(TaxKeyEndToEnd, DefaultModeListsTheKeysOfAChartAndType) {
  select(0, 1);
  let("wbySteuerart", com::Variant(uint8_t{2}));
  EXPECT_EQ(walk("plNr"), (V{8, 9, 19, 94, 99}));
  EXPECT_EQ(keys->plCount(), 5);
}

TEST_F(TaxKeyEndToEnd, RelationModeListsTheMappedKeys) {
  select(1, 1, 1, "KR1");
  EXPECT_EQ(walk(), (V{1, 2, 3, 8, 9, 10, 11}));
  select(1, 1, 1, "KR1");
  EXPECT_EQ(walk("pbyZuordExist"), V(7, 1));
}

TEST_F(TaxKeyEndToEnd, NoRelationModeListsTheOthers) {
  select(2, 1, 1, "KR1");
  EXPECT_EQ(walk(), (V{4, 5, 6, 7, 22}));
}

TEST_F(TaxKeyEndToEnd, ListModeMarksEveryKey) {
  select(3, 1, 1, "KR1");
  EXPECT_EQ(walk(), (V{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 22}));
  select(3, 1, 1, "KR1");
  EXPECT_EQ(walk("pbyZuordExist"), (V{1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0}));
}

TEST_F(TaxKeyEndToEnd, WalkingBackAcrossBlocksAndFindingByOutputName) {
  select(0, 1);
  openSet();
  V forward, backward;
  while (!keys->pbEOF()) {
    forward.push_back(id());
    move(action::Next);
  }
  move(action::Last);
  while (!keys->pbBOF()) {
    backward.push_back(id());
    move(action::Previous);
  }
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(backward, forward);
  EXPECT_EQ(forward.size(), 12u);
  int32_t first = action::First;
  bool read = true;
  std::string condition = "plNr = 46";
  keys->gFind(first, condition, read);
  EXPECT_TRUE(keys->pbMatch());
  EXPECT_EQ(id(), 5);
  EXPECT_EQ(keys->plAbsolutePosition(), 5);
}

TEST_F(TaxKeyEndToEnd, ANewKeyInARolledBackTransactionIsGoneAndInACommittedOneStays) {
  const int64_t before = number("SELECT COUNT(*) FROM tSteuerschluessel");
  for (int32_t end : {transaction::Rollback, transaction::Commit}) {
    select(0, 0);
    let("wlID", com::Variant(int32_t{-1}));
    openSet();
    EXPECT_TRUE(keys->pbNoRecord());
    transaction(transaction::Begin);
    let("plKr_ID", com::Variant(int32_t{1}));
    let("pbySteuerart", com::Variant(uint8_t{1}));
    let("plNr", com::Variant(int32_t{77}));
    let("psBezeichnung", com::Variant("Umsatzsteuer 7 % Land- und Forstwirtschaft"));
    let("pdtDatum", com::Variant::date(com::dateSerial(2024, 1, 1)));
    let("plMitarbeiter", com::Variant(int32_t{3}));
    keys->gNew();
    const int32_t newId = id();
    EXPECT_GT(newId, 22);
    EXPECT_EQ(number("SELECT COUNT(*) FROM tSteuerschluessel"), before + 1);
    transaction(end);
    if (end == transaction::Rollback) {
      EXPECT_EQ(number("SELECT COUNT(*) FROM tSteuerschluessel"), before);
    } else {
      EXPECT_EQ(text("SELECT StSchl_Datum FROM tSteuerschluessel WHERE StSchl_Id = " +
                     std::to_string(newId)),
                "2024-01-01 00:00:00");
      EXPECT_EQ(number("SELECT StSchl_Nr FROM tSteuerschluessel WHERE StSchl_Id = " +
                       std::to_string(newId)),
                77);
    }
    keys->gCloseSet();
  }
}

TEST_F(TaxKeyEndToEnd, EditsAndDeletesFollowTheirTransaction) {
  select(0, 0);
  let("wlID", com::Variant(int32_t{2}));
  openSet();
  transaction(transaction::Begin);
  let("psBezeichnung", com::Variant("Regelsatz"));
  keys->gEdit();
  transaction(transaction::Commit);
  EXPECT_EQ(text("SELECT StSchl_Bezeichnung FROM tSteuerschluessel WHERE StSchl_Id = 2"),
            "Regelsatz");

  transaction(transaction::Begin);
  com::Variant key(int32_t{22});
  keys->gDelete(&key);
  EXPECT_EQ(number("SELECT COUNT(*) FROM tSteuerschluessel WHERE StSchl_Id = 22"), 0);
  transaction(transaction::Rollback);
  EXPECT_EQ(number("SELECT COUNT(*) FROM tSteuerschluessel WHERE StSchl_Id = 22"), 1);
}

TEST_F(TaxKeyEndToEnd, EditingOutsideTheDefaultModeIsRefusedAndWritesNothing) {
  select(3, 1, 1, "KR1");
  openSet();
  EXPECT_EQ(com::testing::errorNumberOf([&] { keys->gNew(); }), static_cast<int32_t>(0x80040240));
  EXPECT_EQ(number("SELECT COUNT(*) FROM tSteuerschluessel"), 22);
}

// Inside an open set, after an insert or a delete the buffer keeps a single row in place of its
// block; the next steps must still count from the rows of the set. Blocks of 8 rows, so that
// the change happens in the middle of a block (key 4 is row 4) or on a block's last row (22).
struct ChangeCase {
  const char* name;
  int32_t at;      // the key the walk stands on when the change is made
  bool insert;     // a new key with number 500 (of the same type), else a delete of `at`
  int32_t action;  // the direction of the walk afterwards
  V expected;      // the keys the walk reaches; 0 stands for the new key
};

class WalkAfterAChange : public TaxKeyEndToEnd, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  // Its rates go first, so that the key itself can be deleted.
  void withoutRates(int32_t key) {
    db->execute("DELETE FROM dbo.Steuersatz WHERE Stschl_ID = " + std::to_string(key));
  }
  void standOn(int32_t key) {
    session::setBlockSize(8);
    select(0, 1);
    openSet();
    while (!keys->pbEOF() && id() != key) move(action::Next);
    ASSERT_EQ(id(), key);
  }
};

TEST_P(WalkAfterAChange, ReachesEveryRowOfTheSetAsItNowIs) {
  const ChangeCase& c = GetParam();
  if (!c.insert) withoutRates(c.at);
  standOn(c.at);
  int32_t added = 0;
  if (c.insert) {
    let("plNr", com::Variant(int32_t{500}));
    keys->gNew();
    added = id();
    EXPECT_GT(added, 22);
  } else {
    keys->gDelete();
    EXPECT_EQ(
        number("SELECT COUNT(*) FROM tSteuerschluessel WHERE StSchl_Id = " + std::to_string(c.at)),
        0);
  }
  V reached;
  for (move(c.action); !keys->pbEOF() && !keys->pbBOF(); move(c.action)) reached.push_back(id());
  V expected = c.expected;
  std::replace(expected.begin(), expected.end(), 0, added);
  EXPECT_EQ(reached, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WalkAfterAChange,
    ::testing::Values(
        ChangeCase{"new_forward", 4, true, action::Next, {5, 6, 7, 0, 8, 9, 10, 11, 22}},
        ChangeCase{"new_back", 4, true, action::Previous, {3, 2, 1}},
        ChangeCase{"delete_forward", 4, false, action::Next, {5, 6, 7, 8, 9, 10, 11, 22}},
        ChangeCase{"delete_back", 4, false, action::Previous, {3, 2, 1}},
        ChangeCase{
            "delete_last_back", 22, false, action::Previous, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        ChangeCase{"delete_last_forward", 22, false, action::Next, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkAfterAChange, RelativeMovesFindsAndPositionsAfterADeleteCountTheRowsAsTheyNowAre) {
  auto afterDeleting = [&](int32_t key) {
    withoutRates(key);
    standOn(key);
    keys->gDelete();
  };
  bool read = true;
  afterDeleting(4);
  EXPECT_EQ(keys->plAbsolutePosition(), 4);  // the place of the deleted row
  int32_t offset = 2;
  keys->gMoveRelative(offset, read);
  EXPECT_EQ(id(), 6);
  EXPECT_EQ(keys->plAbsolutePosition(), 5);

  afterDeleting(5);  // now row 4
  offset = -2;
  keys->gMoveRelative(offset, read);
  EXPECT_EQ(id(), 2);

  std::string condition = "plNr > 0";
  afterDeleting(6);
  int32_t next = action::Next;
  keys->gFind(next, condition, read);
  EXPECT_TRUE(keys->pbMatch());
  EXPECT_EQ(id(), 7);

  afterDeleting(7);
  int32_t previous = action::Previous;
  keys->gFind(previous, condition, read);
  EXPECT_TRUE(keys->pbMatch());
  EXPECT_EQ(id(), 3);
}

TEST_F(TaxKeyEndToEnd, AFilterThatFailsToTranslateKeepsTheConditionOfTheChart) {
  select(0, 1);
  std::string filter = "#Nix# = 1";
  bool add = false;
  EXPECT_EQ(com::testing::errorNumberOf([&] { keys->gSetFilter(filter, add); }), 50099);
  EXPECT_EQ(walk().size(), 12u);  // the keys of chart 1, not those of every chart
}

}  // namespace
}  // namespace rowsetcore
