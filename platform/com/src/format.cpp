// Format: named formats, and the choice between number and date patterns.
#include "com/format.h"

#include <array>

#include "com/convert.h"
#include "com/error.h"
#include "com/regional.h"
#include "date_text.h"
#include "format_parts.h"

namespace com {

namespace {

using detail::DecimalNumber;

struct NamedNumber {
  std::string_view name;
  std::string_view pattern;
};
constexpr std::array kNamedNumbers{
    NamedNumber{"Fixed", "0.00"},
    NamedNumber{"Standard", "#,##0.00"},
    NamedNumber{"Percent", "0.00%"},
    NamedNumber{"Scientific", "0.00E+00"},
};

struct NamedDate {
  std::string_view name;
  std::string_view pattern;  // empty: built from the regional settings
};
constexpr std::array kNamedDates{
    NamedDate{"General Date", "c"},        NamedDate{"Long Date", "dddddd"},
    NamedDate{"Medium Date", "dd-mmm-yy"}, NamedDate{"Short Date", "ddddd"},
    NamedDate{"Long Time", "ttttt"},       NamedDate{"Medium Time", "hh:nn AMPM"},
    NamedDate{"Short Time", "hh:nn"},
};

// The value as a number to format, or nullopt when it is none (a text that is no number).
std::optional<DecimalNumber> numberOf(const Variant& v) {
  if (v.isString()) {
    auto n = detail::parseNumber(v.stringValue(), regional());
    return n;
  }
  return detail::decimalOf(v);
}

std::optional<double> dateOf(const Variant& v) {
  if (v.type() == VarType::Date) return v.dateValue();
  if (v.isString()) {
    if (auto d = detail::parseDate(v.stringValue(), regional())) return d;
    if (auto n = detail::parseNumber(v.stringValue(), regional())) return detail::toDouble(*n);
    return std::nullopt;
  }
  return toDouble(v);
}

std::string yesNo(const Variant& v, const std::string& yes, const std::string& no) {
  auto n = numberOf(v);
  if (!n) return v.stringValue();
  return n->digits.empty() ? no : yes;
}

}  // namespace

std::string format(const Variant& value, std::string_view fmt, FirstDayOfWeek firstDay,
                   FirstWeekOfYear firstWeek) {
  const RegionalSettings& rs = regional();
  const int day = static_cast<int>(firstDay), week = static_cast<int>(firstWeek);
  if (day < 0 || day > 7 || week < 0 || week > 3) raise(err::InvalidCall);
  if (day == 0) firstDay = static_cast<FirstDayOfWeek>(rs.firstDayOfWeek);
  if (week == 0) firstWeek = static_cast<FirstWeekOfYear>(rs.firstWeekOfYear);
  if (value.isNull()) return detail::formatNullSection(fmt);
  if (value.isEmpty()) return {};
  if (value.isArray() || value.isObject()) raise(err::TypeMismatch);
  if (fmt.empty() || equalsNoCase(fmt, "General Number")) {
    if (value.type() == VarType::Boolean && !fmt.empty()) return toString(Variant(toDouble(value)));
    return toString(value);
  }
  if (equalsNoCase(fmt, "Yes/No")) return yesNo(value, rs.yesText, rs.noText);
  if (equalsNoCase(fmt, "True/False")) return yesNo(value, rs.trueText, rs.falseText);
  if (equalsNoCase(fmt, "On/Off")) return yesNo(value, rs.onText, rs.offText);
  if (equalsNoCase(fmt, "Currency")) fmt = rs.currencyFormat;
  for (const NamedNumber& f : kNamedNumbers)
    if (equalsNoCase(fmt, f.name)) fmt = f.pattern;
  for (const NamedDate& f : kNamedDates)
    if (equalsNoCase(fmt, f.name)) fmt = f.pattern;

  if (detail::isDatePattern(fmt)) {
    auto d = dateOf(value);
    if (!d) return value.stringValue();
    return detail::formatDate(*d, fmt, firstDay, firstWeek, rs);
  }
  auto n = numberOf(value);
  if (!n) return value.stringValue();  // text that is no number stays as it is
  return detail::formatNumber(*n, fmt, rs);
}

}  // namespace com
