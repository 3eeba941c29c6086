#include "literals.h"

#include <gtest/gtest.h>

#include <string>

#include "com/convert.h"

namespace oi {
namespace {

TEST(NumberLiteral, TakesTheSmallestKindThatHoldsIt) {
  struct Case {
    const char* text;
    com::VarType kind;
    double value;
  };
  for (const Case& c :
       {Case{"12", com::VarType::Integer, 12}, Case{"-32768", com::VarType::Integer, -32768},
        Case{"32768", com::VarType::Long, 32768},
        Case{"-2147483648", com::VarType::Long, -2147483648.0},
        Case{"2147483648", com::VarType::Double, 2147483648.0},
        Case{"7.5", com::VarType::Double, 7.5}, Case{"1e3", com::VarType::Double, 1000},
        Case{"99999999999999999999", com::VarType::Double, 1e20}}) {
    auto v = numberLiteral(c.text);
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(v->type(), c.kind) << c.text;
    EXPECT_EQ(com::toDouble(*v), c.value) << c.text;
  }
  EXPECT_FALSE(numberLiteral("1.2.3"));
}

TEST(DateLiteral, ReadsIsoGermanAndUsForms) {
  const double july1 = com::dateSerial(2021, 7, 1);
  for (const char* text : {"2021-07-01", "01.07.2021", "7/1/2021", " 2021-7-1 "}) {
    auto v = dateLiteral(text);
    ASSERT_TRUE(v) << text;
    EXPECT_EQ(v->type(), com::VarType::Date);
    EXPECT_EQ(v->dateValue(), july1) << text;
  }
  auto withTime = dateLiteral("2021-07-01 13:45:30");
  ASSERT_TRUE(withTime);
  EXPECT_DOUBLE_EQ(withTime->dateValue(), july1 + com::timeSerial(13, 45, 30));
}

TEST(DateLiteral, RefusesDaysThatDoNotExist) {
  for (const char* text :
       {"2021-04-31", "2021-02-29", "2021-13-01", "2021-07-01 24:00", "tomorrow", ""})
    EXPECT_FALSE(dateLiteral(text)) << text;
  EXPECT_TRUE(dateLiteral("2020-02-29"));
}

// Long texts between the hashes are no date, and never overflow the stack of the pattern
// matcher (found by fuzzing: a run of 200 000 blanks did); blanks around a date are still fine.
TEST(DateLiteral, LongTextsAreNoDate) {
  const std::string blanks(200000, ' ');
  EXPECT_FALSE(dateLiteral("2021-07-01" + blanks + "13:45"));
  EXPECT_FALSE(dateLiteral("2021-07-01" + std::string(200000, 'T') + "13:45"));
  EXPECT_FALSE(dateLiteral(std::string(200000, '1')));
  EXPECT_FALSE(dateLiteral(" \t "));
  auto padded = dateLiteral(blanks + "01.07.2021\t13:45" + blanks);
  ASSERT_TRUE(padded);
  EXPECT_DOUBLE_EQ(padded->dateValue(), com::dateSerial(2021, 7, 1) + com::timeSerial(13, 45, 0));
}

}  // namespace
}  // namespace oi
