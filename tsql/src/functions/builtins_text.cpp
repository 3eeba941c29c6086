// Text and number functions with T-SQL's behaviour: + on mixed values, LEN without trailing
// blanks, case-insensitive REPLACE and CHARINDEX, SUBSTRING positions, ROUND half away from 0.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "functions/builtins.h"
#include "support/text_fold.h"

namespace tsql::detail {

namespace {

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

bool anyNull(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
  return false;
}

bool numericArg(sqlite3_context* ctx, sqlite3_value* v, Value& out) {
  int t = sqlite3_value_type(v);
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
    out = valueOf(v);
    return true;
  }
  std::string s = textOf(v);
  if (parseNumber(s, out)) return true;
  resultError(ctx, 245,
              "Conversion failed when converting the varchar value '" + s + "' to data type int.");
  return false;
}

void add(sqlite3_context* ctx, int, sqlite3_value** argv) {
  int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
  if (ta == SQLITE_NULL || tb == SQLITE_NULL) return;
  if ((ta == SQLITE_TEXT || ta == SQLITE_BLOB) && (tb == SQLITE_TEXT || tb == SQLITE_BLOB)) {
    std::string r = textOf(argv[0]) + textOf(argv[1]);
    sqlite3_result_text(ctx, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
    return;
  }
  Value a, b;
  if (!numericArg(ctx, argv[0], a) || !numericArg(ctx, argv[1], b)) return;
  if (a.kind == Value::Kind::Integer && b.kind == Value::Kind::Integer) {
    sqlite3_result_int64(ctx, a.i + b.i);
    return;
  }
  double x = a.kind == Value::Kind::Integer ? static_cast<double>(a.i) : a.r;
  double y = b.kind == Value::Kind::Integer ? static_cast<double>(b.i) : b.r;
  sqlite3_result_double(ctx, x + y);
}

void divisor(sqlite3_context* ctx, int, sqlite3_value** argv) {
  int t = sqlite3_value_type(argv[0]);
  if ((t == SQLITE_INTEGER && sqlite3_value_int64(argv[0]) == 0) ||
      (t == SQLITE_FLOAT && sqlite3_value_double(argv[0]) == 0.0)) {
    resultError(ctx, 8134, "Divide by zero error encountered.");
    return;
  }
  sqlite3_result_value(ctx, argv[0]);
}

void resultText(sqlite3_context* ctx, const std::string& s) {
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void len(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  std::string s = textOf(argv[0]);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  sqlite3_result_int64(ctx, static_cast<int64_t>(utf8Length(s)));
}

// DATALENGTH(value, bytes a character, bytes of a fixed-size type): the bytes SQL Server keeps
// for the value. A VARCHAR keeps one byte a character (code page 1252), an NVARCHAR two a UTF-16
// unit; without a known type a whole number takes the bytes of INT or BIGINT, a float those of
// FLOAT.
void datalength(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  int type = sqlite3_value_type(argv[0]);
  if (type == SQLITE_NULL) return;
  int perChar = argc > 1 ? sqlite3_value_int(argv[1]) : 1;
  int fixed = argc > 2 ? sqlite3_value_int(argv[2]) : 0;
  if (fixed > 0) {
    sqlite3_result_int(ctx, fixed);
    return;
  }
  switch (type) {
    case SQLITE_INTEGER: {
      int64_t v = sqlite3_value_int64(argv[0]);
      sqlite3_result_int(ctx, v >= INT32_MIN && v <= INT32_MAX ? 4 : 8);
      return;
    }
    case SQLITE_FLOAT:
      sqlite3_result_int(ctx, 8);
      return;
    case SQLITE_BLOB:
      sqlite3_result_int64(ctx, sqlite3_value_bytes(argv[0]));
      return;
    default: {
      int64_t units = 0;
      for (char32_t c : decodeUtf8(textOf(argv[0]))) units += perChar == 2 && c > 0xFFFF ? 2 : 1;
      sqlite3_result_int64(ctx, units * perChar);
    }
  }
}

// tsql_pad(text, n): a CHAR(n) or NCHAR(n) value, filled with blanks to n characters
void pad(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  std::string s = textOf(argv[0]);
  size_t have = utf8Length(s), want = static_cast<size_t>(std::max(0, sqlite3_value_int(argv[1])));
  if (have < want) s.append(want - have, ' ');
  resultText(ctx, s);
}

void upper(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  resultText(ctx, toUpper(textOf(argv[0])));
}

void lower(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  resultText(ctx, toLower(textOf(argv[0])));
}

std::string slice(const std::vector<char32_t>& cps, int64_t from, int64_t count) {
  // from is 0-based and may be negative; count characters from there
  int64_t end = from + count;
  if (from < 0) from = 0;
  if (end > static_cast<int64_t>(cps.size())) end = static_cast<int64_t>(cps.size());
  std::string out;
  for (int64_t i = from; i < end; ++i) appendUtf8(out, cps[static_cast<size_t>(i)]);
  return out;
}

void substring(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  int64_t start = sqlite3_value_int64(argv[1]), count = sqlite3_value_int64(argv[2]);
  if (count < 0) {
    resultError(ctx, 537, "Invalid length parameter passed to the substring function.");
    return;
  }
  resultText(ctx, slice(decodeUtf8(textOf(argv[0])), start - 1, count));
}

void left(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  int64_t n = sqlite3_value_int64(argv[1]);
  if (n < 0) {
    resultError(ctx, 536, "Invalid length parameter passed to the left function.");
    return;
  }
  resultText(ctx, slice(decodeUtf8(textOf(argv[0])), 0, n));
}

void right(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  int64_t n = sqlite3_value_int64(argv[1]);
  if (n < 0) {
    resultError(ctx, 536, "Invalid length parameter passed to the right function.");
    return;
  }
  auto cps = decodeUtf8(textOf(argv[0]));
  int64_t size = static_cast<int64_t>(cps.size());
  resultText(ctx, slice(cps, n >= size ? 0 : size - n, n));
}

void replace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  resultText(ctx, replaceCi(textOf(argv[0]), textOf(argv[1]), textOf(argv[2])));
}

void charindex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  int64_t start = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
  sqlite3_result_int64(ctx, findCi(textOf(argv[0]), textOf(argv[1]), start));
}

void patindex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  std::string pattern = textOf(argv[0]);
  auto text = decodeUtf8(textOf(argv[1]));
  // the position of the first character from which the pattern (without its leading %) matches
  std::string_view p = pattern;
  bool leading = !p.empty() && p.front() == '%';
  if (leading) p.remove_prefix(1);
  for (size_t i = 0; i <= text.size(); ++i) {
    std::string rest =
        encodeUtf8(std::vector<char32_t>(text.begin() + static_cast<long>(i), text.end()));
    if (likeMatch(p, rest)) {
      sqlite3_result_int64(ctx, static_cast<int64_t>(i + 1));
      return;
    }
    if (!leading) break;
  }
  sqlite3_result_int64(ctx, 0);
}

void replicate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  int64_t n = sqlite3_value_int64(argv[1]);
  if (n < 0) return;
  std::string s = textOf(argv[0]), out;
  for (int64_t i = 0; i < n && out.size() < 100000000; ++i) out += s;
  resultText(ctx, out);
}

void space(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  int64_t n = sqlite3_value_int64(argv[0]);
  if (n < 0) return;
  resultText(ctx, std::string(static_cast<size_t>(std::min<int64_t>(n, 8000)), ' '));
}

void reverse(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  auto cps = decodeUtf8(textOf(argv[0]));
  std::reverse(cps.begin(), cps.end());
  resultText(ctx, encodeUtf8(cps));
}

void stuff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc - 1, argv)) return;
  auto cps = decodeUtf8(textOf(argv[0]));
  int64_t start = sqlite3_value_int64(argv[1]), n = sqlite3_value_int64(argv[2]);
  if (start < 1 || start > static_cast<int64_t>(cps.size()) || n < 0) return;
  std::string out = slice(cps, 0, start - 1) +
                    (sqlite3_value_type(argv[3]) == SQLITE_NULL ? "" : textOf(argv[3])) +
                    slice(cps, start - 1 + n, static_cast<int64_t>(cps.size()));
  resultText(ctx, out);
}

void concat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  std::string out;
  for (int i = 0; i < argc; ++i) {
    Value v = valueOf(argv[i]);
    if (!v.isNull()) out += numberText(v);
  }
  resultText(ctx, out);
}

void strnum(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  double x = sqlite3_value_double(argv[0]);
  int width = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
  int decimals = argc > 2 ? sqlite3_value_int(argv[2]) : 0;
  char buf[128];
  std::snprintf(buf, sizeof buf, "%*.*f", width, std::min(decimals, 16), x);
  std::string s = buf;
  if (static_cast<int>(s.size()) > width)
    s = std::string(static_cast<size_t>(std::max(width, 0)), '*');
  resultText(ctx, s);
}

void asciiFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  std::string s = textOf(argv[0]);
  if (s.empty()) return;
  auto cps = decodeUtf8(s);
  sqlite3_result_int64(ctx, static_cast<int64_t>(cps[0] < 256 ? cps[0] : '?'));
}

void unicodeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  auto cps = decodeUtf8(textOf(argv[0]));
  if (cps.empty()) return;
  sqlite3_result_int64(ctx, static_cast<int64_t>(cps[0]));
}

void charFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  int64_t c = sqlite3_value_int64(argv[0]);
  if (c < 0 || c > 0x10FFFF) return;
  std::string out;
  appendUtf8(out, static_cast<char32_t>(c));
  resultText(ctx, out);
}

void quotename(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  std::string s = textOf(argv[0]);
  std::string q = argc > 1 ? textOf(argv[1]) : "[";
  char open = q.empty() ? '[' : q[0];
  char close = open == '[' ? ']' : open == '(' ? ')' : open == '<' ? '>' : open == '{' ? '}' : open;
  std::string out(1, open);
  for (char c : s) {
    out += c;
    if (c == close) out += c;
  }
  out += close;
  resultText(ctx, out);
}

double roundHalfAway(double x, int digits) {
  double f = std::pow(10.0, digits);
  double y = x * f;
  // guard against the binary representation of halves such as 2.675
  double r = std::round(y + (y >= 0 ? 1e-9 : -1e-9));
  return r / f;
}

void roundFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc > 2 ? 2 : argc, argv)) return;
  int digits = sqlite3_value_int(argv[1]);
  bool truncate =
      argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL && sqlite3_value_int(argv[2]) != 0;
  Value v;
  if (!numericArg(ctx, argv[0], v)) return;
  if (v.kind == Value::Kind::Integer) {
    if (digits >= 0) {
      sqlite3_result_int64(ctx, v.i);
      return;
    }
    int64_t f = 1;
    for (int i = 0; i < -digits && i < 18; ++i) f *= 10;
    int64_t q = v.i / f * f;
    int64_t rest = v.i - q;
    if (!truncate && std::llabs(rest) * 2 >= f) q += v.i >= 0 ? f : -f;
    sqlite3_result_int64(ctx, q);
    return;
  }
  if (truncate) {
    double f = std::pow(10.0, digits);
    sqlite3_result_double(ctx, std::trunc(v.r * f) / f);
    return;
  }
  sqlite3_result_double(ctx, roundHalfAway(v.r, digits));
}

void unaryMath(sqlite3_context* ctx, sqlite3_value* arg, double (*f)(double), bool keepInteger) {
  if (sqlite3_value_type(arg) == SQLITE_NULL) return;
  Value v;
  if (!numericArg(ctx, arg, v)) return;
  if (v.kind == Value::Kind::Integer && keepInteger) {
    sqlite3_result_int64(ctx, v.i);
    return;
  }
  double x = v.kind == Value::Kind::Integer ? static_cast<double>(v.i) : v.r;
  sqlite3_result_double(ctx, f(x));
}

void floorFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  unaryMath(
      ctx, argv[0], [](double x) { return std::floor(x); }, true);
}
void ceilingFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  unaryMath(
      ctx, argv[0], [](double x) { return std::ceil(x); }, true);
}
void sqrtFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  unaryMath(
      ctx, argv[0], [](double x) { return std::sqrt(x); }, false);
}

void signFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  double x = sqlite3_value_double(argv[0]);
  sqlite3_result_int(ctx, x > 0 ? 1 : x < 0 ? -1 : 0);
}

void powerFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  sqlite3_result_double(ctx,
                        std::pow(sqlite3_value_double(argv[0]), sqlite3_value_double(argv[1])));
}

std::mt19937_64& rng() {
  thread_local std::mt19937_64 g{std::random_device{}()};
  return g;
}

void randFn(sqlite3_context* ctx, int, sqlite3_value**) {
  sqlite3_result_double(ctx, std::uniform_real_distribution<double>(0.0, 1.0)(rng()));
}

void newid(sqlite3_context* ctx, int, sqlite3_value**) {
  uint64_t a = rng()(), b = rng()();
  a = (a & ~0xF000ull) | 0x4000ull;                         // version 4
  b = (b & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // variant 10
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08X-%04X-%04X-%04X-%012llX", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                static_cast<unsigned>(b >> 48),
                static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
  resultText(ctx, buf);
}

void isnumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
  int t = sqlite3_value_type(argv[0]);
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
    sqlite3_result_int(ctx, 1);
    return;
  }
  Value v;
  sqlite3_result_int(ctx, t == SQLITE_TEXT && parseNumber(textOf(argv[0]), v) ? 1 : 0);
}

}  // namespace

// printf-like substitution of RAISERROR and FORMATMESSAGE: %s %d %i %u %x %%.
std::string formatMessage(const std::string& format, const std::vector<Value>& args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    if (format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < format.size() &&
           (std::string_view("-+ #0123456789.lhI").find(format[j]) != std::string_view::npos))
      ++j;
    if (j >= format.size()) {
      out += c;
      continue;
    }
    char spec = format[j];
    if (std::string_view("sdiuxXo").find(spec) == std::string_view::npos) {
      out += c;
      continue;
    }
    Value v = next < args.size() ? args[next] : Value::null();
    ++next;
    if (v.isNull())
      out += "(null)";
    else if (spec == 's')
      out += numberText(v);
    else {
      int64_t n = v.kind == Value::Kind::Integer ? v.i
                  : v.kind == Value::Kind::Real  ? static_cast<int64_t>(v.r)
                                                 : 0;
      if (v.kind == Value::Kind::Text) {
        Value p;
        if (parseNumber(v.text, p))
          n = p.kind == Value::Kind::Integer ? p.i : static_cast<int64_t>(p.r);
      }
      char buf[32];
      if (spec == 'x')
        std::snprintf(buf, sizeof buf, "%llx", static_cast<long long>(n));
      else if (spec == 'X')
        std::snprintf(buf, sizeof buf, "%llX", static_cast<long long>(n));
      else if (spec == 'o')
        std::snprintf(buf, sizeof buf, "%llo", static_cast<long long>(n));
      else
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(n));
      out += buf;
    }
    i = j;
  }
  return out;
}

namespace {

void formatmessageFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  std::vector<Value> args;
  for (int i = 1; i < argc; ++i) args.push_back(valueOf(argv[i]));
  resultText(ctx, formatMessage(textOf(argv[0]), args));
}

}  // namespace

void registerTextFunctions(sqlite3* db) {
  static const FunctionDef defs[] = {
      {"tsql_add", 2, add, true},
      {"tsql_divisor", 1, divisor, true},
      {"tsql_len", 1, len, true},
      {"tsql_datalength", -1, datalength, true},
      {"tsql_pad", 2, pad, true},
      {"tsql_upper", 1, upper, true},
      {"tsql_lower", 1, lower, true},
      {"tsql_substring", 3, substring, true},
      {"tsql_left", 2, left, true},
      {"tsql_right", 2, right, true},
      {"tsql_replace", 3, replace, true},
      {"tsql_charindex", 2, charindex, true},
      {"tsql_charindex", 3, charindex, true},
      {"tsql_patindex", 2, patindex, true},
      {"tsql_replicate", 2, replicate, true},
      {"tsql_space", 1, space, true},
      {"tsql_reverse", 1, reverse, true},
      {"tsql_stuff", 4, stuff, true},
      {"tsql_concat", -1, concat, true},
      {"tsql_strnum", -1, strnum, true},
      {"tsql_ascii", 1, asciiFn, true},
      {"tsql_unicode", 1, unicodeFn, true},
      {"tsql_char", 1, charFn, true},
      {"tsql_quotename", -1, quotename, true},
      {"tsql_round", -1, roundFn, true},
      {"tsql_floor", 1, floorFn, true},
      {"tsql_ceiling", 1, ceilingFn, true},
      {"tsql_power", 2, powerFn, true},
      {"tsql_sqrt", 1, sqrtFn, true},
      {"tsql_sign", 1, signFn, true},
      {"tsql_rand", -1, randFn, false},
      {"tsql_newid", 0, newid, false},
      {"tsql_isnumeric", 1, isnumeric, true},
      {"tsql_formatmessage", -1, formatmessageFn, true},
  };
  registerFunctions(db, defs, nullptr);
}

}  // namespace tsql::detail
