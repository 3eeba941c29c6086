#include "printer.h"

#include <gtest/gtest.h>

#include "com/convert.h"
#include "com/regional.h"

namespace oi {
namespace {

TEST(PrintText, FollowsTheRegionalSettingExceptForBooleansAndNull) {
  EXPECT_EQ(printText(com::Variant(2.5)), "2,5");
  EXPECT_EQ(printText(com::Variant::currency(123456)), "12,3456");
  EXPECT_EQ(printText(com::Variant::date(com::dateSerial(2021, 7, 1) + com::timeSerial(13, 45, 0))),
            "01.07.2021 13:45:00");
  EXPECT_EQ(printText(com::Variant(true)), "True");
  EXPECT_EQ(printText(com::Variant::null()), "Null");
  EXPECT_EQ(printText(com::Variant(uint8_t{7})), "7");
  com::setRegional(com::RegionalSettings::english());
  EXPECT_EQ(printText(com::Variant(2.5)), "2.5");
  EXPECT_EQ(printText(com::Variant(false)), "False");
  com::setRegional(com::RegionalSettings::german());
}

TEST(PrintText, NestsArraysAndRaisesForObjects) {
  com::Array a = com::Array::of(
      {com::Variant(com::Array::of({com::Variant(int16_t{1}), com::Variant::null()})),
       com::Variant("x")});
  EXPECT_EQ(printText(com::Variant(a)), "[[1, Null], x]");
  try {
    printText(com::Variant(com::ObjectPtr()));
    FAIL() << "an object printed";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), com::err::TypeMismatch);
  }
}

TEST(ErrorReport, IndentsContinuationLinesUnderTheirFirstLine) {
  com::Error e(static_cast<int32_t>(0x80040E14),
               "0021|0002|0000|taxkeydata|tsql\r\nOIStSchlClass.gOpenSet\r\n",
               "no such column: x\r\n\r\nSELECT x FROM t");
  EXPECT_EQ(errorReport(e),
            "Error -2147217900 (0x80040E14): no such column: x\n"
            "\n"
            "                                SELECT x FROM t\n"
            "Source: 0021|0002|0000|taxkeydata|tsql\n"
            "        OIStSchlClass.gOpenSet\n");
  EXPECT_EQ(errorReport(com::Error(50099, "", "unbekanntes Property [x]")),
            "Error 50099 (0x0000C3B3): unbekanntes Property [x]\nSource:\n");
}

TEST(SyntaxErrorReport, NamesLineAndColumn) {
  EXPECT_EQ(syntaxErrorReport(SyntaxError(Position{3, 14}, "expected '='")),
            "Syntax error in line 3, column 14: expected '='\n");
}

}  // namespace
}  // namespace oi
