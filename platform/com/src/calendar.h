#pragma once
// Calendar arithmetic shared by the date conversions and Format.
#include <cstdint>

namespace com::detail {

int64_t daysFromCivil(int64_t y, int64_t m, int64_t d);  // days since 1.1.1970
void civilFromDays(int64_t z, int& year, int& month, int& day);
int daysInMonth(int year, int month);
// Two-digit years as the platform reads them: 0..29 are 2000..2029, 30..99 are 1930..1999.
int expandTwoDigitYear(int year);
// A date value from its day (whole, possibly negative) and its time of day (0 <= time < 1).
double combineDateTime(double date, double time);

// The first and last day a date value may have: 1.1.100 and 31.12.9999 (times on them allowed).
inline constexpr double kMinDate = -657434;
inline constexpr double kMaxDate = 2958465;

}  // namespace com::detail
