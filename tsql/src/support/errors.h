#pragma once
// Errors inside the layer carry SQL Server's number, severity and message text; they become a
// com::Error (with the failing statement in the description) where they leave the layer, and
// are what a CATCH block sees through ERROR_NUMBER() and ERROR_MESSAGE().
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace com {
class Error;
}

namespace tsql::detail {

struct SqlError : std::exception {
  int32_t number = 0;
  int severity = 16;
  int state = 1;
  std::string message;    // SQL Server's wording
  std::string native;     // SQLite's own message, when it came from SQLite
  std::string statement;  // the T-SQL statement that failed
  std::string procedure;  // ERROR_PROCEDURE()
  int line = 0;
  int nesting = -1;     // the procedure nesting level it arose at (-1: not known yet)
  bool thrown = false;  // raised by THROW, which ends the batch outside TRY
  bool raised = false;  // raised by RAISERROR, which XACT_ABORT leaves alone
  // the errors that came after it in the same text; the caller sees them with the first
  std::vector<SqlError> further;

  SqlError(int32_t n, std::string msg) : number(n), message(std::move(msg)) {}
  const char* what() const noexcept override { return message.c_str(); }
};

[[noreturn]] void throwSql(int32_t number, std::string message);
// 3930: a write or COMMIT in a transaction an error has left uncommittable
[[noreturn]] void throwUncommittable();
[[noreturn]] void throwSyntax(int32_t number, std::string message, std::string_view near);
// The error of a failed SQLite call, translated into SQL Server's number and wording.
SqlError sqliteError(sqlite3* db, int rc, std::string_view sqliteSql);
// A duplicate key with the name of its constraint (2627) or unique index (2601); `detail` is
// what SQLite says after "UNIQUE constraint failed: ".
SqlError duplicateKeyError(sqlite3* db, const std::string& detail, bool primaryKey);
// "message (SQLite: native) Statement: text", then every further error in the form of SQL
// Server's client tools ("Msg 547, Level 16, State 0, Line 3", the message, the statement)
com::Error toComError(const SqlError& e);

// How far an error that no TRY catches reaches, as SQL Server classes its errors: most end only
// their statement (a key or constraint violation, RAISERROR, a division by zero), the batch goes
// on; a name that does not resolve when the statement runs ends its batch or procedure (Scope);
// conversion errors, THROW and every error under SET XACT_ABORT ON end the whole batch.
enum class ErrorReach { Statement, Scope, Batch };
ErrorReach reachOf(const SqlError& e, bool xactAbort);
// An error that ends the batch and rolls back the open transaction with it (outside TRY), or
// leaves it uncommittable (XACT_STATE() -1) for a CATCH block.
bool dooms(const SqlError& e, bool xactAbort);

}  // namespace tsql::detail
