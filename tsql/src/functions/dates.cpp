// Reading date texts in the forms T-SQL accepts (day-first or ISO, with or without a time) into
// the stored form, and the calendar arithmetic the date functions share (see dates.h).
#include "functions/dates.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "com/error.h"
#include "support/ascii_case.h"
#include "support/errors.h"
#include "tsql/database.h"

namespace tsql::detail {

bool parseDateOrder(std::string_view text, DateOrder& order) {
  std::string t = toLowerAscii(text);
  if (t == "dmy")
    order = DateOrder::DMY;
  else if (t == "mdy")
    order = DateOrder::MDY;
  else if (t == "ymd")
    order = DateOrder::YMD;
  else if (t == "ydm")
    order = DateOrder::YDM;
  else if (t == "myd")
    order = DateOrder::MYD;
  else if (t == "dym")
    order = DateOrder::DYM;
  else
    return false;
  return true;
}

int64_t daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

int daysInMonth(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return days[m - 1];
}

bool validDate(int y, int m, int d) {
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m);
}

int64_t toSeconds(const DateTime& d) {
  return daysFromCivil(d.year, d.month, d.day) * 86400 + d.hour * 3600 + d.minute * 60 + d.second;
}

DateTime fromSeconds(int64_t s) {
  DateTime d;
  int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  int64_t rest = s - days * 86400;
  civilFromDays(days, d.year, d.month, d.day);
  d.hour = static_cast<int>(rest / 3600);
  d.minute = static_cast<int>(rest % 3600 / 60);
  d.second = static_cast<int>(rest % 60);
  return d;
}

DateTime fromSqlServerNumber(double days) {
  double whole = std::floor(days);
  int64_t secs = std::llround((days - whole) * 86400.0);
  return fromSeconds((daysFromCivil(1900, 1, 1) + static_cast<int64_t>(whole)) * 86400 + secs);
}

std::string formatDate(const DateTime& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                d.minute, d.second);
  return buf;
}

namespace {

struct Cursor {
  std::string_view s;
  size_t p = 0;
  bool end() const { return p >= s.size(); }
  char c() const { return p < s.size() ? s[p] : '\0'; }
  void blanks() {
    while (!end() && std::isspace(static_cast<unsigned char>(c()))) ++p;
  }
  // digits; returns their count (0 = none)
  int number(int& v, int maxDigits = 9) {
    int n = 0;
    v = 0;
    while (!end() && std::isdigit(static_cast<unsigned char>(c())) && n < maxDigits) {
      v = v * 10 + (c() - '0');
      ++p;
      ++n;
    }
    return n;
  }
};

int monthFromName(std::string_view w) {
  static constexpr const char* en[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
  static constexpr const char* de[] = {"jan", "feb", "mär", "apr", "mai", "jun",
                                       "jul", "aug", "sep", "okt", "nov", "dez"};
  std::string l = toLowerAscii(w);
  for (int i = 0; i < 12; ++i) {
    if (l.rfind(en[i], 0) == 0 || l.rfind(de[i], 0) == 0) return i + 1;
  }
  if (l.rfind("m\xc3\xa4r", 0) == 0 || l.rfind("maer", 0) == 0) return 3;
  return 0;
}

int fullYear(int y, int digits) {
  if (digits <= 2) return y < 50 ? 2000 + y : 1900 + y;  // two-digit year cutoff 2049
  return y;
}

// "hh:mm[:ss[.fff]] [AM|PM]" after the date part
bool parseTime(Cursor& c, DateTime& d) {
  c.blanks();
  if (c.end()) return true;
  if (c.c() == 'T' || c.c() == 't') ++c.p;
  int h, mi = 0, s = 0;
  if (!c.number(h, 2)) return false;
  if (c.c() == ':') {
    ++c.p;
    if (!c.number(mi, 2)) return false;
    if (c.c() == ':') {
      ++c.p;
      if (!c.number(s, 2)) return false;
      if (c.c() == '.' || c.c() == ',') {
        ++c.p;
        int frac, n = c.number(frac, 9);
        if (n == 0) return false;
        while (n > 3) {
          frac /= 10;
          --n;
        }
        while (n < 3) {
          frac *= 10;
          ++n;
        }
        d.millis = frac;
      }
    }
  } else {
    c.blanks();
    if (c.end()) return false;  // a bare number is no time
  }
  c.blanks();
  if (!c.end()) {
    std::string rest = toLowerAscii(c.s.substr(c.p));
    if (rest == "am" || rest == "pm") {
      if (h < 1 || h > 12) return false;
      if (rest == "am" && h == 12) h = 0;
      if (rest == "pm" && h != 12) h += 12;
      c.p = c.s.size();
    }
  }
  c.blanks();
  if (!c.end()) return false;
  if (h > 23 || mi > 59 || s > 59) return false;
  d.hour = h;
  d.minute = mi;
  d.second = s;
  return true;
}

}  // namespace

namespace {

// "YYYY-MM-DD HH:MM:SS", the form the layer stores dates in
bool storedForm(std::string_view s) {
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
    return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

bool dayBeforeMonth(DateOrder order) {
  return order == DateOrder::DMY || order == DateOrder::YDM || order == DateOrder::DYM;
}

}  // namespace

bool parseDateTime(std::string_view text, DateTime& out, DateOrder order, bool* outOfRange,
                   bool iso) {
  Cursor c{text};
  c.blanks();
  DateTime d;
  if (c.end()) return false;
  // time only: the date is 1900-01-01
  size_t colon = text.find(':');
  size_t firstSep = text.find_first_of(".-/ ", c.p);
  if (colon != std::string_view::npos && (firstSep == std::string_view::npos || colon < firstSep)) {
    if (!parseTime(c, d)) return false;
    out = d;
    return true;
  }
  if (std::isalpha(static_cast<unsigned char>(c.c()))) {
    // "Jul 1 2021 [time]"
    size_t b = c.p;
    while (!c.end() && !std::isspace(static_cast<unsigned char>(c.c())) &&
           !std::isdigit(static_cast<unsigned char>(c.c())))
      ++c.p;
    int m = monthFromName(text.substr(b, c.p - b));
    c.blanks();
    int day, year;
    if (!m || !c.number(day, 2)) return false;
    if (c.c() == ',') ++c.p;
    c.blanks();
    int n = c.number(year, 4);
    if (!n) return false;
    d.year = fullYear(year, n);
    d.month = m;
    d.day = day;
  } else {
    int a, na = c.number(a, 8);
    if (!na) return false;
    char sep = c.c();
    if (na == 8 && (c.end() || std::isspace(static_cast<unsigned char>(sep)) || sep == 'T')) {
      d.year = a / 10000;  // yyyymmdd
      d.month = a / 100 % 100;
      d.day = a % 100;
    } else if (sep == '.' || sep == '-' || sep == '/') {
      ++c.p;
      int b, nb = c.number(b, 4);
      if (!nb) return false;
      if (c.c() != sep) return false;
      ++c.p;
      int e, ne = c.number(e, 4);
      if (!ne) return false;
      if (na == 4) {  // a four-digit first part is the year: yyyy-mm-dd or yyyy-dd-mm
        d.year = a;
        bool isoT = c.c() == 'T' || c.c() == 't';
        if (dayBeforeMonth(order) && !iso && !isoT && !storedForm(text)) {
          d.day = b;
          d.month = e;
        } else {
          d.month = b;
          d.day = e;
        }
      } else {
        switch (order) {
          case DateOrder::MDY:
            d.month = a;
            d.day = b;
            d.year = fullYear(e, ne);
            break;
          case DateOrder::YMD:
            d.year = fullYear(a, na);
            d.month = b;
            d.day = e;
            break;
          case DateOrder::YDM:
            d.year = fullYear(a, na);
            d.day = b;
            d.month = e;
            break;
          case DateOrder::MYD:
            d.month = a;
            d.year = fullYear(b, nb);
            d.day = e;
            break;
          case DateOrder::DYM:
            d.day = a;
            d.year = fullYear(b, nb);
            d.month = e;
            break;
          case DateOrder::DMY:
          default:
            d.day = a;
            d.month = b;
            d.year = fullYear(e, ne);
            break;
        }
      }
    } else {
      return false;
    }
  }
  if (!validDate(d.year, d.month, d.day)) {
    // a date in form whose day or month does not exist (31.02.2021) is out of range, not no date
    if (outOfRange) *outOfRange = parseTime(c, d);
    return false;
  }
  if (!parseTime(c, d)) return false;
  out = d;
  return true;
}

int dateConversionError(std::string_view text, DateOrder order, bool iso) {
  DateTime d;
  bool outOfRange = false;
  parseDateTime(text, d, order, &outOfRange, iso);
  return outOfRange ? 242 : 241;
}

const char* dateConversionMessage(int number) {
  return number == 242
             ? "The conversion of a varchar data type to a datetime data type resulted in an "
               "out-of-range value."
             : "Conversion failed when converting date and/or time from character string.";
}

bool tryNormaliseDate(std::string_view text, std::string& out, DateOrder order, bool iso) {
  DateTime d;
  if (!parseDateTime(text, d, order, nullptr, iso)) return false;
  out = formatDate(d);
  return true;
}

}  // namespace tsql::detail

namespace tsql {

std::string normaliseDateText(std::string_view text) {
  std::string out;
  // a caller's text with the year first is an ISO date
  if (!detail::tryNormaliseDate(text, out, detail::DateOrder::DMY, true))
    throw com::Error(
        241, std::string(kErrorSource),
        "Conversion failed when converting date and/or time from character string. ('" +
            std::string(text) + "')");
  return out;
}

}  // namespace tsql
