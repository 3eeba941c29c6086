#pragma once
// The two halves of Format: number patterns and date patterns.
#include <string>
#include <string_view>

#include "com/format.h"
#include "com/regional.h"
#include "number_text.h"

namespace com::detail {

// The value of a number to format, as exact decimal digits (a Double with its 15 significant
// digits, Currency with its four decimals).
DecimalNumber decimalOf(const Variant& v);

// Formats a number by a number pattern ("0.00", "#,##0.00", "0%", "0.00E+00", sections
// separated by ";" for positive, negative, zero and Null values).
std::string formatNumber(const DecimalNumber& n, std::string_view pattern,
                         const RegionalSettings& rs);
// The Null section of a number pattern, if any.
std::string formatNullSection(std::string_view pattern);

// True when the pattern holds date or time placeholders (d, m, y, h, n, s, w, q, c, t, AM/PM).
bool isDatePattern(std::string_view pattern);
std::string formatDate(double days, std::string_view pattern, FirstDayOfWeek firstDay,
                       FirstWeekOfYear firstWeek, const RegionalSettings& rs);

// Week of the year of a date value (the "ww" placeholder).
int weekOfYear(double days, FirstDayOfWeek firstDay, FirstWeekOfYear firstWeek);

}  // namespace com::detail
