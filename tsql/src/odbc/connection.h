#pragma once
// One ODBC connection to a server: the environment and connection handles, the connect with the
// session settings the suite's logins use, which dialect the server speaks, and the one place
// where the diagnostic records of every call are read, handed on (messages) and turned into
// errors. A connection that broke is known as lost, and every later use fails clearly.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "odbc/connection_name.h"
#include "odbc/diagnostics.h"

namespace tsql::odbc {

enum class Dialect { SqlServer, PostgreSql, Other };

// The records of one call that are errors (not warnings or messages).
struct CallOutcome {
  SQLRETURN rc = SQL_SUCCESS;
  std::vector<DiagnosticRecord> errors;
  bool failed() const { return rc == SQL_ERROR || rc == SQL_INVALID_HANDLE; }
};

class Connection {
 public:
  // Connects; com::Error 4060 naming the connection (without its password) when it cannot.
  explicit Connection(ConnectionName name);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const ConnectionName& name() const { return name_; }
  Dialect dialect() const { return dialect_; }
  SQLHDBC handle() const { return dbc_; }

  // Reads every diagnostic record `rc` left on the handle: messages go to the handler, errors
  // are returned (and mark the connection lost when they say so).
  CallOutcome collect(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);
  // collect(), and throws the error of a failed call.
  void check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const std::string& statement);
  com::Error error(const std::vector<DiagnosticRecord>& errors, const std::string& statement) const;

  // Throws a clear error when the connection was lost.
  void requireUsable() const;
  bool lost() const { return lost_; }

  void setAutocommit(bool on);
  void endTransaction(bool commit);

  void setMessageHandler(std::function<void(const std::string&)> handler) {
    messages_ = std::move(handler);
  }

  // The statement handle at work now, for stop() from another thread.
  void setRunning(SQLHSTMT st) { running_.store(st); }
  // Cancels the statement at work (SQLCancel); its error then says why.
  void stop(bool timeOut);
  // Seconds after which the server stops a statement (SQL_ATTR_QUERY_TIMEOUT); 0: never.
  void setTimeLimit(double seconds) { timeLimit_ = seconds; }
  double timeLimit() const { return timeLimit_; }

 private:
  void applySessionSettings();
  ConnectionName name_;
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  Dialect dialect_ = Dialect::Other;
  bool connected_ = false;
  bool lost_ = false;
  std::function<void(const std::string&)> messages_;
  std::atomic<SQLHSTMT> running_{SQL_NULL_HSTMT};
  mutable std::atomic<int> stopped_{0};  // 0: not stopped, 1: cancelled, 2: timed out
  double timeLimit_ = 0;
};

}  // namespace tsql::odbc
