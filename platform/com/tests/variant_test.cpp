// Arrays (rank, bounds, ReDim with and without Preserve, value copies) and "=" across kinds.
#include "com/variant.h"

#include <gtest/gtest.h>

#include "caught.h"
#include "com/convert.h"
#include "com/error.h"

namespace com {
namespace {

using testing::errorNumberOf;

TEST(ArrayTest, RankAndOwnLowerBounds) {
  Array a({bounds(1, 3), bounds(-2, 2)});
  EXPECT_EQ(a.rank(), 2);
  EXPECT_EQ(a.lbound(1), 1);
  EXPECT_EQ(a.ubound(1), 3);
  EXPECT_EQ(a.lbound(2), -2);
  EXPECT_EQ(a.ubound(2), 2);
  EXPECT_EQ(a.size(), 15u);
  a.at({3, -2}) = Variant("x");
  EXPECT_EQ(a.at({3, -2}).stringValue(), "x");
  EXPECT_EQ(errorNumberOf([&] { a.at({4, 0}); }), err::SubscriptOutOfRange);
  EXPECT_EQ(errorNumberOf([&] { a.at({0, 0}); }), err::SubscriptOutOfRange);
  EXPECT_EQ(errorNumberOf([&] { a.at({1}); }), err::SubscriptOutOfRange);
  EXPECT_EQ(errorNumberOf([&] { a.lbound(3); }), err::SubscriptOutOfRange);
}

TEST(ArrayTest, UndimensionedUntilReDim) {
  Array a;
  EXPECT_FALSE(a.dimensioned());
  EXPECT_EQ(errorNumberOf([&] { a.ubound(); }), err::SubscriptOutOfRange);
  a.redim({bounds(0, 1)});
  EXPECT_EQ(a.ubound(), 1);
  a.erase();
  EXPECT_FALSE(a.dimensioned());
}

TEST(ArrayTest, ReDimClearsAndPreserveKeepsContents) {
  Array a({bounds(0, 1), bounds(0, 1)});
  a.at({1, 1}) = Variant(int32_t{7});
  a.redimPreserve({bounds(0, 1), bounds(0, 3)});
  EXPECT_EQ(a.at({1, 1}).longValue(), 7);
  EXPECT_TRUE(a.at({1, 3}).isEmpty());
  a.redimPreserve({bounds(0, 1), bounds(0, 0)});  // shrinking drops the rows beyond
  EXPECT_EQ(a.ubound(2), 0);
  EXPECT_EQ(errorNumberOf([&] {
              a.redimPreserve({bounds(0, 2), bounds(0, 0)});
            }),
            err::SubscriptOutOfRange);
  EXPECT_EQ(errorNumberOf([&] { a.redimPreserve({bounds(0, 1)}); }), err::SubscriptOutOfRange);
  a.at({1, 0}) = Variant("keep?");
  a.redim({bounds(0, 1), bounds(0, 0)});
  EXPECT_TRUE(a.at({1, 0}).isEmpty());
}

TEST(ArrayTest, CopiesAreIndependent) {
  Variant v(Array::of({Variant(int32_t{1}), Variant("a")}));
  Variant copy = v;
  copy.array().at({0}) = Variant(int32_t{2});
  EXPECT_EQ(v.array().at({0}).longValue(), 1);
  EXPECT_EQ(copy.array().at({0}).longValue(), 2);
  // Arrays inside arrays are values too.
  Variant outer(Array::of({v}));
  Variant outerCopy = outer;
  outerCopy.array().at({0}).array().at({1}) = Variant("b");
  EXPECT_EQ(outer.array().at({0}).array().at({1}).stringValue(), "a");
}

TEST(ArrayTest, ColumnRowCellOfRowBuffer) {
  Array rows({bounds(0, 2), bounds(0, 9)});
  rows.cell(2, 9) = Variant(1.5);
  EXPECT_EQ(rows.at({2, 9}).doubleValue(), 1.5);
}

struct EqualsCase {
  Variant a, b;
  bool equal;
};

TEST(EqualsTest, AcrossKinds) {
  const EqualsCase cases[] = {
      {Variant(uint8_t{2}), Variant(int16_t{2}), true},
      {Variant(int16_t{2}), Variant(int32_t{2}), true},
      {Variant(int32_t{2}), Variant(2.0), true},
      {Variant(2.5f), Variant(2.5), true},
      {Variant::currency(25000), Variant(2.5), true},
      {Variant::currency(25000), Variant::currency(25000), true},
      {Variant(true), Variant(int16_t{-1}), true},
      {Variant(int32_t{2}), Variant("2"), true},
      {Variant("2,5"), Variant(2.5), true},
      {Variant(int32_t{2}), Variant("abc"), false},
      {Variant("abc"), Variant("abc"), true},
      {Variant("abc"), Variant("ABC"), false},
      {Variant(), Variant(int32_t{0}), true},
      {Variant(), Variant(""), true},
      {Variant(), Variant(), true},
      {Variant(), Variant("x"), false},
      {Variant::null(), Variant::null(), false},
      {Variant::null(), Variant(int32_t{0}), false},
      {Variant(uint8_t{2}), Variant(int16_t{3}), false},
      {Variant::date(44378), Variant(44378.0), true},
      {Variant::date(44378), Variant("01.07.2021"), true},
      {Variant::date(44378), Variant("02.07.2021"), false},
  };
  for (const EqualsCase& c : cases) {
    EXPECT_EQ(equals(c.a, c.b), c.equal) << toString(c.a.isNull() ? Variant("Null") : c.a) << " = "
                                         << toString(c.b.isNull() ? Variant("Null") : c.b);
    EXPECT_EQ(equals(c.b, c.a), c.equal) << "the other way round";
  }
  EXPECT_EQ(errorNumberOf([] { equals(Variant(Array::of({})), Variant(int32_t{1})); }),
            err::TypeMismatch);
}

TEST(ErrorTest, RuntimeErrorsCarryTheirUsualDescriptions) {
  const std::pair<int, const char*> cases[] = {
      {5, "Invalid procedure call or argument"},
      {6, "Overflow"},
      {9, "Subscript out of range"},
      {13, "Type mismatch"},
      {94, "Invalid use of Null"},
      {429, "Component can't create object"},
      {438, "Object doesn't support this property or method"},
  };
  for (auto [number, description] : cases) {
    Error e = testing::caught([n = number] { raise(n); });
    EXPECT_EQ(e.number(), number);
    EXPECT_EQ(e.description(), description);
    EXPECT_EQ(e.source(), kRuntimeSource);
  }
  // A description of the raiser's own stays as it is.
  EXPECT_EQ(testing::caught([] { raise(13, "x", "eigener Text"); }).description(), "eigener Text");
  EXPECT_EQ(errorNumberOf([] { Array::of({}).at({0}); }), err::SubscriptOutOfRange);
  EXPECT_EQ(errorNumberOf([] { toLong(Variant(1e10)); }), err::Overflow);
  EXPECT_EQ(errorNumberOf([] { toLong(Variant::null()); }), err::InvalidUseOfNull);
}

TEST(VariantTest, KindsAndMissingArgument) {
  EXPECT_EQ(Variant().type(), VarType::Empty);
  EXPECT_EQ(Variant::null().type(), VarType::Null);
  EXPECT_EQ(Variant(uint8_t{1}).type(), VarType::Byte);
  EXPECT_EQ(Variant::currency(1).type(), VarType::Currency);
  EXPECT_TRUE(Variant::missing().isMissing());
  EXPECT_FALSE(Variant::error(5).isMissing());
  EXPECT_EQ(errorNumberOf([] { Variant(1.5).longValue(); }), err::TypeMismatch);
  EXPECT_EQ(toVariantOf(VarType::Byte, Variant("7")).type(), VarType::Byte);
  EXPECT_EQ(errorNumberOf([] { toVariantOf(VarType::Byte, Variant("300")); }), err::Overflow);
}

}  // namespace
}  // namespace com
