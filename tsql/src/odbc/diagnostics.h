#pragma once
// The diagnostic records ODBC keeps on a handle after a call: the SQLSTATE, the server's own
// error number and its text. They are read after every call, whatever it returned: errors come
// with SQL_ERROR, but the texts of PRINT and of informational RAISERROR come with
// SQL_SUCCESS_WITH_INFO and even SQL_NO_DATA, and a batch's later errors with SQLMoreResults.
#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <string>
#include <vector>

namespace com {
class Error;
}

namespace tsql::odbc {

struct DiagnosticRecord {
  std::string state;    // five characters: "42S02", "01000", ...
  int32_t native = 0;   // the server's own number of the message (SQL Server: 208, 50000, ...)
  std::string message;  // the server's text, without the driver's "[vendor][driver]" prefixes

  // A connection that no longer works (SQLSTATE class 08, or the server shut down).
  bool connectionLost() const;
  // A record that only says that a value was read in parts (01004): reading in chunks.
  bool partialRead() const { return state == "01004"; }
};

// Every record on the handle, in order; none when the call left none.
std::vector<DiagnosticRecord> readDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

// How a server numbers its errors.
enum class ErrorNumbers {
  Native,    // the record's native number is the server's error number (SQL Server)
  SqlState,  // the native number is the driver's own: the SQLSTATE gives SQL Server's number
};

// The error of a failed call: the server's number (see ErrorNumbers; -2147467259 when there is
// none), source tsql, the texts of every error record, and the statement when given.
// `password` is taken out of every text.
com::Error serverError(const std::vector<DiagnosticRecord>& errors, const std::string& statement,
                       const std::string& password, ErrorNumbers numbers);

}  // namespace tsql::odbc
