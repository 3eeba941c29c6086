// Date values: days since 30.12.1899, the time as the fraction of the day. Before that day the
// whole part counts backwards while the fraction still counts forwards from midnight
// (-1.25 is 29.12.1899 06:00), as the platform stores dates.
#include "calendar.h"

#include <cmath>
#include <ctime>

#include "com/convert.h"
#include "com/error.h"

namespace com {

namespace detail {

// Days since 1.1.1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int daysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return days[month - 1];
}

int expandTwoDigitYear(int year) {
  if (year < 0 || year > 99) return year;
  return year < 30 ? 2000 + year : 1900 + year;
}

double combineDateTime(double date, double time) { return date < 0 ? date - time : date + time; }

}  // namespace detail

namespace {
constexpr int64_t kDaysTo1970 = 25569;  // 30.12.1899 .. 1.1.1970
}

double dateSerial(int year, int month, int day) {
  int64_t y = detail::expandTwoDigitYear(year);
  // Months and days beyond their range carry over, as DateSerial(2021, 13, 0) is 31.12.2021.
  int64_t m0 = static_cast<int64_t>(month) - 1;
  y += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
  int64_t m = ((m0 % 12) + 12) % 12 + 1;
  return static_cast<double>(detail::daysFromCivil(y, m, 1) + kDaysTo1970 + day - 1);
}

double timeSerial(int hour, int minute, int second) {
  return (static_cast<double>(hour) * 3600 + static_cast<double>(minute) * 60 + second) / 86400.0;
}

double today() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return dateSerial(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

DateParts dateParts(double days) {
  // Beyond the dates of the platform (1.1.100 to 31.12.9999) there is no calendar date.
  if (!(days > detail::kMinDate - 1 && days < detail::kMaxDate + 1)) raise(err::Overflow);
  double whole = std::trunc(days);
  double fraction = std::fabs(days - whole);
  auto seconds = static_cast<int64_t>(std::llround(fraction * 86400.0));
  if (seconds >= 86400) {  // rounds up to the next midnight
    seconds -= 86400;
    whole += 1;
  }
  DateParts p{};
  detail::civilFromDays(static_cast<int64_t>(whole) - kDaysTo1970, p.year, p.month, p.day);
  p.hour = static_cast<int>(seconds / 3600);
  p.minute = static_cast<int>(seconds / 60 % 60);
  p.second = static_cast<int>(seconds % 60);
  return p;
}

int weekday(double days, int firstDayOfWeek) {
  if (firstDayOfWeek < 1 || firstDayOfWeek > 7) firstDayOfWeek = 1;
  DateParts p = dateParts(days);
  int64_t serial = detail::daysFromCivil(p.year, p.month, p.day) + kDaysTo1970;
  int sundayBased = static_cast<int>(((serial + 6) % 7 + 7) % 7) + 1;  // 30.12.1899 was a Saturday
  return (sundayBased - firstDayOfWeek + 7) % 7 + 1;
}

}  // namespace com
