#pragma once
// Conversions between value kinds, with the rules and error numbers of the source platform:
// whole numbers and Currency round half to even, out-of-range values raise Overflow (6), text
// that is no number raises Type mismatch (13), Null raises Invalid use of Null (94). Text is read
// and written under the regional settings in force (see regional.h).
#include <string>
#include <string_view>

#include "com/variant.h"

namespace com {

int32_t toLong(const Variant& v);                     // CLng
int16_t toInteger(const Variant& v);                  // CInt
uint8_t toByte(const Variant& v);                     // CByte
bool toBoolean(const Variant& v);                     // CBool
float toSingle(const Variant& v);                     // CSng
double toDouble(const Variant& v);                    // CDbl
Currency toCurrency(const Variant& v);                // CCur
double toDate(const Variant& v);                      // CDate, as days since 30.12.1899
std::string toString(const Variant& v);               // CStr
Variant toVariantOf(VarType kind, const Variant& v);  // the conversion to `kind`

// Val: the leading number of a text (blanks ignored, a point as decimal separator, "&H"/"&O"
// prefixes); 0 when the text starts with no number. Never raises for text.
double val(std::string_view text);
// Val of any value: through its text (CStr, under the regional settings), as Val takes a text:
// under the German setting Val(2.5) is 2. Null raises 94.
double val(const Variant& v);
// Texts go to the text reader (without these, a std::string or literal would be ambiguous).
inline double val(const std::string& text) { return val(std::string_view(text)); }
inline double val(const char* text) { return val(std::string_view(text)); }
// Str: a number as text with a point as decimal separator and a leading blank when it is not
// negative.
std::string str(const Variant& v);

// Equality as the "=" operator compares: across numeric kinds by value (Byte 2 = Integer 2), a
// number and a numeric text by value, texts by their characters, Empty as 0 or "". Null equals
// nothing.
bool equals(const Variant& a, const Variant& b);
// Comparison of texts without regard to case, German letters folded too.
bool equalsNoCase(std::string_view a, std::string_view b);
std::string lowerCase(std::string_view text);  // LCase, German letters included
std::string upperCase(std::string_view text);  // UCase, German letters included
// InStr and Replace with text comparison: the position of the first `what` in `text` at or after
// byte `from` (npos when there is none), and `text` with every `what` replaced by `with`, left to
// right without overlaps; both compare without regard to case, German letters folded too.
size_t findNoCase(std::string_view text, std::string_view what, size_t from = 0);
std::string replaceNoCase(std::string_view text, std::string_view what, std::string_view with);

// Whole-number rounding of the platform (half to even): 2.5 -> 2, 3.5 -> 4.
double roundHalfEven(double x);

// Dates: days since 30.12.1899 from a calendar date and time, and back.
double dateSerial(int year, int month, int day);
double timeSerial(int hour, int minute, int second);
// Date: the current day of the local clock, without a time.
double today();
struct DateParts {
  int year, month, day, hour, minute, second;
};
DateParts dateParts(double days);
int weekday(double days, int firstDayOfWeek = 1);  // 1..7; 1 = Sunday when firstDayOfWeek is 1

}  // namespace com
