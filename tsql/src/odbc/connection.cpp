// Connecting to a server over ODBC and reading what every call reports.
//
// The session a connection gets, as the suite's logins have it on SQL Server:
// - texts cross as UTF-16 through the wide calls (and FreeTDS is told ClientCharset=UTF-8), so
//   the client character set is Unicode whatever the machine's locale;
// - SET LANGUAGE Deutsch (German names of months and days, German messages where the server
//   has them) and then SET DATEFORMAT dmy, so that '01.07.2021' is the first of July;
// - the ANSI options every ODBC login implies: ANSI_NULLS, ANSI_PADDING, ANSI_WARNINGS,
//   ANSI_NULL_DFLT_ON, CONCAT_NULL_YIELDS_NULL and QUOTED_IDENTIFIER are ON,
//   IMPLICIT_TRANSACTIONS is OFF (autocommit); the driver sets them at login, nothing here does.
// - the protocol version is the driver's choice: FreeTDS takes the highest the server speaks
//   (7.4 for SQL Server 2012 and later) unless the connection string names one.
// On PostgreSQL the session reads dates day first (DateStyle ISO, DMY).
#include "odbc/connection.h"

#include "com/error.h"
#include "odbc/dialect_texts.h"
#include "odbc/wide_text.h"
#include "tsql/database.h"

namespace tsql::odbc {

namespace {

constexpr int32_t kCannotOpen = 4060;
constexpr int32_t kFailed = -2147467259;

// The states of warnings that only say how the driver did its work.
bool driverNote(const DiagnosticRecord& r) {
  return r.partialRead() || r.state == "01S02" || r.state == "01S07" || r.state == "01S00" ||
         r.state == "01S01" || r.state == "01004";
}

}  // namespace

Connection::Connection(ConnectionName name) : name_(std::move(name)) {
  auto fail = [&](const std::vector<DiagnosticRecord>& records) {
    std::string why;
    for (const auto& r : records)
      if (!driverNote(r)) why += (why.empty() ? "" : " ") + r.message + " [" + r.state + "]";
    if (why.empty()) why = "the driver gave no reason.";
    throw com::Error(
        kCannotOpen, std::string(kErrorSource),
        withoutPassword("Cannot open database \"" + name_.shown + "\": " + why, name_.password));
  };
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)))
    fail({{"HY001", 0, "no ODBC environment could be made."}});
  SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_)))
    fail(readDiagnostics(SQL_HANDLE_ENV, env_));
  SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
  WideText in = toWide(name_.forDriver);
  SQLWCHAR out[1024];
  SQLSMALLINT outLength = 0;
  const SQLRETURN rc =
      SQLDriverConnectW(dbc_, nullptr, in.data(), static_cast<SQLSMALLINT>(in.size()), out,
                        static_cast<SQLSMALLINT>(std::size(out)), &outLength, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) fail(readDiagnostics(SQL_HANDLE_DBC, dbc_));
  connected_ = true;
  SQLWCHAR dbms[128] = {};
  SQLSMALLINT dbmsLength = 0;
  SQLGetInfoW(dbc_, SQL_DBMS_NAME, dbms, sizeof dbms, &dbmsLength);
  const std::string server = toUtf8(dbms, static_cast<size_t>(dbmsLength) / sizeof(SQLWCHAR));
  if (server.find("SQL Server") != std::string::npos)
    dialect_ = Dialect::SqlServer;
  else if (server.find("PostgreSQL") != std::string::npos)
    dialect_ = Dialect::PostgreSql;
  try {
    applySessionSettings();
  } catch (const com::Error& e) {
    throw com::Error(kCannotOpen, std::string(kErrorSource),
                     "Cannot open database \"" + name_.shown +
                         "\": the session settings were refused: " + e.description());
  }
}

Connection::~Connection() {
  if (connected_) {
    // A transaction still open is the server's to roll back when the session ends.
    SQLDisconnect(dbc_);
  }
  if (dbc_) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

void Connection::applySessionSettings() {
  const char* settings = dialectTexts(dialect_).sessionSettings;
  if (!*settings) return;
  SQLHSTMT st = SQL_NULL_HSTMT;
  check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st), SQL_HANDLE_DBC, dbc_, settings);
  WideText text = toWide(settings);
  // The server's notes on the change ("Changed language setting to Deutsch.") are not the
  // caller's messages: none is handed on before the connection is the caller's.
  CallOutcome outcome = collect(
      SQLExecDirectW(st, text.data(), static_cast<SQLINTEGER>(text.size())), SQL_HANDLE_STMT, st);
  while (!outcome.failed() && outcome.rc != SQL_NO_DATA)
    outcome = collect(SQLMoreResults(st), SQL_HANDLE_STMT, st);
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  if (outcome.failed()) throw error(outcome.errors, settings);
}

CallOutcome Connection::collect(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle) {
  CallOutcome out;
  out.rc = rc;
  if (rc == SQL_SUCCESS || rc == SQL_INVALID_HANDLE) return out;
  for (auto& r : readDiagnostics(handleType, handle)) {
    if (r.connectionLost()) lost_ = true;
    if (r.state.rfind("01", 0) != 0 && r.state != "00000")
      out.errors.push_back(std::move(r));
    else if (!driverNote(r) && messages_)
      messages_(withoutPassword(r.message, name_.password));
  }
  return out;
}

com::Error Connection::error(const std::vector<DiagnosticRecord>& errors,
                             const std::string& statement) const {
  // A statement stopped by stop() fails with the platform's words for why.
  const int stopped = stopped_.exchange(0);
  if (stopped == 1)
    return com::Error(-2147217842, std::string(kErrorSource),
                      "Operation was canceled. Statement: " + statement);
  if (stopped == 2)
    return com::Error(-2147217871, std::string(kErrorSource),
                      "Query timeout expired. Statement: " + statement);
  return serverError(
      errors, statement, name_.password,
      dialect_ == Dialect::SqlServer ? ErrorNumbers::Native : ErrorNumbers::SqlState);
}

void Connection::stop(bool timeOut) {
  if (const SQLHSTMT st = running_.load()) {
    stopped_.store(timeOut ? 2 : 1);
    SQLCancel(st);
  }
}

void Connection::check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle,
                       const std::string& statement) {
  CallOutcome outcome = collect(rc, handleType, handle);
  if (outcome.failed()) throw error(outcome.errors, statement);
}

void Connection::requireUsable() const {
  if (lost_)
    throw com::Error(kFailed, std::string(kErrorSource),
                     "The connection to the database server \"" + name_.shown +
                         "\" is lost; a transaction that was open on it is rolled back by the "
                         "server. Open the database again.");
}

void Connection::setAutocommit(bool on) {
  check(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF),
                          SQL_IS_UINTEGER),
        SQL_HANDLE_DBC, dbc_, on ? "autocommit on" : "autocommit off");
}

void Connection::endTransaction(bool commit) {
  check(SQLEndTran(SQL_HANDLE_DBC, dbc_, commit ? SQL_COMMIT : SQL_ROLLBACK), SQL_HANDLE_DBC, dbc_,
        commit ? "COMMIT TRANSACTION" : "ROLLBACK TRANSACTION");
}

}  // namespace tsql::odbc
