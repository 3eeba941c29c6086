// Format under the German setting: named formats, number patterns and date patterns.
#include "com/format.h"

#include <gtest/gtest.h>

#include "caught.h"
#include "com/convert.h"
#include "com/error.h"
#include "com/regional.h"

namespace com {
namespace {

using testing::errorNumberOf;

struct FormatCase {
  Variant value;
  const char* pattern;
  const char* expect;
};

class FormatTest : public ::testing::Test {
 protected:
  void SetUp() override { setRegional(RegionalSettings::german()); }
};

TEST_F(FormatTest, NamedAndNumberPatterns) {
  const FormatCase cases[] = {
      {Variant(1234.5), "Standard", "1.234,50"},
      {Variant(1234.5), "standard", "1.234,50"},
      {Variant(0.0), "standard", "0,00"},
      {Variant(int32_t{0}), "Standard", "0,00"},
      {Variant(-1234567.125), "Standard", "-1.234.567,13"},  // Format rounds half away from zero
      {Variant(0.125), "Standard", "0,13"},
      {Variant(1.005), "Standard", "1,01"},  // on the 15 significant digits, not the binary value
      {Variant(-0.001), "Standard", "0,00"},
      {Variant::currency(190000), "standard", "19,00"},
      {Variant("7,5"), "standard", "7,50"},
      {Variant("abc"), "standard", "abc"},
      {Variant(1234.5), "Fixed", "1234,50"},
      {Variant(0.125), "Percent", "12,50%"},
      {Variant(1234.5), "Currency", "1.234,50 €"},
      {Variant(1234.5), "Scientific", "1,23E+03"},
      {Variant(1234.5), "General Number", "1234,5"},
      {Variant(2.0), "Yes/No", "Ja"},
      {Variant(0.0), "True/False", "Falsch"},
      {Variant(1.0), "On/Off", "Ein"},
      {Variant(2.5), "0", "3"},
      {Variant(5.0), "000", "005"},
      {Variant(0.5), "#.##", ",5"},
      {Variant(1234567.0), "#,##0", "1.234.567"},
      {Variant(1234567.0), "#,##0,", "1.235"},
      {Variant(-5.0), "0;(0)", "(5)"},
      {Variant(0.0), "0;(0);\"null\"", "null"},
      {Variant(0.00012), "0.00E-00", "1,20E-04"},
      {Variant(42.0), "\"Nr. \"0", "Nr. 42"},
      {Variant(3.14159), "0.0##", "3,142"},
      {Variant(3.1), "0.0##", "3,1"},
      {Variant::null(), "0;0;0;\"leer\"", "leer"},
      {Variant::null(), "Standard", ""},
      {Variant(), "Standard", ""},
      {Variant(1.5), "", "1,5"},
      {Variant(true), "", "Wahr"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(format(c.value, c.pattern), c.expect) << c.pattern;
}

TEST_F(FormatTest, DatePatterns) {
  Variant d = Variant::date(dateSerial(2021, 7, 1) + timeSerial(13, 45, 9));
  const FormatCase cases[] = {
      {d, "dd.mm.yyyy", "01.07.2021"},
      {d, "d.m.yy", "1.7.21"},
      {d, "yyyymmdd", "20210701"},
      {d, "yyyy-mm-dd hh:nn:ss", "2021-07-01 13:45:09"},
      {d, "hh:mm", "13:45"},  // m after an hour is the minute
      {d, "mm:ss", "45:09"},  // and so is m before a second
      {d, "dd.mm.yyyy hh:mm:ss", "01.07.2021 13:45:09"},
      {d, "mm/yyyy", "07.2021"},
      {d, "h:n:s", "13:45:9"},
      {d, "hh:nn AM/PM", "01:45 PM"},
      {d, "dddd, d. mmmm yyyy", "Donnerstag, 1. Juli 2021"},
      {d, "ddd mmm", "Do Jul"},
      {d, "Long Date", "Donnerstag, 1. Juli 2021"},
      {d, "Short Date", "01.07.2021"},
      {d, "Long Time", "13:45:09"},
      {d, "Short Time", "13:45"},
      {d, "General Date", "01.07.2021 13:45:09"},
      {d, "q", "3"},
      {d, "y", "182"},
      {d, "w", "5"},                    // Thursday, weeks starting on Sunday
      {d, "dd/mm/yyyy", "01.07.2021"},  // "/" is the date separator of the setting
      {d, "\"Tag\" d", "Tag 1"},
      {Variant("01.07.2021"), "yyyy", "2021"},
      {Variant(44378.0), "dd.mm.yyyy", "01.07.2021"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(format(c.value, c.pattern), c.expect) << c.pattern;
}

struct WeekCase {
  int y, m, d;
  FirstDayOfWeek firstDay;
  FirstWeekOfYear firstWeek;
  const char* ww;
};

TEST_F(FormatTest, WeekNumbersFollowFirstDayAndFirstWeek) {
  using D = FirstDayOfWeek;
  using W = FirstWeekOfYear;
  const WeekCase cases[] = {
      {2021, 1, 1, D::Sunday, W::Jan1, "1"},
      {2021, 1, 3, D::Sunday, W::Jan1, "2"},  // 3.1.2021 is a Sunday
      {2021, 1, 3, D::Monday, W::Jan1, "1"},
      {2021, 1, 1, D::Monday, W::FirstFourDays, "53"},  // belongs to the last week of 2020
      {2021, 1, 4, D::Monday, W::FirstFourDays, "1"},
      {2021, 7, 1, D::Monday, W::FirstFourDays, "26"},
      {2024, 12, 30, D::Monday, W::FirstFourDays, "1"},  // already week 1 of 2025
      {2021, 12, 31, D::Sunday, W::Jan1, "53"},
      {2021, 1, 2, D::Sunday, W::FirstFullWeek, "52"},  // week 1 of 2020 began on 5.1.2020
      {2021, 1, 3, D::Sunday, W::FirstFullWeek, "1"},
  };
  for (const WeekCase& c : cases) {
    EXPECT_EQ(format(Variant::date(dateSerial(c.y, c.m, c.d)), "ww", c.firstDay, c.firstWeek), c.ww)
        << c.d << "." << c.m << "." << c.y;
  }
  EXPECT_EQ(format(Variant::date(dateSerial(2021, 7, 1)), "w", D::Monday), "4");
  EXPECT_EQ(format(Variant::date(dateSerial(2021, 7, 3)), "w", D::Saturday), "1");
}

TEST_F(FormatTest, SystemWeekArgumentsFollowTheRegionalSettings) {
  using D = FirstDayOfWeek;
  using W = FirstWeekOfYear;
  Variant jan1 = Variant::date(dateSerial(2021, 1, 1));  // a Friday
  Variant thursday = Variant::date(dateSerial(2021, 7, 1));
  // German: weeks begin on Monday, week 1 is the first with four days.
  EXPECT_EQ(format(jan1, "ww", D::System, W::System), "53");
  EXPECT_EQ(format(thursday, "w", D::System), "4");
  setRegional(RegionalSettings::english());
  EXPECT_EQ(format(jan1, "ww", D::System, W::System), "1");
  EXPECT_EQ(format(thursday, "w", D::System), "5");
  setRegional(RegionalSettings::german());
}

TEST_F(FormatTest, WeekArgumentsOutsideTheirRangeRaise5) {
  Variant d = Variant::date(dateSerial(2021, 7, 1));
  for (int day : {-1, 8})
    EXPECT_EQ(errorNumberOf([&] { format(d, "ww", static_cast<FirstDayOfWeek>(day)); }),
              err::InvalidCall);
  EXPECT_EQ(errorNumberOf(
                [&] { format(d, "ww", FirstDayOfWeek::Sunday, static_cast<FirstWeekOfYear>(4)); }),
            err::InvalidCall);
}

TEST(CalendarTest, SerialsAndParts) {
  EXPECT_EQ(dateSerial(1899, 12, 30), 0);
  EXPECT_EQ(dateSerial(1900, 1, 1), 2);
  EXPECT_EQ(dateSerial(2021, 7, 1), 44378);
  EXPECT_EQ(dateSerial(2021, 13, 1), dateSerial(2022, 1, 1));
  EXPECT_EQ(dateSerial(2021, 3, 0), dateSerial(2021, 2, 28));
  EXPECT_EQ(dateSerial(21, 7, 1), 44378);
  DateParts p = dateParts(44378 + timeSerial(23, 59, 59.6 > 0 ? 59 : 0) + 0.7 / 86400);
  EXPECT_EQ(p.day, 2);  // 23:59:59.7 rounds to the next midnight
  EXPECT_EQ(p.hour, 0);
  EXPECT_EQ(weekday(44378), 5);  // Thursday, Sunday first
  EXPECT_EQ(weekday(44378, 2), 4);
  EXPECT_EQ(weekday(0), 7);  // 30.12.1899 was a Saturday
  EXPECT_THROW(dateParts(3e6), Error);
  EXPECT_THROW(format(Variant(1e300), "dd.mm.yyyy"), Error);
}

}  // namespace
}  // namespace com
