#include "com/regional.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace com {

RegionalSettings RegionalSettings::german() { return RegionalSettings{}; }

RegionalSettings RegionalSettings::english() {
  RegionalSettings s;
  s.decimalSeparator = ".";
  s.thousandsSeparator = ",";
  s.dateSeparator = "/";
  s.dateOrder = DateOrder::MonthDayYear;
  s.firstDayOfWeek = 1;
  s.firstWeekOfYear = 1;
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
// Readers take the settings in force without a lock and without a copy: an atomic pointer to
// settings that never change once installed. Replaced settings are kept until the process ends,
// so that a reference handed out earlier stays valid while its holder works with it.
struct Installed {
  std::mutex mutex;
  std::vector<std::unique_ptr<const RegionalSettings>> all;
  std::atomic<const RegionalSettings*> current;
  Installed() {
    all.push_back(std::make_unique<const RegionalSettings>(RegionalSettings::german()));
    current.store(all.back().get(), std::memory_order_release);
  }
};
Installed& installed() {
  static Installed s;
  return s;
}
}  // namespace

const RegionalSettings& regional() { return *installed().current.load(std::memory_order_acquire); }

void setRegional(RegionalSettings settings) {
  Installed& s = installed();
  std::lock_guard lock(s.mutex);
  // Settings installed before are taken again, so that hosts and tests switching back and forth
  // keep no more than one copy of each.
  auto same =
      std::find_if(s.all.begin(), s.all.end(), [&](const auto& kept) { return *kept == settings; });
  if (same == s.all.end()) {
    s.all.push_back(std::make_unique<const RegionalSettings>(std::move(settings)));
    same = s.all.end() - 1;
  }
  s.current.store(same->get(), std::memory_order_release);
}

}  // namespace com
