// The row-buffer readers: a value is read as Val reads its text under the regional settings in
// force, whatever its kind, so that whole numbers and texts (read without the text step) agree
// with the kinds that still go through their text.
#include "dataobjects/values.h"

#include <gtest/gtest.h>

#include "com/convert.h"
#include "com/error.h"
#include "com/regional.h"
#include "test_support/error_of.h"

namespace {

using com::Variant;
using test_support::errorOf;

struct NumberCase {
  Variant value;
  double number;
};

TEST(ValuesTest, NumberOfIsValOfTheText) {
  com::setRegional(com::RegionalSettings::german());
  const NumberCase cases[] = {
      {Variant(int32_t{-2147483647 - 1}), -2147483648.0},
      {Variant(int32_t{42}), 42},
      {Variant(int16_t{-7}), -7},
      {Variant(uint8_t{255}), 255},
      {Variant(" 12 34abc"), 1234},
      {Variant("1.5"), 1.5},
      {Variant("1,5"), 1},
      {Variant(""), 0},
      {Variant(), 0},
      {Variant::null(), 0},
      {Variant(1.5), 1},   // CStr gives "1,5" under the German setting
      {Variant(true), 0},  // "Wahr"
      {Variant::currency(25000), 2},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(dataobjects::numberOf(c.value), c.number) << static_cast<int>(c.value.type());
    if (!c.value.isNull() && !c.value.isEmpty())
      EXPECT_EQ(dataobjects::numberOf(c.value), com::val(com::toString(c.value)));
  }
}

TEST(ValuesTest, AssignTextIsTextOf) {
  std::string out = "a text longer than the short-string buffer";
  for (const Variant& v : {Variant("Umsatzsteuer 12345"), Variant("x"), Variant(int32_t{7}),
                           Variant::null(), Variant(), Variant(1.5)}) {
    dataobjects::assignText(out, v);
    EXPECT_EQ(out, dataobjects::textOf(v));
  }
}

TEST(ValuesTest, LongOfRoundsTheNumberAndChecksTheRange) {
  EXPECT_EQ(dataobjects::longOf(Variant(int32_t{-5})), -5);
  EXPECT_EQ(dataobjects::longOf(Variant("2.5")), 2);
  EXPECT_EQ(dataobjects::longOf(Variant("3.5")), 4);
  EXPECT_EQ(dataobjects::longOf(Variant::null()), 0);
  EXPECT_EQ(errorOf([] { dataobjects::longOf(Variant("3000000000")); }).number(),
            com::err::Overflow);
  EXPECT_EQ(dataobjects::byteOf(Variant(int16_t{200})), 200);
  EXPECT_EQ(errorOf([] { dataobjects::byteOf(Variant(int32_t{256})); }).number(),
            com::err::Overflow);
}

}  // namespace
