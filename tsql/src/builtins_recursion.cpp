// tsql_recursion(level, max): the level of a row that a recursive common table expression reaches
// from a row of `level`; raises SQL Server's error 530 when that passes MAXRECURSION (0: none).
#include <sqlite3.h>

#include "builtins.h"

namespace tsql::detail {

namespace {

void recursionFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  int64_t level = sqlite3_value_int64(argv[0]) + 1;
  int64_t max = sqlite3_value_int64(argv[1]);
  if (max > 0 && level > max) {
    resultError(ctx, 530,
                "The statement terminated. The maximum recursion " + std::to_string(max) +
                    " has been exhausted before statement completion.");
    return;
  }
  sqlite3_result_int64(ctx, level);
}

const FunctionDef kFunctions[] = {
    {"tsql_recursion", 2, recursionFn, false},
};

}  // namespace

void registerRecursionFunctions(sqlite3* db) { registerFunctions(db, kFunctions, nullptr); }

}  // namespace tsql::detail
