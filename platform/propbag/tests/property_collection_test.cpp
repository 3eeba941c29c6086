#include "property_collection.h"

#include <gtest/gtest.h>

#include "com/error.h"

namespace propbag {
namespace {

// What the release update does with the message kinds of a template: declare, read, append 26,
// write back.
TEST(PropertyCollection, ReadChangeWriteKeepsPropertiesNobodyDeclared) {
  PropertyCollection c;
  c.gAddProperty("Nachrichtenart", "", 8, "");
  std::string s = "lDocType=3:1;Nachrichtenart=8:12,30;bPosteingang=11:-1";
  c.gSerialize(true, s);
  EXPECT_EQ(c.gvntGetProperty("nachrichtenart").stringValue(), "12,30");
  c.gSetProperty("Nachrichtenart", com::Variant("12,30,26"));
  c.gSerialize(false, s);
  EXPECT_EQ(s, "Nachrichtenart=8:12,30,26;lDocType=3:1;bPosteingang=11:-1");
}

TEST(PropertyCollection, DeclaredPropertyMissingFromTheStringKeepsItsDefault) {
  PropertyCollection c;
  c.gAddProperty("Nachrichtenart", "", 8, "");
  std::string s = "lDocType=3:1";
  c.gSerialize(true, s);
  EXPECT_EQ(c.gvntGetProperty("Nachrichtenart").stringValue(), "");
  EXPECT_EQ(c.gvntGetProperty("lDocType").longValue(), 1);
  EXPECT_TRUE(c.gvntGetProperty("Unbekannt").isEmpty());
}

TEST(PropertyCollection, ValuesTakeTheDeclaredType) {
  PropertyCollection c;
  c.gAddProperty("lDocType", "", 3, "0");
  c.gSetProperty("lDocType", com::Variant("2"));
  EXPECT_EQ(c.gvntGetProperty("lDocType").type(), com::VarType::Long);
  c.gSetProperty("bPostausgang", com::Variant(true));  // undeclared: the value's own type
  std::string s;
  c.gSerialize(false, s);
  EXPECT_EQ(s, "lDocType=3:2;bPostausgang=11:-1");
}

TEST(PropertyCollection, ABadStringChangesNothing) {
  PropertyCollection c;
  c.gAddProperty("Nachrichtenart", "", 8, "12");
  std::string s = "Nachrichtenart=8:30;kaputt";
  EXPECT_THROW(c.gSerialize(true, s), com::Error);
  EXPECT_EQ(c.gvntGetProperty("Nachrichtenart").stringValue(), "12");
}

TEST(PropertyCollection, ClearEmptiesDeclarationsAndValues) {
  PropertyCollection c;
  c.gAddProperty("Nachrichtenart", "", 8, "12");
  c.gClear();
  std::string s = "x";
  c.gSerialize(false, s);
  EXPECT_EQ(s, "");
  EXPECT_TRUE(c.gvntGetProperty("Nachrichtenart").isEmpty());
}

TEST(PropertyCollection, BadNamesAndTypesAreRefused) {
  PropertyCollection c;
  EXPECT_THROW(c.gAddProperty("a=b", "", 8, ""), com::Error);
  EXPECT_THROW(c.gAddProperty("a", "", 9, ""), com::Error);
  EXPECT_THROW(c.gSetProperty("", com::Variant(1)), com::Error);
}

}  // namespace
}  // namespace propbag

namespace propbag {
namespace {

TEST(PropertyCollection, AnEmptyDefaultOfANumberIsNoValueYet) {
  PropertyCollection c;
  c.gAddProperty("lDocType", "", 3, "");
  EXPECT_TRUE(c.gvntGetProperty("lDocType").isEmpty());
  std::string s;
  c.gSerialize(false, s);
  EXPECT_EQ(s, "lDocType=3:");
  c.gSerialize(true, s);
  EXPECT_TRUE(c.gvntGetProperty("lDocType").isEmpty());
}

}  // namespace
}  // namespace propbag
