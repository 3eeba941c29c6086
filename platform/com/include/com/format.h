#pragma once
// Format: a value as text by a named or pattern format, as the platform's Format function.
#include <string>
#include <string_view>

#include "com/variant.h"

namespace com {

// First day of the week and first week of the year, as Format takes them; System takes them
// from the regional settings. Other values raise 5 (invalid procedure call or argument).
enum class FirstDayOfWeek {
  System = 0,
  Sunday = 1,
  Monday,
  Tuesday,
  Wednesday,
  Thursday,
  Friday,
  Saturday
};
enum class FirstWeekOfYear { System = 0, Jan1 = 1, FirstFourDays = 2, FirstFullWeek = 3 };

// Named formats: "Standard" (thousands separators, two decimals), "Fixed", "Percent",
// "General Number", "Short Date", "Long Date", "Short Time", "Long Time"; date patterns such as
// "dd.mm.yyyy", "yyyymmdd", "yyyy-mm-dd hh:nn:ss"; number patterns such as "0.00", "#,##0.00".
// Names compare without regard to case.
std::string format(const Variant& value, std::string_view fmt = {},
                   FirstDayOfWeek firstDay = FirstDayOfWeek::Sunday,
                   FirstWeekOfYear firstWeek = FirstWeekOfYear::Jan1);

}  // namespace com
