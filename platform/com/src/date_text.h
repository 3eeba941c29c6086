#pragma once
// Dates in text: read under the regional settings (and in the ISO form the database layer
// stores), written as CStr writes them.
#include <optional>
#include <string>
#include <string_view>

#include "com/regional.h"

namespace com::detail {

// A date, a time or both: "01.07.2021", "1.7.21", "01.07.2021 13:45:00", "13:45",
// "2021-07-01", "2021-07-01 13:45:00". nullopt when the text is no valid date.
std::optional<double> parseDate(std::string_view text, const RegionalSettings& rs);

// "01.07.2021", "01.07.2021 13:45:00", a time alone as "13:45:00" (the zero date "00:00:00").
std::string dateText(double days, const RegionalSettings& rs);
std::string shortDateText(int year, int month, int day, const RegionalSettings& rs);
std::string longTimeText(int hour, int minute, int second, const RegionalSettings& rs);

}  // namespace com::detail
