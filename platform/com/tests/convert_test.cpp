// Conversions under the German regional setting, as the data objects rely on them.
#include "com/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "caught.h"
#include "com/error.h"
#include "com/format.h"
#include "com/regional.h"

namespace com {
namespace {

using testing::errorNumberOf;

// The value of a conversion, or the error number it raised.
struct Outcome {
  std::string text;  // the value, written by CStr under the German setting, and its kind
  int error = 0;
};

Outcome run(const std::function<Variant()>& f) {
  try {
    Variant v = f();
    return {std::to_string(static_cast<int>(v.type())) + ":" + toString(v), 0};
  } catch (const Error& e) {
    return {{}, e.number()};
  }
}

struct Case {
  const char* label;
  std::function<Variant()> conversion;
  const char* expect;  // "kind:CStr of the result" (kinds as VarType numbers), or nullptr
  int error;
};

Variant lng(const Variant& v) { return Variant(toLong(v)); }
Variant integer(const Variant& v) { return Variant(toInteger(v)); }
Variant byte(const Variant& v) { return Variant(toByte(v)); }
Variant boolean(const Variant& v) { return Variant(toBoolean(v)); }
Variant single(const Variant& v) { return Variant(toSingle(v)); }
Variant dbl(const Variant& v) { return Variant(toDouble(v)); }
Variant cur(const Variant& v) { return Variant(toCurrency(v)); }
Variant date(const Variant& v) { return Variant::date(toDate(v)); }
Variant text(const Variant& v) { return Variant(toString(v)); }

#define CASE(fn, in, expect, error)                                \
  Case {                                                           \
#fn "(" #in ")", [] { return fn(Variant(in)); }, expect, error \
  }

class GermanSetting : public ::testing::Test {
 protected:
  void SetUp() override { setRegional(RegionalSettings::german()); }
  void TearDown() override { setRegional(RegionalSettings::german()); }
};

using ConvertTest = GermanSetting;

const Variant kNull = Variant::null();
const Variant kEmpty;

TEST_F(ConvertTest, TableOfCases) {
  const Case cases[] = {
      // Half to even, both ways, and the bounds of each whole-number kind.
      CASE(lng, 2.5, "3:2", 0),
      CASE(lng, 3.5, "3:4", 0),
      CASE(lng, -2.5, "3:-2", 0),
      CASE(lng, -3.5, "3:-4", 0),
      CASE(lng, 2.5000001, "3:3", 0),
      CASE(lng, 2147483647.0, "3:2147483647", 0),
      CASE(lng, 2147483647.5, nullptr, err::Overflow),
      CASE(lng, -2147483648.5, "3:-2147483648", 0),
      CASE(lng, -2147483649.0, nullptr, err::Overflow),
      CASE(lng, Currency{25000}, "3:2", 0),
      CASE(lng, Currency{35000}, "3:4", 0),
      CASE(lng, Currency{-25000}, "3:-2", 0),
      CASE(integer, 32767.0, "2:32767", 0),
      CASE(integer, 32767.5, nullptr, err::Overflow),
      CASE(integer, -32768.0, "2:-32768", 0),
      CASE(integer, -32768.51, nullptr, err::Overflow),
      CASE(integer, 0.5, "2:0", 0),
      CASE(integer, 1.5, "2:2", 0),
      CASE(byte, 255.0, "17:255", 0),
      CASE(byte, 255.5, nullptr, err::Overflow),
      CASE(byte, -0.5, "17:0", 0),
      CASE(byte, -1.0, nullptr, err::Overflow),
      CASE(byte, int16_t{256}, nullptr, err::Overflow),
      // Whole kinds go to whole kinds by their bounds alone.
      CASE(integer, int32_t{40000}, nullptr, err::Overflow),
      CASE(integer, int32_t{-32768}, "2:-32768", 0),
      CASE(integer, uint8_t{255}, "2:255", 0),
      CASE(lng, int16_t{-5}, "3:-5", 0),
      CASE(byte, int32_t{-1}, nullptr, err::Overflow),
      CASE(byte, true, nullptr, err::Overflow),
      CASE(byte, false, "17:0", 0),
      CASE(single, 3.5e38, nullptr, err::Overflow),
      CASE(single, 1.5, "4:1,5", 0),
      CASE(dbl, "1E400", nullptr, err::Overflow),
      CASE(cur, 922337203685477.0, "6:922337203685477", 0),
      CASE(cur, 1e15, nullptr, err::Overflow),
      CASE(cur, 1.00005, "6:1", 0),  // 10000,5 scaled: half to even
      CASE(cur, 1.00015, "6:1,0002", 0),
      CASE(cur, "-922337203685477,5808", "6:-922337203685477,5808", 0),
      CASE(cur, "922337203685477,5808", nullptr, err::Overflow),
      CASE(cur, "0,00005", "6:0", 0),
      CASE(cur, "0,00015", "6:0,0002", 0),
      CASE(date, 2958466.0, nullptr, err::Overflow),
      CASE(date, -657435.0, nullptr, err::Overflow),
      // Null and Empty.
      CASE(lng, kNull, nullptr, err::InvalidUseOfNull),
      CASE(dbl, kNull, nullptr, err::InvalidUseOfNull),
      CASE(cur, kNull, nullptr, err::InvalidUseOfNull),
      CASE(date, kNull, nullptr, err::InvalidUseOfNull),
      CASE(text, kNull, nullptr, err::InvalidUseOfNull),
      CASE(boolean, kNull, nullptr, err::InvalidUseOfNull),
      CASE(lng, kEmpty, "3:0", 0),
      CASE(text, kEmpty, "8:", 0),
      CASE(boolean, kEmpty, "11:Falsch", 0),
      CASE(date, kEmpty, "7:00:00:00", 0),
      CASE(cur, kEmpty, "6:0", 0),
      // Texts that are numbers under the German setting, and texts that are not.
      CASE(dbl, "1.234,5", "5:1234,5", 0),
      CASE(dbl, "  -12,25  ", "5:-12,25", 0),
      CASE(dbl, "+3", "5:3", 0),
      CASE(dbl, "12-", "5:-12", 0),
      CASE(dbl, "(7)", "5:-7", 0),
      CASE(dbl, "1,5E3", "5:1500", 0),
      CASE(dbl, "2,5e-2", "5:0,025", 0),
      CASE(dbl, "12 €", "5:12", 0),
      CASE(dbl, "€ 12", "5:12", 0),
      CASE(dbl, "1.5", "5:15", 0),  // the point groups thousands under this setting
      CASE(dbl, "&H10", "5:16", 0),
      CASE(lng, "&HFFFF", "3:-1", 0),
      CASE(lng, "2,5", "3:2", 0),
      CASE(lng, "Wahr", "3:-1", 0),
      CASE(dbl, "abc", nullptr, err::TypeMismatch),
      CASE(dbl, "", nullptr, err::TypeMismatch),
      CASE(dbl, "   ", nullptr, err::TypeMismatch),
      CASE(dbl, "1,2,3", nullptr, err::TypeMismatch),
      CASE(dbl, "12a", nullptr, err::TypeMismatch),
      CASE(dbl, "1E", nullptr, err::TypeMismatch),
      CASE(dbl, "--1", nullptr, err::TypeMismatch),
      CASE(dbl, "1.2.3", "5:123", 0),  // group separators may stand between any digits
      CASE(dbl, "01.07.2021 13:45", nullptr, err::TypeMismatch),
      CASE(cur, "1.234,56789", "6:1234,5679", 0),
      CASE(cur, "abc", nullptr, err::TypeMismatch),
      CASE(single, "0,1", "4:0,1", 0),
      // Boolean.
      CASE(boolean, "Wahr", "11:Wahr", 0),
      CASE(boolean, "falsch", "11:Falsch", 0),
      CASE(boolean, "True", "11:Wahr", 0),
      CASE(boolean, "False", "11:Falsch", 0),
      CASE(boolean, "0", "11:Falsch", 0),
      CASE(boolean, "-1", "11:Wahr", 0),
      CASE(boolean, "0,5", "11:Wahr", 0),
      CASE(boolean, 2.0, "11:Wahr", 0),
      CASE(boolean, "ja", nullptr, err::TypeMismatch),
      CASE(lng, true, "3:-1", 0),
      // Dates from text.
      CASE(date, "01.07.2021", "7:01.07.2021", 0),
      CASE(date, "1.7.2021", "7:01.07.2021", 0),
      CASE(date, "01.07.21", "7:01.07.2021", 0),
      CASE(date, "01.07.29", "7:01.07.2029", 0),
      CASE(date, "01.07.30", "7:01.07.1930", 0),
      CASE(date, "01.07.2021 13:45:00", "7:01.07.2021 13:45:00", 0),
      CASE(date, "01.07.2021 13:45", "7:01.07.2021 13:45:00", 0),
      CASE(date, "2021-07-01", "7:01.07.2021", 0),
      CASE(date, "2021-07-01 13:45:00", "7:01.07.2021 13:45:00", 0),
      CASE(date, "2021-07-01T13:45:00", "7:01.07.2021 13:45:00", 0),
      CASE(date, "2021-07-01 13:45:00.000", "7:01.07.2021 13:45:00", 0),
      CASE(date, "13:45:00", "7:13:45:00", 0),
      CASE(date, "1:45 PM", "7:13:45:00", 0),
      CASE(date, "29.02.2020", "7:29.02.2020", 0),
      CASE(date, "29.02.2021", nullptr, err::TypeMismatch),
      CASE(date, "32.01.2021", nullptr, err::TypeMismatch),
      CASE(date, "01.13.2021", nullptr, err::TypeMismatch),
      CASE(date, "01.07.2021 24:00", nullptr, err::TypeMismatch),
      CASE(date, "abc", nullptr, err::TypeMismatch),
      CASE(date, "", nullptr, err::TypeMismatch),
      CASE(date, 44378.0, "7:01.07.2021", 0),
      // Texts of values.
      CASE(text, 1.5, "8:1,5", 0),
      CASE(text, -0.25, "8:-0,25", 0),
      CASE(text, 1e20, "8:1E+20", 0),
      CASE(text, 1e-5, "8:1E-05", 0),
      CASE(text, 0.0001, "8:0,0001", 0),
      CASE(text, 123456789012345.0, "8:123456789012345", 0),
      CASE(text, 1234567890123456.0, "8:1,23456789012346E+15", 0),
      CASE(text, 0.1 + 0.2, "8:0,3", 0),
      CASE(text, 1.0f / 3.0f, "8:0,3333333", 0),
      CASE(text, Currency{12345000}, "8:1234,5", 0),
      CASE(text, Currency{-1}, "8:-0,0001", 0),
      CASE(text, true, "8:Wahr", 0),
      CASE(text, false, "8:Falsch", 0),
      CASE(text, int16_t{-5}, "8:-5", 0),
      CASE(text, uint8_t{200}, "8:200", 0),
      CASE(text, DateValue{44378.0}, "8:01.07.2021", 0),
      CASE(text, DateValue{44378.0 + 13.75 / 24}, "8:01.07.2021 13:45:00", 0),
      CASE(text, DateValue{13.75 / 24}, "8:13:45:00", 0),
      CASE(text, DateValue{0}, "8:00:00:00", 0),
      CASE(text, DateValue{-1.25}, "8:29.12.1899 06:00:00", 0),
  };
  for (const Case& c : cases) {
    Outcome o = run(c.conversion);
    if (c.expect) {
      EXPECT_EQ(o.error, 0) << c.label;
      EXPECT_EQ(o.text, c.expect) << c.label;
    } else {
      EXPECT_EQ(o.error, c.error) << c.label << " gave " << o.text;
    }
  }
}

TEST_F(ConvertTest, OtherSettingReadsAndWritesItsOwnSeparators) {
  setRegional(RegionalSettings::english());
  EXPECT_EQ(toDouble(Variant("1,234.5")), 1234.5);
  EXPECT_EQ(toString(Variant(1.5)), "1.5");
  EXPECT_EQ(toString(Variant(true)), "True");
  EXPECT_EQ(toDate(Variant("07/01/2021")), dateSerial(2021, 7, 1));
  EXPECT_EQ(format(Variant(1234.5), "Standard"), "1,234.50");
}

TEST_F(ConvertTest, SettingsHandedOutStayValidWhenReplaced) {
  const RegionalSettings& german = regional();
  setRegional(RegionalSettings::english());
  const RegionalSettings& english = regional();
  EXPECT_EQ(english.decimalSeparator, ".");
  EXPECT_EQ(german.decimalSeparator, ",");  // still the settings it was when handed out
  EXPECT_EQ(toString(Variant(1.5)), "1.5");
  // Going back takes the settings installed before.
  setRegional(RegionalSettings::german());
  EXPECT_EQ(&regional(), &german);
  EXPECT_EQ(toString(Variant(1.5)), "1,5");
}

struct ValCase {
  const char* text;
  double value;
};

TEST(ValTest, LeadingNumberWithPointAndBlanksIgnored) {
  const ValCase cases[] = {
      {"12", 12},
      {"  12  ", 12},
      {"1 2 3", 123},
      {"1.5", 1.5},
      {"1,5", 1},
      {"-3.25abc", -3.25},
      {"abc", 0},
      {"", 0},
      {".5", 0.5},
      {"1e3", 1000},
      {"1D2", 100},
      {"1e", 1},
      {"&HFF", 255},
      {"&HFFFF", -1},
      {"&O17", 15},
      {"&H", 0},
      {"1.234,5", 1.234},
      {"+7", 7},
      {"--7", 0},
      {"01.07.2021", 1.07},
      // Around the limits of the short reader (15 significant digits, 22 decimals): the same
      // correctly rounded values as beyond them.
      {"0.1", 0.1},
      {"-0", 0},
      {"-0.0", 0},
      {"5.", 5},
      {"-.25", -0.25},
      {"000123.4500", 123.45},
      {"123456789012345", 123456789012345.0},
      {"9007199254740993", 9007199254740992.0},
      {"0.30000000000000004", 0.30000000000000004},
      {"1.0000000000000000000000001", 1},
      {"0.0000000000000000000000001", 1e-25},
      {"1 2.5 e1", 125},
      {"2.5D-1", 0.25},
      {"1e400", HUGE_VAL},
      {"-1e400", -HUGE_VAL},
  };
  for (const ValCase& c : cases) EXPECT_EQ(val(c.text), c.value) << c.text;
  EXPECT_EQ(val(Variant()), 0);
  EXPECT_EQ(val(std::string("42 Stück")), 42);
  EXPECT_THROW(val(Variant::null()), Error);
}

TEST_F(ConvertTest, ValOfAValueReadsItsRegionalText) {
  EXPECT_EQ(val(Variant(2.5)), 2);  // "2,5": the comma ends the number
  EXPECT_EQ(val(Variant(int32_t{-7})), -7);
  EXPECT_EQ(val(Variant::currency(19000)), 1);
  EXPECT_EQ(val(Variant(true)), 0);                             // "Wahr"
  EXPECT_EQ(val(Variant::date(dateSerial(2021, 7, 1))), 1.07);  // "01.07.2021"
  EXPECT_EQ(errorNumberOf([] { val(Variant::null()); }), err::InvalidUseOfNull);
  setRegional(RegionalSettings::english());
  EXPECT_EQ(val(Variant(2.5)), 2.5);
}

TEST(ValTest, NegativeZeroIsZero) {
  EXPECT_FALSE(std::signbit(val("-0")));
  EXPECT_FALSE(std::signbit(val("-0.000")));
}

TEST(StrTest, PointAndLeadingBlankForNonNegativeNumbers) {
  EXPECT_EQ(str(Variant(1.5)), " 1.5");
  EXPECT_EQ(str(Variant(-1.5)), "-1.5");
  EXPECT_EQ(str(Variant(int32_t{0})), " 0");
  EXPECT_EQ(str(Variant(1e20)), " 1E+20");
  EXPECT_EQ(str(Variant::currency(12345)), " 1.2345");
  EXPECT_EQ(str(Variant(uint8_t{7})), " 7");
  EXPECT_EQ(str(Variant(true)), "True");
  EXPECT_EQ(str(Variant("2,5")), " 2.5");
  EXPECT_THROW(str(Variant("abc")), Error);
}

TEST(RoundTest, HalfToEven) {
  EXPECT_EQ(roundHalfEven(2.5), 2);
  EXPECT_EQ(roundHalfEven(3.5), 4);
  EXPECT_EQ(roundHalfEven(-0.5), 0);
  EXPECT_EQ(roundHalfEven(-1.5), -2);
  EXPECT_EQ(roundHalfEven(2.4999), 2);
}

TEST(CaseTest, GermanLettersFold) {
  EXPECT_TRUE(equalsNoCase("ÄÖÜ straße", "äöü STRAßE"));
  EXPECT_FALSE(equalsNoCase("Ä", "A"));
  EXPECT_EQ(lowerCase("GRÜN Öl"), "grün öl");
  EXPECT_EQ(upperCase("grün öl ß"), "GRÜN ÖL ß");
}

TEST(CaseTest, FindWithoutRegardToCase) {
  EXPECT_EQ(findNoCase("<a>ZUSTÄNDIG</a>", "zuständig"), 3u);
  EXPECT_EQ(findNoCase("zuständig, Zuständig", "ZUSTÄNDIG", 1), 12u);
  EXPECT_EQ(findNoCase("zustandig", "zuständig"), std::string::npos) << "ä is not a";
  EXPECT_EQ(findNoCase("Ü", "ü"), 0u);
  EXPECT_EQ(findNoCase("abc", ""), 0u);
}

TEST(CaseTest, ReplaceWithoutRegardToCaseKeepsTheRestAsItIs) {
  struct Case {
    const char* text;
    const char* what;
    const char* with;
    const char* expected;
  } cases[] = {
      {"<A>Grün</A><a>GRÜN</a>", "<a>grün</a>", "<a>rot</a>", "<a>rot</a><a>rot</a>"},
      {"x Öl y öL z", "öl", "Ä", "x Ä y Ä z"},
      {"aaa", "aa", "b", "ba"},  // left to right, no overlap
      {"abc", "ä", "x", "abc"},
      {"abc", "", "x", "abc"},
      {"Maße", "MASSE", "x", "Maße"},  // ß has no capital to fold to
      {"", "a", "b", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(replaceNoCase(c.text, c.what, c.with), c.expected) << c.text;
}

}  // namespace
}  // namespace com
