#pragma once
// Numbers in text: reading them under the regional settings (exactly, as decimal digits) and
// writing them with the platform's number of significant digits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "com/regional.h"

namespace com::detail {

// ±digits × 10^exponent; `digits` has no leading zeros and is empty for zero.
struct DecimalNumber {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// A number text as the platform reads it: blanks around it, a sign before or after it or
// parentheses around it, a currency symbol before or after it, thousands separators in the
// whole part, the decimal separator, an exponent ("E" or "D"), or a "&H"/"&O" prefixed whole
// number. nullopt when the text is no number.
std::optional<DecimalNumber> parseNumber(std::string_view text, const RegionalSettings& rs);

// The shortest decimal digits that read back as exactly this value; zero for NaN/infinity.
DecimalNumber shortestDecimal(double x);
DecimalNumber shortestDecimal(float x);
double toDouble(const DecimalNumber& n);               // infinite when beyond the Double range
std::optional<float> toFloat(const DecimalNumber& n);  // nullopt when beyond the Single range
// Value × 10 000 rounded half to even; nullopt when outside the 64-bit range.
std::optional<int64_t> toScaled(const DecimalNumber& n);

// A hexadecimal or octal literal's value: 16-bit two's complement when it fits in 16 bits,
// 32-bit otherwise (as "&HFFFF" is -1). nullopt when it does not fit in 32 bits.
std::optional<int32_t> radixValue(std::string_view digits, int radix);

// A Double with 15 significant digits ("1,5", "1E+20", "1E-05"), a Single with 7, with the
// given decimal separator.
std::string doubleText(double x, std::string_view decimalSeparator);
std::string singleText(float x, std::string_view decimalSeparator);
// Currency with up to four decimals, trailing zeros dropped.
std::string currencyText(int64_t scaled, std::string_view decimalSeparator);

// True when `s` starts with `prefix`, compared without regard to case.
bool startsWithNoCase(std::string_view s, std::string_view prefix);
bool isBlank(char c);
std::string_view trimBlanks(std::string_view s);

}  // namespace com::detail
