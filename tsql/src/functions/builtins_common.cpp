// Shared helpers of the functions and the case-insensitive collation tsql_ci.
#include <sqlite3.h>

#include <cstdio>

#include "functions/builtins.h"
#include "support/text_fold.h"

namespace tsql::detail {

void registerFunctions(sqlite3* db, const FunctionDef* defs, size_t count, void* userData) {
  for (size_t i = 0; i < count; ++i) {
    const FunctionDef& d = defs[i];
    int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function(db, d.name, d.args, flags, userData, d.fn, nullptr, nullptr);
  }
}

void resultError(sqlite3_context* ctx, int number, const std::string& message) {
  std::string m = std::string(kFunctionErrorPrefix) + std::to_string(number) + ":" + message;
  sqlite3_result_error(ctx, m.c_str(), static_cast<int>(m.size()));
}

Value valueOf(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return Value::integer(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
      return Value::real(sqlite3_value_double(v));
    case SQLITE_TEXT:
      return Value::str(std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                    sqlite3_value_bytes(v)));
    case SQLITE_BLOB: {
      const char* p = static_cast<const char*>(sqlite3_value_blob(v));
      return Value::blob(std::string(p ? p : "", sqlite3_value_bytes(v)));
    }
    default:
      return Value::null();
  }
}

void resultValue(sqlite3_context* ctx, const Value& v) {
  switch (v.kind) {
    case Value::Kind::Null:
      sqlite3_result_null(ctx);
      break;
    case Value::Kind::Integer:
      sqlite3_result_int64(ctx, v.i);
      break;
    case Value::Kind::Real:
      sqlite3_result_double(ctx, v.r);
      break;
    case Value::Kind::Text:
      sqlite3_result_text(ctx, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
      break;
    case Value::Kind::Blob:
      sqlite3_result_blob(ctx, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
      break;
  }
}

std::string textOf(sqlite3_value* v) {
  const unsigned char* t = sqlite3_value_text(v);
  return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v)) : std::string();
}

namespace {

int collateCi(void*, int la, const void* a, int lb, const void* b) {
  return compareCi(std::string_view(static_cast<const char*>(a), la),
                   std::string_view(static_cast<const char*>(b), lb));
}

// like(pattern, text [, escape]): the LIKE operator with T-SQL's patterns, case-insensitive
void likeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return;
  char32_t esc = 0;
  if (argc == 3) {
    if (sqlite3_value_type(argv[2]) == SQLITE_NULL) return;
    auto e = decodeUtf8(textOf(argv[2]));
    if (e.size() != 1) {
      resultError(ctx, 506,
                  "The invalid escape character \"" + textOf(argv[2]) +
                      "\" was specified in a LIKE predicate.");
      return;
    }
    esc = e[0];
  }
  sqlite3_result_int(ctx, likeMatch(textOf(argv[0]), textOf(argv[1]), esc) ? 1 : 0);
}

}  // namespace

void registerCollation(sqlite3* db) {
  sqlite3_create_collation(db, "tsql_ci", SQLITE_UTF8, nullptr, collateCi);
  int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  sqlite3_create_function(db, "like", 2, flags, nullptr, likeFn, nullptr, nullptr);
  sqlite3_create_function(db, "like", 3, flags, nullptr, likeFn, nullptr, nullptr);
}

}  // namespace tsql::detail

namespace tsql::detail {

bool parseNumber(std::string_view text, Value& out) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r' || text[b] == '\n')) ++b;
  while (e > b &&
         (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r' || text[e - 1] == '\n'))
    --e;
  std::string_view t = text.substr(b, e - b);
  if (t.empty()) return false;
  size_t i = 0;
  if (t[0] == '+' || t[0] == '-') ++i;
  size_t digits = 0, dots = 0;
  bool exp = false;
  for (size_t k = i; k < t.size(); ++k) {
    char c = t[k];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !exp) {
      ++dots;
    } else if ((c == 'e' || c == 'E') && digits && !exp) {
      exp = true;
      if (k + 1 < t.size() && (t[k + 1] == '+' || t[k + 1] == '-')) ++k;
      if (k + 1 >= t.size()) return false;
    } else {
      return false;
    }
  }
  if (!digits || dots > 1) return false;
  std::string s(t);
  if (!dots && !exp && s.size() < 19) {
    out = Value::integer(std::stoll(s));
    return true;
  }
  out = Value::real(std::strtod(s.c_str(), nullptr));
  return true;
}

std::string numberText(const Value& v) {
  if (v.kind == Value::Kind::Integer) return std::to_string(v.i);
  if (v.kind == Value::Kind::Real) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v.r);
    return buf;
  }
  return v.text;
}

}  // namespace tsql::detail
