// CAST and CONVERT to numbers, bits and texts with T-SQL's errors for values that do not fit.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "functions/builtins.h"
#include "support/ascii_case.h"
#include "support/text_fold.h"

namespace tsql::detail {

namespace {

void resultText(sqlite3_context* ctx, const std::string& s) {
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

std::string typeLabel(sqlite3_value* v) {
  return sqlite3_value_type(v) == SQLITE_TEXT ? "varchar" : "numeric";
}

void toInt(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  std::string type = argc > 1 ? textOf(argv[1]) : "int";
  Value v = valueOf(argv[0]);
  int64_t n = 0;
  if (v.kind == Value::Kind::Integer) {
    n = v.i;
  } else if (v.kind == Value::Kind::Real) {
    if (std::fabs(v.r) > 9.2e18) {
      resultError(ctx, 8115,
                  "Arithmetic overflow error converting float to data type " + type + ".");
      return;
    }
    n = static_cast<int64_t>(std::trunc(v.r));
  } else {
    Value p;
    std::string s = v.text;
    // the empty text (or blanks) is 0 as an integer in SQL Server
    if (s.find_first_not_of(" \t") == std::string::npos) {
      sqlite3_result_int64(ctx, 0);
      return;
    }
    if (!parseNumber(s, p) || p.kind != Value::Kind::Integer) {
      resultError(ctx, 245,
                  "Conversion failed when converting the " + typeLabel(argv[0]) + " value '" + s +
                      "' to data type " + type + ".");
      return;
    }
    n = p.i;
  }
  int64_t lo = INT32_MIN, hi = INT32_MAX;
  if (type == "tinyint") {
    lo = 0;
    hi = 255;
  } else if (type == "smallint") {
    lo = -32768;
    hi = 32767;
  } else if (type == "bigint") {
    lo = INT64_MIN;
    hi = INT64_MAX;
  }
  if (n < lo || n > hi) {
    // SQL Server's wording depends on what is converted: a text overflows an "INT1/INT2/int
    // column", a whole number going into SMALLINT or TINYINT names its value
    bool narrow = type == "tinyint" || type == "smallint";
    if (v.kind == Value::Kind::Text)
      resultError(ctx, narrow ? 244 : 248,
                  "The conversion of the varchar value '" + v.text + "' overflowed an " +
                      (type == "tinyint"    ? "INT1"
                       : type == "smallint" ? "INT2"
                                            : type) +
                      " column. Use a larger integer column.");
    else if (narrow && v.kind == Value::Kind::Integer)
      resultError(ctx, 220,
                  "Arithmetic overflow error for data type " + type +
                      ", value = " + std::to_string(n) + ".");
    else
      resultError(ctx, 8115,
                  "Arithmetic overflow error converting expression to data type " + type + ".");
    return;
  }
  sqlite3_result_int64(ctx, n);
}

void toBit(sqlite3_context* ctx, int, sqlite3_value** argv) {
  int t = sqlite3_value_type(argv[0]);
  if (t == SQLITE_NULL) return;
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
    sqlite3_result_int(ctx, sqlite3_value_double(argv[0]) != 0.0 ? 1 : 0);
    return;
  }
  std::string s = textOf(argv[0]);
  std::string l = toLowerAscii(s);
  while (!l.empty() && l.back() == ' ') l.pop_back();
  if (l == "true") {
    sqlite3_result_int(ctx, 1);
    return;
  }
  if (l == "false") {
    sqlite3_result_int(ctx, 0);
    return;
  }
  Value p;
  if (parseNumber(s, p)) {
    sqlite3_result_int(ctx, (p.kind == Value::Kind::Integer ? p.i != 0 : p.r != 0.0) ? 1 : 0);
    return;
  }
  resultError(ctx, 245,
              "Conversion failed when converting the varchar value '" + s + "' to data type bit.");
}

bool numberOf(sqlite3_context* ctx, sqlite3_value* v, double& out, const char* target) {
  int t = sqlite3_value_type(v);
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
    out = sqlite3_value_double(v);
    return true;
  }
  Value p;
  std::string s = textOf(v);
  if (parseNumber(s, p)) {
    out = p.kind == Value::Kind::Integer ? static_cast<double>(p.i) : p.r;
    return true;
  }
  resultError(ctx, 8114, std::string("Error converting data type varchar to ") + target + ".");
  return false;
}

void toFloat(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  double x;
  if (numberOf(ctx, argv[0], x, "float")) sqlite3_result_double(ctx, x);
}

// tsql_str(value, length, fixed, style)
void toStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  int len = argc > 1 ? sqlite3_value_int(argv[1]) : 30;
  bool fixed = argc > 2 && sqlite3_value_int(argv[2]) != 0;
  Value v = valueOf(argv[0]);
  std::string s = numberText(v);
  if (len >= 0) {
    auto cps = decodeUtf8(s);
    if (static_cast<int>(cps.size()) > len) {
      if (v.kind == Value::Kind::Integer || v.kind == Value::Kind::Real) {
        // a number that does not fit becomes "*" in SQL Server
        resultText(ctx, "*");
        return;
      }
      cps.resize(static_cast<size_t>(len));
      s = encodeUtf8(cps);
    } else if (fixed) {
      s.append(static_cast<size_t>(len) - cps.size(), ' ');
    }
  }
  resultText(ctx, s);
}

// a number with a fixed count of decimals, as text
void toFixed(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  double x;
  if (!numberOf(ctx, argv[0], x, "numeric")) return;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", std::clamp(sqlite3_value_int(argv[1]), 0, 18), x);
  resultText(ctx, buf);
}

void toGuid(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  std::string s = textOf(argv[0]);
  std::string t = s;
  if (t.size() == 38 && t.front() == '{' && t.back() == '}') t = t.substr(1, 36);
  bool ok = t.size() == 36;
  for (size_t i = 0; ok && i < t.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23)
      ok = t[i] == '-';
    else
      ok = std::isxdigit(static_cast<unsigned char>(t[i])) != 0;
  }
  if (!ok) {
    resultError(ctx, 8169,
                "Conversion failed when converting from a character string to uniqueidentifier.");
    return;
  }
  resultText(ctx, toUpperAscii(t));
}

}  // namespace

void registerConvertFunctions(sqlite3* db, FunctionHost*) {
  static const FunctionDef defs[] = {
      {"tsql_int", -1, toInt, true},    {"tsql_bit", 1, toBit, true},
      {"tsql_float", 1, toFloat, true}, {"tsql_str", -1, toStr, true},
      {"tsql_guid", 1, toGuid, true},   {"tsql_fixed", 2, toFixed, true},
  };
  registerFunctions(db, defs, nullptr);
}

}  // namespace tsql::detail
