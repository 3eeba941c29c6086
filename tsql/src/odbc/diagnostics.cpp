// Reading ODBC's diagnostic records and making the layer's error of them.
#include "odbc/diagnostics.h"

#include "com/error.h"
#include "odbc/connection_name.h"
#include "odbc/wide_text.h"
#include "tsql/database.h"

namespace tsql::odbc {

namespace {

constexpr int32_t kFailed = -2147467259;  // no number of the server: the platform's failure

// "[unixODBC][FreeTDS][SQL Server]Invalid object name 'x'." -> "Invalid object name 'x'."
std::string withoutPrefixes(std::string text) {
  while (!text.empty() && text.front() == '[') {
    const size_t close = text.find(']');
    if (close == std::string::npos) break;
    text.erase(0, close + 1);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == ';'))
    text.pop_back();
  return text;
}

// SQL Server's number of what a SQLSTATE says, for servers whose native numbers are the
// driver's own.
int32_t numberOfState(const std::string& state) {
  static const struct {
    const char* state;
    int32_t number;
  } kStates[] = {
      {"42S02", 208},         {"42P01", 208},   // invalid object name
      {"42S22", 207},         {"42703", 207},   // invalid column name
      {"42601", 102},         {"42000", 102},   // incorrect syntax
      {"23505", 2627},                          // duplicate key
      {"23503", 547},         {"23502", 515},   // foreign key, NULL into NOT NULL
      {"22012", 8134},                          // division by zero
      {"40001", 1205},        {"40P01", 1205},  // deadlock victim
      {"42883", 195},                           // not a recognised function
      {"HY008", -2147217842},                   // the statement was cancelled
      {"HYT00", -2147217871},                   // the query time-out expired
      {"57014", -2147217871},                   // PostgreSQL: its statement time-out
  };
  for (const auto& s : kStates)
    if (state == s.state) return s.number;
  return kFailed;
}

}  // namespace

bool DiagnosticRecord::connectionLost() const {
  // 57P01..57P03: the server shut down or is shutting down (PostgreSQL's own states)
  return state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02" || state == "57P03" ||
         state == "HYT01";
}

std::vector<DiagnosticRecord> readDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
  std::vector<DiagnosticRecord> out;
  if (!handle) return out;
  for (SQLSMALLINT i = 1;; ++i) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    WideText message(512, 0);
    SQLRETURN rc = SQLGetDiagRecW(handleType, handle, i, state, &native, message.data(),
                                  static_cast<SQLSMALLINT>(message.size()), &length);
    if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
      message.assign(static_cast<size_t>(length) + 1, 0);
      rc = SQLGetDiagRecW(handleType, handle, i, state, &native, message.data(),
                          static_cast<SQLSMALLINT>(message.size()), &length);
    }
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) break;
    DiagnosticRecord r;
    r.state = toUtf8(state, 5);
    r.native = native;
    const size_t n =
        std::min(static_cast<size_t>(std::max<SQLSMALLINT>(length, 0)), message.size() - 1);
    r.message = withoutPrefixes(toUtf8(message.data(), n));
    out.push_back(std::move(r));
  }
  return out;
}

com::Error serverError(const std::vector<DiagnosticRecord>& errors, const std::string& statement,
                       const std::string& password, ErrorNumbers numbers) {
  int32_t number = kFailed;
  std::string text;
  for (const auto& e : errors) {
    if (number == kFailed && e.state.rfind("01", 0) != 0)
      number = numbers == ErrorNumbers::Native && e.native > 0 ? e.native : numberOfState(e.state);
    text += (text.empty() ? "" : " ") + e.message + " [" + e.state + "]";
  }
  if (text.empty()) text = "The server reported a failure without a message.";
  if (!statement.empty()) text += " Statement: " + statement;
  return com::Error(number, std::string(kErrorSource), withoutPassword(text, password));
}

}  // namespace tsql::odbc
