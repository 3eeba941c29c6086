#include "date_text.h"

#include <fmt/format.h>

#include <ctime>
#include <vector>

#include "calendar.h"
#include "com/convert.h"
#include "number_text.h"

namespace com::detail {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Splits "12.7.2021" into its numbers; false when anything but digits and separators occurs.
bool splitFields(std::string_view s, std::string_view extraSeparator,
                 std::vector<std::string_view>& out) {
  size_t i = 0;
  while (i < s.size()) {
    size_t start = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    if (i == start || i - start > 4) return false;
    out.push_back(s.substr(start, i - start));
    if (i == s.size()) break;
    if (s[i] == '.' || s[i] == '/' || s[i] == '-') {
      ++i;
    } else if (!extraSeparator.empty() && s.substr(i, extraSeparator.size()) == extraSeparator) {
      i += extraSeparator.size();
    } else {
      return false;
    }
    while (i < s.size() && s[i] == ' ') ++i;  // "1. 7. 2021"
  }
  return !out.empty();
}

int toInt(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

int currentYear() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_year + 1900;
}

std::optional<double> parseDay(std::string_view s, const RegionalSettings& rs) {
  std::vector<std::string_view> f;
  if (!splitFields(s, rs.dateSeparator, f) || f.size() < 2 || f.size() > 3) return std::nullopt;
  int year = 0, month = 0, day = 0;
  bool yearFirst = f[0].size() > 2 ||
                   (f.size() == 3 && rs.dateOrder == RegionalSettings::DateOrder::YearMonthDay);
  if (f.size() == 2) {
    // Day and month of the current year, as the platform reads "1.7".
    if (f[0].size() > 2 || f[1].size() > 2) return std::nullopt;
    year = currentYear();
    bool monthFirst = rs.dateOrder != RegionalSettings::DateOrder::DayMonthYear;
    month = toInt(f[monthFirst ? 0 : 1]);
    day = toInt(f[monthFirst ? 1 : 0]);
  } else if (yearFirst) {
    year = toInt(f[0]), month = toInt(f[1]), day = toInt(f[2]);
    if (f[0].size() <= 2) year = expandTwoDigitYear(year);
  } else {
    bool monthFirst = rs.dateOrder == RegionalSettings::DateOrder::MonthDayYear;
    month = toInt(f[monthFirst ? 0 : 1]);
    day = toInt(f[monthFirst ? 1 : 0]);
    year = toInt(f[2]);
    if (f[2].size() <= 2) year = expandTwoDigitYear(year);
    if (f[0].size() > 2 || f[1].size() > 2) return std::nullopt;
  }
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month))
    return std::nullopt;
  return dateSerial(year, month, day);
}

// "13:45", "13:45:00", "13:45:00.123", "1:45 PM".
std::optional<double> parseTime(std::string_view s, const RegionalSettings& rs) {
  s = trimBlanks(s);
  int addHours = 0;
  bool twelveHour = false;
  for (auto [suffix, add] : {std::pair{"PM", 12}, std::pair{"AM", 0}}) {
    std::string_view sv = suffix;
    if (s.size() >= sv.size() && equalsNoCase(s.substr(s.size() - sv.size()), sv)) {
      s = trimBlanks(s.substr(0, s.size() - sv.size()));
      addHours = add;
      twelveHour = true;
      break;
    }
  }
  int parts[3] = {0, 0, 0};
  double fraction = 0;
  int n = 0;
  size_t i = 0;
  while (n < 3) {
    size_t start = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    if (i == start || i - start > 2) return std::nullopt;
    parts[n++] = toInt(s.substr(start, i - start));
    if (i == s.size()) break;
    if (s.substr(i, rs.timeSeparator.size()) == rs.timeSeparator && n < 3) {
      i += rs.timeSeparator.size();
    } else if (s[i] == ':' && n < 3) {
      ++i;
    } else if (n == 3 && (s[i] == '.' || s[i] == ',')) {
      break;
    } else {
      return std::nullopt;
    }
  }
  if (i < s.size()) {  // fractional seconds after "hh:mm:ss"
    std::string_view f = s.substr(i + 1);
    if (f.empty() || f.size() > 9) return std::nullopt;
    double scale = 0.1;
    for (char c : f) {
      if (!isDigit(c)) return std::nullopt;
      fraction += (c - '0') * scale;
      scale /= 10;
    }
  }
  if (n < 2) return std::nullopt;
  int hour = parts[0];
  if (twelveHour) {
    if (hour < 1 || hour > 12) return std::nullopt;
    hour = hour % 12 + addHours;
  }
  if (hour > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return timeSerial(hour, parts[1], parts[2]) + fraction / 86400.0;
}

}  // namespace

std::optional<double> parseDate(std::string_view text, const RegionalSettings& rs) {
  std::string_view s = trimBlanks(text);
  if (s.empty()) return std::nullopt;
  // The time is the part from the field that holds the first time separator.
  size_t colon = s.find(':');
  if (rs.timeSeparator != ":" && colon == std::string_view::npos) colon = s.find(rs.timeSeparator);
  std::string_view datePart = s, timePart;
  if (colon != std::string_view::npos) {
    size_t cut = s.find_last_of(" T", colon);
    if (cut == std::string_view::npos) {
      datePart = {};
      timePart = s;
    } else {
      datePart = trimBlanks(s.substr(0, cut));
      timePart = s.substr(cut + 1);
      if (s[cut] == 'T' && (cut == 0 || !isDigit(s[cut - 1]))) return std::nullopt;
    }
  }
  double date = 0, time = 0;
  if (!datePart.empty()) {
    auto d = parseDay(datePart, rs);
    if (!d) return std::nullopt;
    date = *d;
  }
  if (!timePart.empty()) {
    auto t = parseTime(timePart, rs);
    if (!t) return std::nullopt;
    time = *t;
  }
  return combineDateTime(date, time);
}

std::string shortDateText(int year, int month, int day, const RegionalSettings& rs) {
  const std::string& sep = rs.dateSeparator;
  switch (rs.dateOrder) {
    case RegionalSettings::DateOrder::MonthDayYear:
      return fmt::format("{:02}{}{:02}{}{:04}", month, sep, day, sep, year);
    case RegionalSettings::DateOrder::YearMonthDay:
      return fmt::format("{:04}{}{:02}{}{:02}", year, sep, month, sep, day);
    default:
      return fmt::format("{:02}{}{:02}{}{:04}", day, sep, month, sep, year);
  }
}

std::string longTimeText(int hour, int minute, int second, const RegionalSettings& rs) {
  return fmt::format("{:02}{}{:02}{}{:02}", hour, rs.timeSeparator, minute, rs.timeSeparator,
                     second);
}

std::string dateText(double days, const RegionalSettings& rs) {
  DateParts p = dateParts(days);
  bool hasTime = p.hour || p.minute || p.second;
  bool isTimeOnly = p.year == 1899 && p.month == 12 && p.day == 30;
  if (isTimeOnly) return longTimeText(p.hour, p.minute, p.second, rs);
  std::string out = shortDateText(p.year, p.month, p.day, rs);
  if (hasTime) out += " " + longTimeText(p.hour, p.minute, p.second, rs);
  return out;
}

}  // namespace com::detail
