// tsql_fit: a value written into a VARCHAR(n), NVARCHAR(n), CHAR(n), VARBINARY(n) or BINARY(n)
// column. With ANSI_WARNINGS ON (what an ODBC login sets) a longer value is refused with 2628
// and the statement writes nothing; with ANSI_WARNINGS OFF it is cut to the column's length.
// Blanks beyond the length are cut without an error, as SQL Server does. Lengths count
// characters for texts and bytes for binary values.
#include <sqlite3.h>

#include "functions/builtins.h"
#include "support/text_fold.h"

namespace tsql::detail {

namespace {

// The first `n` characters of UTF-8 text `s` (the whole text when it is shorter).
std::string_view firstCharacters(std::string_view s, int64_t n) {
  size_t i = 0;
  for (int64_t count = 0; i < s.size() && count < n; ++count) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

std::string hexOf(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out = "0x";
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// tsql_fit(value, length, binary, table, column)
void fit(sqlite3_context* ctx, int, sqlite3_value** argv) {
  int type = sqlite3_value_type(argv[0]);
  if (type == SQLITE_NULL) return;
  int64_t length = sqlite3_value_int64(argv[1]);
  bool binary = sqlite3_value_int(argv[2]) != 0;
  std::string_view kept;
  std::string text;
  bool cut = false;
  if (binary && type == SQLITE_BLOB) {
    const char* p = static_cast<const char*>(sqlite3_value_blob(argv[0]));
    std::string_view bytes(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(argv[0])));
    if (static_cast<int64_t>(bytes.size()) <= length) return sqlite3_result_value(ctx, argv[0]);
    kept = bytes.substr(0, static_cast<size_t>(length));
    cut = true;
    if (static_cast<const FunctionHost*>(sqlite3_user_data(ctx))->ansiWarnings())
      return resultError(ctx, 2628,
                         "String or binary data would be truncated in table '" + textOf(argv[3]) +
                             "', column '" + textOf(argv[4]) + "'. Truncated value: '" +
                             hexOf(kept) + "'.");
    return sqlite3_result_blob(ctx, kept.data(), static_cast<int>(kept.size()), SQLITE_TRANSIENT);
  }
  if (type != SQLITE_TEXT && type != SQLITE_BLOB) {
    // a number becomes text of the column; only a long one can fail
    text = textOf(argv[0]);
    if (static_cast<int64_t>(text.size()) <= length) return sqlite3_result_value(ctx, argv[0]);
  } else {
    text = textOf(argv[0]);
  }
  kept = firstCharacters(text, length);
  if (kept.size() == text.size()) return sqlite3_result_value(ctx, argv[0]);
  std::string_view rest = std::string_view(text).substr(kept.size());
  cut = rest.find_first_not_of(' ') != std::string_view::npos;
  if (cut && static_cast<const FunctionHost*>(sqlite3_user_data(ctx))->ansiWarnings())
    return resultError(ctx, 2628,
                       "String or binary data would be truncated in table '" + textOf(argv[3]) +
                           "', column '" + textOf(argv[4]) + "'. Truncated value: '" +
                           std::string(kept) + "'.");
  sqlite3_result_text(ctx, kept.data(), static_cast<int>(kept.size()), SQLITE_TRANSIENT);
}

}  // namespace

void registerColumnLengthFunctions(sqlite3* db, FunctionHost* host) {
  static const FunctionDef defs[] = {{"tsql_fit", 5, fit, false}};
  registerFunctions(db, defs, host);
}

}  // namespace tsql::detail
