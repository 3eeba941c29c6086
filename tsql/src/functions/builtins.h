#pragma once
// The functions and the collation the translated SQL calls, registered on every connection.
#include <functional>
#include <string>
#include <vector>

#include "functions/dates.h"
#include "tsql/database.h"

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace tsql::detail {

// What the functions need from the session that runs the statement.
class FunctionHost {
 public:
  virtual ~FunctionHost() = default;
  virtual DateOrder dateOrder() const = 0;
  // SET ANSI_WARNINGS: ON refuses a value too long for its column (2628), OFF cuts it
  virtual bool ansiWarnings() const { return true; }
  // APPLOCK_MODE and APPLOCK_TEST: the mode this session holds, whether a mode could be granted
  virtual std::string appLockMode(const std::string& resource, bool session) { return "NoLock"; }
  virtual bool appLockTest(const std::string& resource, const std::string& mode) { return true; }
  // a scalar function stored in the database (CREATE FUNCTION)
  virtual Value callUserFunction(const std::string& name, const std::vector<Value>& args) = 0;
};

void registerCollation(sqlite3* db);
void registerTextFunctions(sqlite3* db);
void registerDateFunctions(sqlite3* db, FunctionHost* host);
void registerConvertFunctions(sqlite3* db, FunctionHost* host);
void registerDecimalFunctions(sqlite3* db);
void registerCatalogFunctions(sqlite3* db);
void registerUserFunctionBridge(sqlite3* db, FunctionHost* host);
void registerConstructFunctions(sqlite3* db);  // recursion levels, STRING_AGG, FOR XML
void registerColumnLengthFunctions(sqlite3* db, FunctionHost* host);  // tsql_fit
void registerAppLockFunctions(sqlite3* db, FunctionHost* host);       // APPLOCK_MODE, APPLOCK_TEST

// --- helpers shared by the function files ---
// Reports a T-SQL error from inside a function; sqliteError() recovers number and text.
void resultError(sqlite3_context* ctx, int number, const std::string& message);
Value valueOf(sqlite3_value* v);
void resultValue(sqlite3_context* ctx, const Value& v);
std::string textOf(sqlite3_value* v);  // the text form of any value
// A function of the layer: its SQL name, argument count (-1 = any) and implementation.
struct FunctionDef {
  const char* name;
  int args;
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
  bool deterministic;
};
// Registers the functions; all may be used in schema objects (SQLITE_INNOCUOUS).
void registerFunctions(sqlite3* db, const FunctionDef* defs, size_t count, void* userData);
template <size_t N>
void registerFunctions(sqlite3* db, const FunctionDef (&defs)[N], void* userData) {
  registerFunctions(db, defs, N, userData);
}
// The prefix resultError puts before the message: "tsql-error:<number>:"
inline constexpr const char* kFunctionErrorPrefix = "tsql-error:";

}  // namespace tsql::detail

namespace tsql::detail {
// T-SQL's reading of a number from text (blanks around allowed): integer or real.
bool parseNumber(std::string_view text, Value& out);
// The text SQL Server gives a number when it becomes text.
std::string numberText(const Value& v);
}  // namespace tsql::detail

namespace tsql::detail {
std::string formatMessage(const std::string& format, const std::vector<Value>& args);
}
