// Date functions over the stored text form: GETDATE, DATEADD, DATEDIFF, DATEPART, YEAR...,
// CONVERT's date styles.
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <ctime>

#include "functions/builtins.h"
#include "support/ascii_case.h"

namespace tsql::detail {

namespace {

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

FunctionHost* hostOf(sqlite3_context* ctx) {
  return static_cast<FunctionHost*>(sqlite3_user_data(ctx));
}

void resultText(sqlite3_context* ctx, const std::string& s) {
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

DateOrder orderOfStyle(int style, DateOrder fallback) {
  switch (style) {
    case 1:
    case 101:
    case 10:
    case 110:
      return DateOrder::MDY;
    case 3:
    case 103:
    case 4:
    case 104:
    case 5:
    case 105:
    case 6:
    case 106:
      return DateOrder::DMY;
    case 11:
    case 111:
    case 12:
    case 112:
    case 20:
    case 120:
    case 21:
    case 121:
    case 23:
    case 126:
      return DateOrder::YMD;
    default:
      return fallback;
  }
}

// Reads a date argument; false (with the error set) when it is no date. Null is left to the caller.
bool dateArg(sqlite3_context* ctx, sqlite3_value* v, DateTime& d, int style = -1,
             bool iso = false) {
  int t = sqlite3_value_type(v);
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
    d = fromSqlServerNumber(sqlite3_value_double(v));
    return true;
  }
  std::string s = textOf(v);
  FunctionHost* host = hostOf(ctx);
  DateOrder order = orderOfStyle(style, host ? host->dateOrder() : DateOrder::DMY);
  if (parseDateTime(s, d, order, nullptr, iso)) return true;
  int number = dateConversionError(s, order, iso);
  resultError(ctx, number, dateConversionMessage(number));
  return false;
}

void getdate(sqlite3_context* ctx, int, sqlite3_value**) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  DateTime d{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
  resultText(ctx, formatDate(d));
}

void todate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  int style =
      argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? sqlite3_value_int(argv[1]) : -1;
  if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_bytes(argv[0]) == 0) {
    resultText(ctx, "1900-01-01 00:00:00");  // the empty text is SQL Server's day 0
    return;
  }
  // a third argument 1: the target is DATE or DATETIME2, which read "yyyy-mm-dd" as ISO
  bool iso = argc > 2 && sqlite3_value_int(argv[2]) != 0;
  DateTime d;
  if (dateArg(ctx, argv[0], d, style, iso)) resultText(ctx, formatDate(d));
}

void dateonly(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  DateTime d;
  if (!dateArg(ctx, argv[0], d)) return;
  d.hour = d.minute = d.second = 0;
  resultText(ctx, formatDate(d));
}

void timeonly(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  DateTime d;
  if (!dateArg(ctx, argv[0], d)) return;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour, d.minute, d.second);
  resultText(ctx, buf);
}

const char* kMonthsShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December"};
const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                           "Thursday", "Friday", "Saturday"};

std::string styled(const DateTime& d, int style) {
  char buf[64];
  int h12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
  const char* ampm = d.hour < 12 ? "AM" : "PM";
  switch (style) {
    case 1:
      std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d.month, d.day, d.year % 100);
      break;
    case 101:
      std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year);
      break;
    case 3:
      std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d.day, d.month, d.year % 100);
      break;
    case 103:
      std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
      break;
    case 4:
      std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", d.day, d.month, d.year % 100);
      break;
    case 104:
      std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day, d.month, d.year);
      break;
    case 5:
      std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", d.day, d.month, d.year % 100);
      break;
    case 105:
      std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.day, d.month, d.year);
      break;
    case 106:
      std::snprintf(buf, sizeof buf, "%02d %s %04d", d.day, kMonthsShort[d.month - 1], d.year);
      break;
    case 8:
    case 108:
      std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour, d.minute, d.second);
      break;
    case 12:
      std::snprintf(buf, sizeof buf, "%02d%02d%02d", d.year % 100, d.month, d.day);
      break;
    case 112:
      std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
      break;
    case 23:
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
      break;
    case 20:
    case 120:
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day,
                    d.hour, d.minute, d.second);
      break;
    case 21:
    case 121:
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year, d.month, d.day,
                    d.hour, d.minute, d.second, d.millis);
      break;
    case 126:
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day,
                    d.hour, d.minute, d.second);
      break;
    default:  // 0 and 100: "Jul  1 2021 12:00AM"
      std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d%s", kMonthsShort[d.month - 1], d.day,
                    d.year, h12, d.minute, ampm);
      break;
  }
  return buf;
}

void datestr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  int style =
      argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? sqlite3_value_int(argv[1]) : 0;
  int len = argc > 2 ? sqlite3_value_int(argv[2]) : 30;
  DateTime d;
  if (!dateArg(ctx, argv[0], d)) return;
  std::string s = styled(d, style);
  if (len > 0 && static_cast<int>(s.size()) > len) s.resize(static_cast<size_t>(len));
  resultText(ctx, s);
}

enum class Part {
  Year,
  Quarter,
  Month,
  DayOfYear,
  Day,
  Week,
  Weekday,
  Hour,
  Minute,
  Second,
  Millisecond,
  Invalid
};

Part partOf(const std::string& p) {
  std::string l = toLowerAscii(p);
  if (l == "year" || l == "yy" || l == "yyyy") return Part::Year;
  if (l == "quarter" || l == "qq" || l == "q") return Part::Quarter;
  if (l == "month" || l == "mm" || l == "m") return Part::Month;
  if (l == "dayofyear" || l == "dy" || l == "y") return Part::DayOfYear;
  if (l == "day" || l == "dd" || l == "d") return Part::Day;
  if (l == "week" || l == "wk" || l == "ww") return Part::Week;
  if (l == "weekday" || l == "dw" || l == "w") return Part::Weekday;
  if (l == "hour" || l == "hh") return Part::Hour;
  if (l == "minute" || l == "mi" || l == "n") return Part::Minute;
  if (l == "second" || l == "ss" || l == "s") return Part::Second;
  if (l == "millisecond" || l == "ms") return Part::Millisecond;
  return Part::Invalid;
}

bool partArg(sqlite3_context* ctx, sqlite3_value* v, Part& p) {
  std::string name = textOf(v);
  p = partOf(name);
  if (p != Part::Invalid) return true;
  resultError(ctx, 155, "'" + name + "' is not a recognized datepart option.");
  return false;
}

int64_t dayNumber(const DateTime& d) { return daysFromCivil(d.year, d.month, d.day); }
int weekday(const DateTime& d) {
  return static_cast<int>(((dayNumber(d) % 7) + 11) % 7);
}  // 0 = Sunday

DateTime addMonths(DateTime d, int64_t months) {
  int64_t total = d.year * 12LL + (d.month - 1) + months;
  d.year = static_cast<int>(total / 12);
  d.month = static_cast<int>(total % 12) + 1;
  d.day = std::min(d.day, daysInMonth(d.year, d.month));
  return d;
}

void dateadd(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
    return;
  Part p;
  DateTime d;
  if (!partArg(ctx, argv[0], p) || !dateArg(ctx, argv[2], d)) return;
  int64_t n = static_cast<int64_t>(std::trunc(sqlite3_value_double(argv[1])));
  switch (p) {
    case Part::Year:
      d = addMonths(d, n * 12);
      break;
    case Part::Quarter:
      d = addMonths(d, n * 3);
      break;
    case Part::Month:
      d = addMonths(d, n);
      break;
    case Part::Day:
    case Part::DayOfYear:
    case Part::Weekday:
      d = fromSeconds(toSeconds(d) + n * 86400);
      break;
    case Part::Week:
      d = fromSeconds(toSeconds(d) + n * 7 * 86400);
      break;
    case Part::Hour:
      d = fromSeconds(toSeconds(d) + n * 3600);
      break;
    case Part::Minute:
      d = fromSeconds(toSeconds(d) + n * 60);
      break;
    case Part::Second:
      d = fromSeconds(toSeconds(d) + n);
      break;
    case Part::Millisecond:
      d = fromSeconds(toSeconds(d) + n / 1000);
      break;
    case Part::Invalid:
      return;
  }
  if (!validDate(d.year, d.month, d.day)) {
    resultError(ctx, 517, "Adding a value to a 'datetime' column caused an overflow.");
    return;
  }
  resultText(ctx, formatDate(d));
}

int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

void datediff(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
    return;
  Part p;
  DateTime a, b;
  if (!partArg(ctx, argv[0], p) || !dateArg(ctx, argv[1], a) || !dateArg(ctx, argv[2], b)) return;
  int64_t r = 0;
  switch (p) {
    case Part::Year:
      r = b.year - a.year;
      break;
    case Part::Quarter:
      r = (b.year - a.year) * 4 + ((b.month - 1) / 3 - (a.month - 1) / 3);
      break;
    case Part::Month:
      r = (b.year - a.year) * 12LL + (b.month - a.month);
      break;
    case Part::Day:
    case Part::DayOfYear:
    case Part::Weekday:
      r = dayNumber(b) - dayNumber(a);
      break;
    case Part::Week:
      r = floorDiv(dayNumber(b) + 4, 7) - floorDiv(dayNumber(a) + 4, 7);
      break;  // weeks start on Sunday
    case Part::Hour:
      r = floorDiv(toSeconds(b), 3600) - floorDiv(toSeconds(a), 3600);
      break;
    case Part::Minute:
      r = floorDiv(toSeconds(b), 60) - floorDiv(toSeconds(a), 60);
      break;
    case Part::Second:
      r = toSeconds(b) - toSeconds(a);
      break;
    case Part::Millisecond:
      r = (toSeconds(b) - toSeconds(a)) * 1000 + (b.millis - a.millis);
      break;
    case Part::Invalid:
      return;
  }
  sqlite3_result_int64(ctx, r);
}

int64_t partValue(const DateTime& d, Part p) {
  switch (p) {
    case Part::Year:
      return d.year;
    case Part::Quarter:
      return (d.month - 1) / 3 + 1;
    case Part::Month:
      return d.month;
    case Part::DayOfYear:
      return dayNumber(d) - daysFromCivil(d.year, 1, 1) + 1;
    case Part::Day:
      return d.day;
    case Part::Week: {
      DateTime jan1{d.year, 1, 1};
      return (dayNumber(d) - dayNumber(jan1) + weekday(jan1)) / 7 + 1;
    }
    case Part::Weekday:
      return weekday(d) + 1;
    case Part::Hour:
      return d.hour;
    case Part::Minute:
      return d.minute;
    case Part::Second:
      return d.second;
    case Part::Millisecond:
      return d.millis;
    case Part::Invalid:
      return 0;
  }
  return 0;
}

void datepart(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return;
  Part p;
  DateTime d;
  if (!partArg(ctx, argv[0], p) || !dateArg(ctx, argv[1], d)) return;
  sqlite3_result_int64(ctx, partValue(d, p));
}

void datename(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return;
  Part p;
  DateTime d;
  if (!partArg(ctx, argv[0], p) || !dateArg(ctx, argv[1], d)) return;
  if (p == Part::Month)
    resultText(ctx, kMonths[d.month - 1]);
  else if (p == Part::Weekday)
    resultText(ctx, kWeekdays[weekday(d)]);
  else
    resultText(ctx, std::to_string(partValue(d, p)));
}

void singlePart(sqlite3_context* ctx, sqlite3_value* v, Part p) {
  if (sqlite3_value_type(v) == SQLITE_NULL) return;
  DateTime d;
  if (dateArg(ctx, v, d)) sqlite3_result_int64(ctx, partValue(d, p));
}

void year(sqlite3_context* ctx, int, sqlite3_value** argv) { singlePart(ctx, argv[0], Part::Year); }
void month(sqlite3_context* ctx, int, sqlite3_value** argv) {
  singlePart(ctx, argv[0], Part::Month);
}
void day(sqlite3_context* ctx, int, sqlite3_value** argv) { singlePart(ctx, argv[0], Part::Day); }

void eomonth(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  DateTime d;
  if (!dateArg(ctx, argv[0], d)) return;
  if (argc > 1) d = addMonths(d, sqlite3_value_int64(argv[1]));
  d.day = daysInMonth(d.year, d.month);
  d.hour = d.minute = d.second = 0;
  resultText(ctx, formatDate(d));
}

void datefromparts(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return;
  DateTime d{sqlite3_value_int(argv[0]), sqlite3_value_int(argv[1]), sqlite3_value_int(argv[2])};
  if (!validDate(d.year, d.month, d.day)) {
    resultError(
        ctx, 289,
        "Cannot construct data type date, some of the arguments have values which are not valid.");
    return;
  }
  resultText(ctx, formatDate(d));
}

void isdate(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
    sqlite3_result_int(ctx, 0);
    return;
  }
  DateTime d;
  FunctionHost* host = hostOf(ctx);
  sqlite3_result_int(
      ctx, parseDateTime(textOf(argv[0]), d, host ? host->dateOrder() : DateOrder::DMY) ? 1 : 0);
}

}  // namespace

void registerDateFunctions(sqlite3* db, FunctionHost* host) {
  static const FunctionDef defs[] = {
      {"tsql_getdate", 0, getdate, false},
      {"tsql_todate", -1, todate, true},
      {"tsql_date", 1, todate, true},
      {"tsql_dateonly", 1, dateonly, true},
      {"tsql_timeonly", 1, timeonly, true},
      {"tsql_datestr", -1, datestr, true},
      {"tsql_dateadd", 3, dateadd, true},
      {"tsql_datediff", 3, datediff, true},
      {"tsql_datepart", 2, datepart, true},
      {"tsql_datename", 2, datename, true},
      {"tsql_year", 1, year, true},
      {"tsql_month", 1, month, true},
      {"tsql_day", 1, day, true},
      {"tsql_eomonth", -1, eomonth, true},
      {"tsql_datefromparts", 3, datefromparts, true},
      {"tsql_isdate", 1, isdate, true},
  };
  registerFunctions(db, defs, host);
}

}  // namespace tsql::detail
