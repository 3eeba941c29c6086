// APPLOCK_MODE(principal, resource, owner) and APPLOCK_TEST(principal, resource, mode, owner):
// the mode of an application lock the session holds ("NoLock" for none) and whether a mode
// could be granted now (1) or not (0), from the session's application locks (app_locks.h).
#include <sqlite3.h>

#include "functions/builtins.h"
#include "support/ascii_case.h"

namespace tsql::detail {

namespace {

FunctionHost& hostOf(sqlite3_context* ctx) {
  return *static_cast<FunctionHost*>(sqlite3_user_data(ctx));
}

void appLockMode(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return;
  bool session = iequals(textOf(argv[2]), "Session");
  std::string mode = hostOf(ctx).appLockMode(textOf(argv[1]), session);
  sqlite3_result_text(ctx, mode.data(), static_cast<int>(mode.size()), SQLITE_TRANSIENT);
}

void appLockTest(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return;
  sqlite3_result_int(ctx, hostOf(ctx).appLockTest(textOf(argv[1]), textOf(argv[2])) ? 1 : 0);
}

}  // namespace

void registerAppLockFunctions(sqlite3* db, FunctionHost* host) {
  static const FunctionDef defs[] = {{"tsql_applock_mode", 3, appLockMode, false},
                                     {"tsql_applock_test", 4, appLockTest, false}};
  registerFunctions(db, defs, host);
}

}  // namespace tsql::detail
