// Access by name: the template part of pvProperty, pvGetKeys and pvGetProperties.
#include "sample_class.h"

namespace sample {
namespace {

TEST_F(SampleTest, ReadByNameGoesThroughTheClassTableThenTheKey) {
  auto o = opened(3, 8);
  std::string name = "Name";
  EXPECT_EQ(o->pvProperty(name).stringValue(), "Name1");
  name = "plNumber";
  EXPECT_EQ(o->pvProperty(name).type(), com::VarType::Long);
  name = "ID";
  EXPECT_EQ(o->pvProperty(name).longValue(), 101);
  name = "plID";
  EXPECT_EQ(o->pvProperty(name).longValue(), 101);
}

TEST_F(SampleTest, UnknownNameRaises50099InBothDirections) {
  auto o = opened(3, 8);
  std::string name = "id";  // names compare with case
  com::Error e = errorOf([&] { o->pvProperty(name); });
  EXPECT_EQ(e.number(), 50099);
  EXPECT_EQ(e.description(), "unbekanntes Property [id]");
  EXPECT_EQ(e.source(), stamp() +
                            "sampledata\r\nOISampleClass.pvProperty - Get (RecordSetClass700)"
                            "\r\nOISampleClass.pvProperty");
  e = errorOf([&] { o->pvProperty(name, Variant(1)); });
  EXPECT_EQ(e.number(), 50099);
  EXPECT_EQ(e.description(), "unbekanntes Property [id]");
  EXPECT_EQ(e.source(), stamp() +
                            "sampledata\r\nOISampleClass.pvProperty - Let (RecordSetClass700)"
                            "\r\nOISampleClass.pvProperty - Let");
}

TEST_F(SampleTest, ClassWithoutNameTableHandlersHasTheTemplateLineOnly) {
  ClassTraits t = olderTraits();
  t.propertyGetLabel.clear();
  t.propertyLetLabel.clear();
  auto o = make(t);
  std::string name = "x";
  EXPECT_EQ(errorOf([&] { o->pvProperty(name); }).source(),
            stamp() + "sampledata\r\nOISampleClass.pvProperty - Get (RecordSetClass700)");
  EXPECT_EQ(errorOf([&] { o->pvProperty(name, Variant(1)); }).source(),
            stamp() + "sampledata\r\nOISampleClass.pvProperty - Let (RecordSetClass700)");
}

TEST_F(SampleTest, WriteByNameConvertsAndTheKeyGoesToColumn0) {
  auto o = opened(3, 8);
  std::string name = "plID";
  o->pvProperty(name, Variant("42"));
  EXPECT_EQ(o->column(0).type(), com::VarType::Long);
  EXPECT_EQ(o->plID(), 42);
  name = "plNumber";
  o->pvProperty(name, Variant("17"));
  EXPECT_EQ(o->plNumber, 17);
}

TEST_F(SampleTest, FailedConversionLeavesThePropertyAndNamesTheClassHandler) {
  auto o = opened(3, 8);
  std::string name = "plNumber";
  com::Error e = errorOf([&] { o->pvProperty(name, Variant("abc")); });
  EXPECT_EQ(e.number(), com::err::TypeMismatch);
  EXPECT_TRUE(e.source().ends_with("\r\nOISampleClass.pvProperty - Let")) << e.source();
  EXPECT_EQ(o->plNumber, 1);
}

TEST_F(SampleTest, ListsStartWithTheTemplateEntryAndAreCopies) {
  auto o = make();
  Variant keys = o->pvGetKeys();
  EXPECT_EQ(keys.array().ubound(1), 1);
  EXPECT_EQ(keys.array().at({0}).stringValue(), "ID");
  EXPECT_EQ(keys.array().at({1}).stringValue(), "Name");
  keys.array().at({0}) = Variant("changed");
  EXPECT_EQ(o->pvGetKeys().array().at({0}).stringValue(), "ID");
  Variant props = o->pvGetProperties();
  EXPECT_EQ(props.array().at({0}).stringValue(), "plID");
  EXPECT_EQ(props.array().at({1}).stringValue(), "psName");
}

}  // namespace
}  // namespace sample
