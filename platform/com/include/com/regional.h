#pragma once
// Regional settings that text conversions follow. The German setting is the default; a host may
// replace it for its process.
#include <memory>
#include <string>

namespace com {

struct RegionalSettings {
  std::string decimalSeparator = ",";
  std::string thousandsSeparator = ".";
  std::string dateSeparator = ".";
  enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay } dateOrder = DateOrder::DayMonthYear;
  std::string timeSeparator = ":";
  std::string trueText = "Wahr";    // CStr(True) under this setting
  std::string falseText = "Falsch";
  std::string currencySymbol = "€";

  static RegionalSettings german();
  static RegionalSettings english();
};

// The settings in force for this process.
const RegionalSettings& regional();
// Replaces the settings in force (a host does this at start).
void setRegional(RegionalSettings settings);

}  // namespace com
