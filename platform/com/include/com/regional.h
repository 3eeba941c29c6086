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
  enum class DateOrder {
    DayMonthYear,
    MonthDayYear,
    YearMonthDay
  } dateOrder = DateOrder::DayMonthYear;
  std::string timeSeparator = ":";
  // The week as the setting counts it, which Format takes for its "system" arguments: the
  // first day (1 Sunday .. 7 Saturday) and the first week of a year (1 the week of 1 January,
  // 2 the first week with four days, 3 the first full week). German: Monday, four days.
  int firstDayOfWeek = 2;
  int firstWeekOfYear = 2;
  std::string trueText = "Wahr";  // CStr(True) under this setting
  std::string falseText = "Falsch";
  std::string currencySymbol = "€";
  // Texts and patterns of the named formats.
  std::string yesText = "Ja", noText = "Nein", onText = "Ein", offText = "Aus";
  std::string longDateFormat = "dddd, d. mmmm yyyy";
  std::string currencyFormat = "#,##0.00 €";  // as the named format "Currency" writes amounts
  std::string dayNames[7] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                             "Donnerstag", "Freitag", "Samstag"};
  std::string dayAbbreviations[7] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  std::string monthNames[12] = {"Januar",    "Februar", "März",     "April",
                                "Mai",       "Juni",    "Juli",     "August",
                                "September", "Oktober", "November", "Dezember"};
  std::string monthAbbreviations[12] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                        "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};

  static RegionalSettings german();
  static RegionalSettings english();
  bool operator==(const RegionalSettings&) const = default;
};

// The settings in force for this process. The reference stays valid for the life of the
// process, also after a host has replaced the settings.
const RegionalSettings& regional();
// Replaces the settings in force (a host does this at start).
void setRegional(RegionalSettings settings);

}  // namespace com
