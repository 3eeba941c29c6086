#pragma once
// Dates as the layer stores them: "YYYY-MM-DD HH:MM:SS" text, read from day-first or ISO text.
#include <cstdint>
#include <string>
#include <string_view>

namespace tsql::detail {

// The order of day, month and year in ambiguous date texts (SET DATEFORMAT).
enum class DateOrder { DMY, MDY, YMD, YDM, MYD, DYM };
bool parseDateOrder(std::string_view text, DateOrder& order);

struct DateTime {
  int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0, millis = 0;
};

// outOfRange: set when the text has the form of a date whose day or month does not exist.
// A text with a four-digit year first ("2021-07-01") is read as SQL Server reads it for DATETIME:
// year-day-month when the DATEFORMAT puts the day before the month (dmy, ydm, dym), else
// year-month-day; `iso` (DATE, DATETIME2) reads it year-month-day always, and so are read the
// ISO form with T ("2021-07-01T10:00:00") and the layer's own stored form
// ("2021-07-01 00:00:00").
bool parseDateTime(std::string_view text, DateTime& out, DateOrder order = DateOrder::DMY,
                   bool* outOfRange = nullptr, bool iso = false);
// The error SQL Server raises for a text that is no date: 242 out of range, else 241.
int dateConversionError(std::string_view text, DateOrder order, bool iso = false);
const char* dateConversionMessage(int number);
bool tryNormaliseDate(std::string_view text, std::string& out, DateOrder order = DateOrder::DMY,
                      bool iso = false);
std::string formatDate(const DateTime& d);  // "YYYY-MM-DD HH:MM:SS"

// Days since 1970-01-01 of a civil date and back.
int64_t daysFromCivil(int y, int m, int d);
void civilFromDays(int64_t z, int& y, int& m, int& d);
int64_t toSeconds(const DateTime& d);  // seconds since 1970-01-01 00:00:00
DateTime fromSeconds(int64_t s);
bool validDate(int y, int m, int d);
int daysInMonth(int y, int m);
// SQL Server's numeric date: days since 1900-01-01 with the time as a fraction.
DateTime fromSqlServerNumber(double days);

}  // namespace tsql::detail
