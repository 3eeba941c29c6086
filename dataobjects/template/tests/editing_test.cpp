// Editing through the record set: insert, update, delete, transactions, refusal.
#include <functional>

#include "sample_class.h"

namespace sample {
namespace {

TEST_F(SampleTest, NewOnRow3CopiesTheRowToRow0AndKeepsOneRow) {
  auto o = opened(20, 8);
  for (int i = 0; i < 3; ++i) o->move(rowsetcore::action::Next);
  o->psName = "Neu";
  o->plNumber = 77;
  rs().nextKey = 4711;
  o->gNew();
  const auto& insert = rs().log.last("glInsert");
  EXPECT_EQ(com::toLong(insert.args[0]), 3);  // the row index before the copy
  ASSERT_EQ(rs().inserted.size(), 1u);
  EXPECT_EQ(rs().inserted[0][0].longValue(), 101);  // column 0 of row 0 is not touched
  EXPECT_EQ(rs().inserted[0][1].stringValue(), "Neu");
  EXPECT_EQ(rs().inserted[0][2].longValue(), 77);
  EXPECT_EQ(o->mvntRows.array().ubound(2), 0);
  EXPECT_EQ(o->mlRow, 0);
  EXPECT_EQ(o->mlRowCount, 1);
  EXPECT_EQ(o->plID(), 4711);
  EXPECT_EQ(o->psName, "Neu");  // the properties are not read back
  rs().log.clear();
  // The block is gone; the service stands on its row 7, four rows past the row the insert
  // was made from, and the next row is the one after that.
  o->move(rowsetcore::action::Next);
  EXPECT_EQ(rs().log.names(), std::vector<std::string>{"glMoveRelative"});
  EXPECT_EQ(com::toLong(rs().log.last("glMoveRelative").args[0]), -3);
  EXPECT_EQ(o->plID(), 105);
}

TEST_F(SampleTest, EditWritesThePropertiesIntoTheCurrentRow) {
  auto o = opened(20, 8);
  o->move(rowsetcore::action::Next);
  o->gEdit();  // unchanged properties write back what was read
  ASSERT_EQ(rs().updated.size(), 1u);
  EXPECT_EQ(rs().updated[0][1].stringValue(), "Name2");
  o->psName = "Anders";
  o->gEdit();
  EXPECT_EQ(com::toLong(rs().log.last("glUpdate").args[0]), 1);
  EXPECT_EQ(rs().updated[1][0].longValue(), 102);
  EXPECT_EQ(rs().updated[1][1].stringValue(), "Anders");
  EXPECT_EQ(o->mlRow, 1);
  EXPECT_EQ(o->mlRowCount, 8);
}

TEST_F(SampleTest, DeleteWithoutIdDeletesTheCurrentRow) {
  auto o = opened(20, 8);
  o->move(rowsetcore::action::Next);
  o->move(rowsetcore::action::Next);
  o->pbEOF(true);
  o->gDelete();
  EXPECT_EQ(rs().deleted, std::vector<int32_t>{103});
  EXPECT_EQ(o->psName, "");
  EXPECT_EQ(o->mlRowCount, 1);
  EXPECT_TRUE(o->pbEOF());  // the flags stay
  EXPECT_TRUE(rs().isOpen());
}

TEST_F(SampleTest, DeleteWithAnIdDeletesThatKey) {
  auto o = opened(20, 8);
  o->move(rowsetcore::action::Next);
  Variant id("42");
  o->gDelete(&id);
  EXPECT_EQ(rs().deleted, std::vector<int32_t>{42});
}

TEST_F(SampleTest, TransactionPassesTheActionThrough) {
  auto o = make();
  for (int32_t action : {1, 2, 3, 99}) {
    int32_t a = action;
    o->gTransaction(a);
    EXPECT_EQ(com::toLong(rs().log.last("gbTransaction").args[0]), action);
  }
}

TEST_F(SampleTest, RefusedEditingWritesNothingAndCarriesOneLine) {
  auto o = opened(20, 8);
  o->move(rowsetcore::action::Next);
  o->wbReadOnly = true;
  o->psName = "nicht";
  for (auto op : {&OISampleClass::gNew, &OISampleClass::gEdit}) {
    com::Error e = errorOf([&] { (o.get()->*op)(); });
    EXPECT_EQ(e.number(), static_cast<int32_t>(0x80040240));
    EXPECT_TRUE(e.description().starts_with("In diesem Modus nicht verfügbar [g"));
  }
  com::Error e = errorOf([&] { o->gDelete(); });
  EXPECT_EQ(e.description(), "In diesem Modus nicht verfügbar [gDelete]");
  EXPECT_EQ(e.source(), stamp() + "sampledata\r\nOISampleClass.gDelete");
  EXPECT_EQ(rs().log.count("glInsert") + rs().log.count("glUpdate") + rs().log.count("gDeleteByID"),
            0u);
  EXPECT_EQ(o->mlRowCount, 8);
  EXPECT_EQ(o->column(1).stringValue(), "Name2");
}

TEST_F(SampleTest, FailingInsertCarriesTwoNewLines) {
  auto o = opened(20, 8);
  o->move(rowsetcore::action::Next);
  rs().log.failOn("glInsert", com::Error(-2147217873, "rowsetcore", "Verletzung"));
  com::Error e = errorOf([&] { o->gNew(); });
  EXPECT_EQ(e.number(), -2147217873);
  EXPECT_EQ(e.description(), "Verletzung");
  EXPECT_EQ(e.source(), stamp() + "rowsetcore\r\nOISampleClass.gNew\r\nOISampleClass.gNew");
  EXPECT_EQ(o->mlRowCount, 8);  // not re-dimensioned
  EXPECT_EQ(o->mvntRows.array().at({1, 0}).stringValue(),
            "Name2");  // but row 1 was copied to row 0
}

// A service failure inside an editing step: the step's own line, then the operation's (the
// insert is FailingInsertCarriesTwoNewLines).
struct ServiceFailure {
  std::string serviceCall;
  std::function<void(OISampleClass&)> operation;
  std::string lines;  // context lines after the service's source
};

class EditingServiceFailure : public SampleTest,
                              public ::testing::WithParamInterface<ServiceFailure> {};

TEST_P(EditingServiceFailure, CarriesTheInnerAndTheOuterLine) {
  const ServiceFailure& c = GetParam();
  auto o = opened(20, 8);
  rs().log.failOn(c.serviceCall, com::Error(-2147217873, "rowsetcore", "Verletzung"));
  com::Error e = errorOf([&] { c.operation(*o); });
  EXPECT_EQ(e.number(), -2147217873);
  EXPECT_EQ(e.description(), "Verletzung");
  EXPECT_EQ(e.source(), stamp() + "rowsetcore" + c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, EditingServiceFailure,
    ::testing::Values(ServiceFailure{"glUpdate", [](OISampleClass& o) { o.gEdit(); },
                                     "\r\nOISampleClass.gEdit\r\nOISampleClass.gEdit"},
                      ServiceFailure{"gDeleteByID", [](OISampleClass& o) { o.gDelete(); },
                                     "\r\nOISampleClass.gDelete\r\nOISampleClass.gDelete"},
                      ServiceFailure{"gbTransaction",
                                     [](OISampleClass& o) {
                                       int32_t begin = rowsetcore::transaction::Begin;
                                       o.gTransaction(begin);
                                     },
                                     "\r\nOISampleClass.gTransaction"}));

TEST_F(SampleTest, FailingWriteOfThePropertiesNamesTheWriteStepFirst) {
  auto o = opened(20, 8);
  o->mlColBound = 1;  // a buffer without the number column: writing it fails
  o->gInitRecord();
  com::Error e = errorOf([&] { o->gNew(); });
  EXPECT_EQ(e.number(), com::err::SubscriptOutOfRange);
  EXPECT_EQ(e.source(), stamp() + std::string(com::kRuntimeSource) +
                            "\r\nOISampleClass.mUpdateFields\r\nOISampleClass.gNew");
  EXPECT_EQ(rs().log.count("glInsert"), 0u);
}

}  // namespace
}  // namespace sample
