// Exact DECIMAL and MONEY arithmetic for the translated SQL. SQLite holds a DECIMAL(p,s) value
// as the number nearest to it (an integer when it is whole): rounding that number to s decimals
// gives the decimal back exactly for every value of up to 15 digits. The functions here turn
// their operands into integers scaled by 10^s (128 bits), compute exactly, round half away
// from zero to the scale of the result, check its precision (8115) and hand back the nearest
// number again, so that a sum of 0.10 and 0.20 is 0.30 and equals the literal 0.30.
//   tsql_decimal(x, s [, p, type])            x at scale s, at most p digits
//   tsql_decop(op, a, sa, b, sb, s, p, type)  a op b for a at scale sa and b at sb
//   tsql_decsum(x, s), tsql_decavg(x, s)      SUM and AVG of values at scale s
//   tsql_intcheck(x, type)                    an integer result within its type
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "functions/builtins.h"

namespace tsql::detail {

namespace {

using Units = __int128;

Units pow10(int n) {
  Units r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

const Units kMaxUnits = pow10(38);  // 38 digits: DECIMAL(38,s) at most

bool scaleUp(Units& v, int digits) {
  for (int i = 0; i < digits; ++i)
    if (__builtin_mul_overflow(v, static_cast<Units>(10), &v)) return false;
  return true;
}

// v / 10^digits, rounded half away from zero
Units scaleDown(Units v, int digits) {
  if (digits <= 0) return v;
  Units d = pow10(digits);
  Units q = v / d, r = v % d;
  if (r < 0) r = -r;
  if (r * 2 >= d) q += v < 0 ? -1 : 1;
  return q;
}

bool rescale(Units& v, int from, int to) {
  if (to >= from) return scaleUp(v, to - from);
  v = scaleDown(v, from - to);
  return true;
}

// A decimal text (blanks around, sign, digits, one point) at the given scale; false when the
// text is no such number.
bool parseText(std::string_view t, int scale, Units& out) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  bool negative = false;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  Units v = 0;
  int decimals = 0, digits = 0;
  bool point = false;
  for (char c : t) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    ++digits;
    if (point && decimals > scale)
      continue;                             // the first digit beyond the scale decides the rounding
    if (v >= kMaxUnits / 10) return false;  // beyond any precision
    v = v * 10 + (c - '0');
    if (point) ++decimals;
  }
  if (digits == 0) return false;
  if (!rescale(v, decimals, scale)) return false;
  out = negative ? -v : v;
  return true;
}

enum class Read { Ok, Null, NotNumber, Overflow };

Read readUnits(sqlite3_value* v, int scale, Units& out) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
      return Read::Null;
    case SQLITE_INTEGER:
      out = sqlite3_value_int64(v);
      return scaleUp(out, scale) ? Read::Ok : Read::Overflow;
    case SQLITE_FLOAT: {
      // the shortest text that reads back as this number holds the decimal it stands for
      double x = sqlite3_value_double(v);
      if (!std::isfinite(x)) return Read::Overflow;
      char buf[64];
      for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, x);
        if (std::strtod(buf, nullptr) == x) break;
      }
      std::string text = buf;
      size_t e = text.find_first_of("eE");
      if (e == std::string::npos) return parseText(text, scale, out) ? Read::Ok : Read::Overflow;
      int exponent = std::atoi(text.c_str() + e + 1);
      text.resize(e);
      int at = scale + exponent;
      if (at < 0) {
        // below one unit of the scale: rounded half away from zero to one unit or to none
        const bool halfOrMore = std::fabs(x) * std::pow(10.0, scale) >= 0.5;
        out = halfOrMore ? (x < 0 ? -1 : 1) : 0;
        return Read::Ok;
      }
      if (!parseText(text, at, out)) return Read::Overflow;
      return Read::Ok;
    }
    default: {
      const unsigned char* t = sqlite3_value_text(v);
      std::string_view s(t ? reinterpret_cast<const char*>(t) : "",
                         static_cast<size_t>(sqlite3_value_bytes(v)));
      return parseText(s, scale, out) ? Read::Ok : Read::NotNumber;
    }
  }
}

std::string unitsText(Units v, int scale) {
  bool negative = v < 0;
  std::string digits;
  Units a = negative ? -v : v;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(a % 10)));
    a /= 10;
  } while (a != 0);
  if (scale > 0) {
    if (static_cast<int>(digits.size()) <= scale)
      digits.insert(0, static_cast<size_t>(scale + 1) - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(scale), ".");
  }
  return negative ? "-" + digits : digits;
}

void resultUnits(sqlite3_context* ctx, Units v, int scale) {
  Units whole = v;
  if (scale == 0 || (v % pow10(scale)) == 0) {
    whole = scale == 0 ? v : v / pow10(scale);
    if (whole >= INT64_MIN && whole <= INT64_MAX) {
      sqlite3_result_int64(ctx, static_cast<int64_t>(whole));
      return;
    }
  }
  sqlite3_result_double(ctx, std::strtod(unitsText(v, scale).c_str(), nullptr));
}

bool withinPrecision(Units v, int precision) { return (v < 0 ? -v : v) < pow10(precision); }

// the largest MONEY and SMALLMONEY values, in units of 1/10000
constexpr int64_t kMoneyMax = INT64_MAX;
constexpr int64_t kSmallMoneyMax = 2147483647;

bool fits(Units v, int scale, int precision, const std::string& type) {
  if (type == "money") return v <= kMoneyMax && v >= -static_cast<Units>(kMoneyMax) - 1;
  if (type == "smallmoney")
    return v <= kSmallMoneyMax && v >= -static_cast<Units>(kSmallMoneyMax) - 1;
  (void)scale;
  return withinPrecision(v, precision);
}

std::string argText(sqlite3_value* v, const char* fallback) {
  return sqlite3_value_type(v) == SQLITE_NULL ? fallback : textOf(v);
}

void overflow(sqlite3_context* ctx, const std::string& from, const std::string& type) {
  resultError(ctx, 8115,
              "Arithmetic overflow error converting " + from + " to data type " + type + ".");
}

void toDecimal(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  int scale = sqlite3_value_int(argv[1]);
  int precision = argc > 2 ? sqlite3_value_int(argv[2]) : 38;
  std::string type = argc > 3 ? argText(argv[3], "numeric") : "numeric";
  Units u = 0;
  switch (readUnits(argv[0], scale, u)) {
    case Read::Null:
      return;
    case Read::NotNumber:
      resultError(ctx, 8114, "Error converting data type varchar to " + type + ".");
      return;
    case Read::Overflow:
      overflow(ctx, "numeric", type);
      return;
    case Read::Ok:
      break;
  }
  if (!fits(u, scale, precision, type)) {
    std::string from = sqlite3_value_type(argv[0]) == SQLITE_INTEGER ? "int"
                       : sqlite3_value_type(argv[0]) == SQLITE_FLOAT ? "float"
                                                                     : "numeric";
    if (type != "numeric") from = "expression";
    overflow(ctx, from, type);
    return;
  }
  resultUnits(ctx, u, scale);
}

void decimalOp(sqlite3_context* ctx, int, sqlite3_value** argv) {
  std::string op = textOf(argv[0]);
  int sa = sqlite3_value_int(argv[2]), sb = sqlite3_value_int(argv[4]);
  int s = sqlite3_value_int(argv[5]), p = sqlite3_value_int(argv[6]);
  std::string type = argText(argv[7], "numeric");
  Units a = 0, b = 0;
  Read ra = readUnits(argv[1], sa, a), rb = readUnits(argv[3], sb, b);
  if (ra == Read::Null || rb == Read::Null) return;
  if (ra == Read::NotNumber || rb == Read::NotNumber) {
    resultError(ctx, 8114, "Error converting data type varchar to " + type + ".");
    return;
  }
  if (ra == Read::Overflow || rb == Read::Overflow) {
    overflow(ctx, "expression", type);
    return;
  }
  Units r = 0;
  bool ok = true;
  if (op == "+" || op == "-") {
    int common = std::max(sa, sb);
    ok = rescale(a, sa, common) && rescale(b, sb, common);
    ok = ok && !(op == "+" ? __builtin_add_overflow(a, b, &r) : __builtin_sub_overflow(a, b, &r));
    ok = ok && rescale(r, common, s);
  } else if (op == "*") {
    ok = !__builtin_mul_overflow(a, b, &r) && rescale(r, sa + sb, s);
  } else {
    if (b == 0) {
      resultError(ctx, 8134, "Divide by zero error encountered.");
      return;
    }
    if (op == "%") {
      int common = std::max(sa, sb);
      ok = rescale(a, sa, common) && rescale(b, sb, common);
      r = ok ? a % b : 0;
      ok = ok && rescale(r, common, s);
    } else {
      // a/10^sa / (b/10^sb) at scale s is a * 10^(s + sb - sa) / b; SQL Server cuts the
      // digits beyond the scale of a quotient off
      int shift = s + sb - sa;
      Units num = a, den = b;
      ok = shift >= 0 ? scaleUp(num, shift) : scaleUp(den, -shift);
      if (ok) {
        r = num / den;
      } else {
        // beyond 128 bits: the nearest number is the best this carrier holds
        long double x =
            static_cast<long double>(a) / static_cast<long double>(b) * powl(10.0L, shift);
        ok = fabsl(x) < static_cast<long double>(kMaxUnits);
        r = ok ? static_cast<Units>(truncl(x)) : 0;
      }
    }
  }
  if (!ok || !fits(r, s, p, type)) {
    overflow(ctx, "expression", type);
    return;
  }
  resultUnits(ctx, r, s);
}

void intCheck(sqlite3_context* ctx, int, sqlite3_value** argv) {
  int t = sqlite3_value_type(argv[0]);
  if (t == SQLITE_NULL) return;
  std::string type = textOf(argv[1]);
  int64_t lo = INT32_MIN, hi = INT32_MAX;
  if (type == "bigint") {
    lo = INT64_MIN;
    hi = INT64_MAX;
  } else if (type == "smallint") {
    lo = -32768;
    hi = 32767;
  } else if (type == "tinyint") {
    lo = 0;
    hi = 255;
  }
  // SQLite turns a 64-bit overflow into a real
  if (t != SQLITE_INTEGER || sqlite3_value_int64(argv[0]) < lo ||
      sqlite3_value_int64(argv[0]) > hi) {
    if (t != SQLITE_INTEGER && t != SQLITE_FLOAT) {
      sqlite3_result_value(ctx, argv[0]);
      return;
    }
    overflow(ctx, "expression", type);
    return;
  }
  sqlite3_result_value(ctx, argv[0]);
}

struct Sum {
  Units total = 0;
  int64_t count = 0;
  int scale = 0;
  bool overflowed = false;
  bool bad = false;
};

// SQLite's memory for an aggregate is aligned for 8 bytes; the 128-bit total wants 16. The
// memory comes zeroed, which is an empty sum.
Sum* sumOf(sqlite3_context* ctx, bool create) {
  void* raw =
      sqlite3_aggregate_context(ctx, create ? static_cast<int>(sizeof(Sum) + alignof(Sum)) : 0);
  if (!raw) return nullptr;
  auto at = reinterpret_cast<uintptr_t>(raw);
  return reinterpret_cast<Sum*>((at + alignof(Sum) - 1) & ~(uintptr_t{alignof(Sum)} - 1));
}

void sumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
  Sum* sum = sumOf(ctx, true);
  if (!sum) return;
  sum->scale = sqlite3_value_int(argv[1]);
  Units u = 0;
  Read r = readUnits(argv[0], sum->scale, u);
  if (r == Read::Null) return;
  if (r == Read::NotNumber) sum->bad = true;
  if (r == Read::Overflow || __builtin_add_overflow(sum->total, u, &sum->total))
    sum->overflowed = true;
  ++sum->count;
}

// the sum so far, false (the error reported) when it cannot be given
bool sumResult(sqlite3_context* ctx, Sum*& sum) {
  sum = sumOf(ctx, false);
  if (!sum || sum->count == 0) return false;  // no rows: NULL
  if (sum->bad) {
    resultError(ctx, 8114, "Error converting data type varchar to numeric.");
    return false;
  }
  if (sum->overflowed || !withinPrecision(sum->total, 38)) {
    overflow(ctx, "expression", "numeric");
    return false;
  }
  return true;
}

void sumFinal(sqlite3_context* ctx) {
  Sum* sum = nullptr;
  if (sumResult(ctx, sum)) resultUnits(ctx, sum->total, sum->scale);
}

// AVG: the sum at the scale of the result divided by the count, digits beyond it cut off
void avgStep(sqlite3_context* ctx, int, sqlite3_value** argv) { sumStep(ctx, 2, argv); }

void avgFinal(sqlite3_context* ctx) {
  Sum* sum = nullptr;
  if (!sumResult(ctx, sum)) return;
  int resultScale = std::max(sum->scale, 6);
  Units total = sum->total;
  if (!rescale(total, sum->scale, resultScale)) {
    overflow(ctx, "expression", "numeric");
    return;
  }
  resultUnits(ctx, total / sum->count, resultScale);
}

}  // namespace

void registerDecimalFunctions(sqlite3* db) {
  static const FunctionDef defs[] = {
      {"tsql_decimal", 2, toDecimal, true},
      {"tsql_decimal", 4, toDecimal, true},
      {"tsql_decop", 8, decimalOp, true},
      {"tsql_intcheck", 2, intCheck, true},
  };
  registerFunctions(db, defs, nullptr);
  int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC;
  sqlite3_create_function(db, "tsql_decsum", 2, flags, nullptr, nullptr, sumStep, sumFinal);
  sqlite3_create_function(db, "tsql_decavg", 2, flags, nullptr, nullptr, avgStep, avgFinal);
}

}  // namespace tsql::detail
