#include "com/regional.h"

#include <mutex>

namespace com {

RegionalSettings RegionalSettings::german() { return RegionalSettings{}; }

RegionalSettings RegionalSettings::english() {
  RegionalSettings s;
  s.decimalSeparator = ".";
  s.thousandsSeparator = ",";
  s.dateSeparator = "/";
  s.dateOrder = DateOrder::MonthDayYear;
  s.trueText = "True";
  s.falseText = "False";
  s.currencySymbol = "$";
  s.yesText = "Yes", s.noText = "No", s.onText = "On", s.offText = "Off";
  s.longDateFormat = "dddd, mmmm d, yyyy";
  s.currencyFormat = "$#,##0.00";
  const char* days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                        "Thursday", "Friday", "Saturday"};
  const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                          "July",    "August",   "September", "October", "November", "December"};
  for (int i = 0; i < 7; ++i) {
    s.dayNames[i] = days[i];
    s.dayAbbreviations[i] = std::string(days[i], 3);
  }
  for (int i = 0; i < 12; ++i) {
    s.monthNames[i] = months[i];
    s.monthAbbreviations[i] = std::string(months[i], 3);
  }
  return s;
}

namespace {
// Swapped as a whole under a lock; readers get a reference to the settings in force, which a
// host replaces only at start, before any object works with text.
RegionalSettings& current() {
  static RegionalSettings s = RegionalSettings::german();
  return s;
}
std::mutex& currentMutex() {
  static std::mutex m;
  return m;
}
}  // namespace

const RegionalSettings& regional() { return current(); }

void setRegional(RegionalSettings settings) {
  std::lock_guard lock(currentMutex());
  current() = std::move(settings);
}

}  // namespace com
