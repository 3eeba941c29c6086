// Date patterns of Format.
#include <fmt/format.h>

#include <cctype>

#include "calendar.h"
#include "com/convert.h"
#include "date_text.h"
#include "format_parts.h"

namespace com::detail {

namespace {

int dayNumber(FirstDayOfWeek d) { return d == FirstDayOfWeek::System ? 1 : static_cast<int>(d); }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Length of the run of the same letter (without regard to case) starting at i.
size_t runLength(std::string_view p, size_t i) {
  size_t n = 1;
  while (i + n < p.size() && lower(p[i + n]) == lower(p[i])) ++n;
  return n;
}

bool matchNoCase(std::string_view p, size_t i, std::string_view what) {
  return p.size() - i >= what.size() && equalsNoCase(p.substr(i, what.size()), what);
}

// The first day of week 1 of `year`.
double firstWeekStart(int year, int firstDay, FirstWeekOfYear rule) {
  double jan1 = dateSerial(year, 1, 1);
  int wd = weekday(jan1, firstDay);  // 1..7 within the week
  double start = jan1 - (wd - 1);
  switch (rule) {
    case FirstWeekOfYear::FirstFourDays:
      return wd <= 4 ? start : start + 7;
    case FirstWeekOfYear::FirstFullWeek:
      return wd == 1 ? start : start + 7;
    default:
      return start;
  }
}

// True when the next placeholder after position i, past separators such as ":", is a second.
bool secondFollows(std::string_view p, size_t i) {
  while (i < p.size() && !std::isalpha(static_cast<unsigned char>(p[i])) && p[i] != '"' &&
         p[i] != '\\')
    ++i;
  return i < p.size() && lower(p[i]) == 's';
}

}  // namespace

int weekOfYear(double days, FirstDayOfWeek firstDay, FirstWeekOfYear firstWeek) {
  DateParts p = dateParts(days);
  double day = dateSerial(p.year, p.month, p.day);
  int fd = dayNumber(firstDay);
  double start = firstWeekStart(p.year, fd, firstWeek);
  if (day < start) {
    start = firstWeekStart(p.year - 1, fd, firstWeek);
  } else if (firstWeek != FirstWeekOfYear::Jan1 && firstWeek != FirstWeekOfYear::System) {
    double next = firstWeekStart(p.year + 1, fd, firstWeek);
    if (day >= next) start = next;
  }
  return static_cast<int>((day - start) / 7) + 1;
}

bool isDatePattern(std::string_view p) {
  bool quoted = false;
  for (size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    if (c == '"')
      quoted = !quoted;
    else if (quoted)
      continue;
    else if (c == '\\')
      ++i;
    else if (std::string_view("dmyhnswqctDMYHNSWQCT").find(c) != std::string_view::npos)
      return true;
    else if (matchNoCase(p, i, "AM/PM") || matchNoCase(p, i, "A/P"))
      return true;
  }
  return false;
}

std::string formatDate(double days, std::string_view p, FirstDayOfWeek firstDay,
                       FirstWeekOfYear firstWeek, const RegionalSettings& rs) {
  DateParts d = dateParts(days);
  double day = dateSerial(d.year, d.month, d.day);
  int fd = dayNumber(firstDay);
  int sundayIndex = weekday(day, 1) - 1;  // 0 = Sunday, for the day names

  bool twelveHour = false;
  {
    bool quoted = false;
    for (size_t i = 0; i < p.size(); ++i) {
      if (p[i] == '"')
        quoted = !quoted;
      else if (!quoted && (matchNoCase(p, i, "AM/PM") || matchNoCase(p, i, "A/P") ||
                           matchNoCase(p, i, "AMPM")))
        twelveHour = true;
    }
  }
  int hour = twelveHour ? (d.hour % 12 == 0 ? 12 : d.hour % 12) : d.hour;

  std::string out;
  bool afterHour = false;  // an "m" right after an hour or right before a second is a minute
  auto two = [](int v) { return fmt::format("{:02}", v); };
  for (size_t i = 0; i < p.size();) {
    char c = lower(p[i]);
    size_t n = runLength(p, i);
    if (p[i] == '"') {
      size_t end = p.find('"', i + 1);
      if (end == std::string_view::npos) end = p.size();
      out += p.substr(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    if (p[i] == '\\' && i + 1 < p.size()) {
      out += p[i + 1];
      i += 2;
      continue;
    }
    if (matchNoCase(p, i, "AM/PM") || matchNoCase(p, i, "A/P")) {
      bool isLower = std::islower(static_cast<unsigned char>(p[i])) != 0;
      bool full = matchNoCase(p, i, "AM/PM");
      std::string mark = d.hour < 12 ? (full ? "AM" : "A") : (full ? "PM" : "P");
      out += isLower ? lowerCase(mark) : mark;
      i += full ? 5 : 3;
      continue;
    }
    if (matchNoCase(p, i, "AMPM")) {
      out += d.hour < 12 ? "AM" : "PM";
      i += 4;
      continue;
    }
    bool token = true;
    switch (c) {
      case 'c':
        out += dateText(days, rs);
        break;
      case 'd':
        if (n == 1)
          out += std::to_string(d.day);
        else if (n == 2)
          out += two(d.day);
        else if (n == 3)
          out += rs.dayAbbreviations[sundayIndex];
        else if (n == 4)
          out += rs.dayNames[sundayIndex];
        else if (n == 5)
          out += shortDateText(d.year, d.month, d.day, rs);
        else
          out += formatDate(day, rs.longDateFormat, firstDay, firstWeek, rs);
        break;
      case 'w':
        out += std::to_string(n == 1 ? weekday(day, fd) : weekOfYear(day, firstDay, firstWeek));
        break;
      case 'm':
        if (n >= 4)
          out += rs.monthNames[d.month - 1];
        else if (n == 3)
          out += rs.monthAbbreviations[d.month - 1];
        else if (afterHour || secondFollows(p, i + n))  // "hh:mm", "mm:ss": minutes
          out += n == 1 ? std::to_string(d.minute) : two(d.minute);
        else
          out += n == 1 ? std::to_string(d.month) : two(d.month);
        break;
      case 'n':
        out += n == 1 ? std::to_string(d.minute) : two(d.minute);
        break;
      case 'q':
        out += std::to_string((d.month - 1) / 3 + 1);
        break;
      case 'y':
        if (n == 1)
          out += std::to_string(static_cast<int>(day - dateSerial(d.year, 1, 1)) + 1);
        else if (n <= 3)
          out += two(d.year % 100);
        else
          out += fmt::format("{:04}", d.year);
        break;
      case 'h':
        out += n == 1 ? std::to_string(hour) : two(hour);
        break;
      case 's':
        out += n == 1 ? std::to_string(d.second) : two(d.second);
        break;
      case 't':
        if (n == 5) {
          out += longTimeText(d.hour, d.minute, d.second, rs);
          break;
        }
        [[fallthrough]];
      default:
        token = false;
        n = 1;
        if (p[i] == '/')
          out += rs.dateSeparator;
        else if (p[i] == ':')
          out += rs.timeSeparator;
        else
          out += p[i];
    }
    if (token) afterHour = c == 'h';
    i += n;
  }
  return out;
}

}  // namespace com::detail
