// Fuzz target of the component model's text conversions: a text through every conversion, Val
// and Str, and each value that came out (and the text itself) through Format with a pattern.
// com::Error (type mismatch, overflow) is the expected answer to text that is no value.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "com/convert.h"
#include "com/error.h"
#include "com/format.h"
#include "com/regional.h"
#include "fuzz_targets.h"

namespace fuzz {
namespace {

// The conversion's result, or nothing when it raised com::Error.
template <class F>
auto attempt(F&& f) -> std::optional<decltype(f())> {
  try {
    return f();
  } catch (const com::Error&) {
    return std::nullopt;
  }
}

void selectRegional(bool english) {
  static const com::RegionalSettings german = com::RegionalSettings::german();
  static const com::RegionalSettings englishSettings = com::RegionalSettings::english();
  static int inForce = -1;
  if (inForce == static_cast<int>(english)) return;
  com::setRegional(english ? englishSettings : german);
  inForce = english;
}

}  // namespace

void comText(std::string_view input) {
  if (input.empty()) return;
  const unsigned char options = static_cast<unsigned char>(input[0]);
  input.remove_prefix(1);
  selectRegional(options & 1);
  const auto firstDay = static_cast<com::FirstDayOfWeek>((options >> 1) % 3);
  const auto firstWeek = static_cast<com::FirstWeekOfYear>((options >> 3) % 4);

  const size_t lineBreak = input.find('\n');
  const std::string text(input.substr(0, lineBreak));
  const std::string pattern(lineBreak == std::string_view::npos ? std::string_view()
                                                                : input.substr(lineBreak + 1));
  const com::Variant value(text);

  std::vector<com::Variant> values{value};
  auto keep = [&](auto result) {
    if (result) values.emplace_back(*result);
  };
  keep(attempt([&] { return com::toLong(value); }));
  keep(attempt([&] { return com::toInteger(value); }));
  keep(attempt([&] { return com::toByte(value); }));
  keep(attempt([&] { return com::toBoolean(value); }));
  keep(attempt([&] { return com::toSingle(value); }));
  keep(attempt([&] { return com::toDouble(value); }));
  keep(attempt([&] { return com::toCurrency(value); }));
  if (auto days = attempt([&] { return com::toDate(value); }))
    values.push_back(com::Variant::date(*days));

  // Val never raises for text; its number also goes on as a date, so that Format's date patterns
  // meet numbers of any size.
  const double number = com::val(text);
  values.emplace_back(number);
  values.push_back(com::Variant::date(number));
  attempt([&] { return com::str(com::Variant(number)); });

  for (const com::Variant& v : values) {
    attempt([&] { return com::toString(v); });
    attempt([&] { return com::format(v, pattern, firstDay, firstWeek); });
  }
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return c > 0; });
  require(!ascii || com::equalsNoCase(com::lowerCase(text), com::upperCase(text)),
          "LCase and UCase of an ASCII text differ without regard to case");
}

}  // namespace fuzz
