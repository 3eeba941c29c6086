#pragma once
// The statements the backend sends of its own, in the dialect of each server it knows: the
// session settings after connecting, the savepoint of a transaction inside an enclosing one,
// the key the server gave the last INSERT, and the application lock of a session. One table, so
// that what differs between servers stands in one place.
#include <string>

#include "odbc/connection.h"

namespace tsql::odbc {

struct DialectTexts {
  const char* sessionSettings;    // empty: none
  const char* savepointBegin;     // ... of the transaction named tsql_tran
  const char* savepointRelease;   // empty: the server keeps savepoints to the transaction's end
  const char* savepointRollback;  // back to the savepoint (then savepointRelease)
  const char* lastKey;            // one row, one column: the key of the connection's last INSERT
  // The session's exclusive lock of a resource without waiting: one row whose first column is
  // 0 or more when it was granted; empty when the server has no such locks.
  std::string (*lock)(const std::string& resource);
  std::string (*unlock)(const std::string& resource);
};

const DialectTexts& dialectTexts(Dialect dialect);

}  // namespace tsql::odbc
