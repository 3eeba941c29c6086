#pragma once
// Errors inside the layer carry SQL Server's number, severity and message text; they become a
// com::Error (with the failing statement in the description) where they leave the layer, and
// are what a CATCH block sees through ERROR_NUMBER() and ERROR_MESSAGE().
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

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

  SqlError(int32_t n, std::string msg) : number(n), message(std::move(msg)) {}
  const char* what() const noexcept override { return message.c_str(); }
};

[[noreturn]] void throwSql(int32_t number, std::string message);
[[noreturn]] void throwSyntax(int32_t number, std::string message, std::string_view near);
// The error of a failed SQLite call, translated into SQL Server's number and wording.
SqlError sqliteError(sqlite3* db, int rc, std::string_view sqliteSql);
// A duplicate key with the name of its constraint (2627) or unique index (2601); `detail` is
// what SQLite says after "UNIQUE constraint failed: ".
SqlError duplicateKeyError(sqlite3* db, const std::string& detail, bool primaryKey);
// "message (SQLite: native) Statement: text"
com::Error toComError(const SqlError& e);

}  // namespace tsql::detail
