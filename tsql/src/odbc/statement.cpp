// Sending a batch over ODBC and reading its results.
#include "odbc/statement.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "com/error.h"
#include "odbc/wide_text.h"

namespace tsql::odbc {

namespace {

constexpr size_t kChunkBytes = 16384;  // long values are read in parts of this size

std::string columnText(SQLHSTMT st, SQLUSMALLINT col, SQLUSMALLINT field) {
  SQLWCHAR buffer[512] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLColAttributeW(st, col, field, buffer, sizeof buffer, &length, nullptr)))
    return {};
  return toUtf8(buffer, std::min<size_t>(static_cast<size_t>(std::max<SQLSMALLINT>(length, 0)) /
                                             sizeof(SQLWCHAR),
                                         std::size(buffer) - 1));
}

std::string twoDigits(unsigned v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02u", v % 100);
  return b;
}

std::string dateText(int year, unsigned month, unsigned day) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d-%02u-%02u", year, month % 100, day % 100);
  return b;
}

}  // namespace

Statement::Statement(Connection& connection) : connection_(connection) {
  connection_.requireUsable();
  connection_.check(SQLAllocHandle(SQL_HANDLE_STMT, connection_.handle(), &st_), SQL_HANDLE_DBC,
                    connection_.handle(), "");
  if (const double limit = connection_.timeLimit(); limit > 0) {
    const auto seconds = static_cast<SQLULEN>(limit + 0.999);  // whole seconds, never 0 (none)
    SQLSetStmtAttr(st_, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(seconds), 0);
  }
  connection_.setRunning(st_);
}

Statement::~Statement() {
  connection_.setRunning(SQL_NULL_HSTMT);
  if (st_) SQLFreeHandle(SQL_HANDLE_STMT, st_);
}

bool Statement::accept(SQLRETURN rc) {
  CallOutcome outcome = connection_.collect(rc, SQL_HANDLE_STMT, st_);
  for (auto& e : outcome.errors) errors_.push_back(std::move(e));
  described_ = false;
  columns_.clear();
  types_.clear();
  resultOpen_ = rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
  return resultOpen_;
}

bool Statement::execute(const std::string& text) {
  WideText wide = toWide(text);
  return accept(SQLExecDirectW(st_, wide.data(), static_cast<SQLINTEGER>(wide.size())));
}

bool Statement::afterCatalogueCall(SQLRETURN rc, const std::string& what) {
  const bool ok = accept(rc);
  if (!ok && rc != SQL_NO_DATA) throwErrors(what);
  return ok;
}

bool Statement::nextResult() {
  for (;;) {
    if (connection_.lost()) return false;
    const size_t before = errors_.size();
    const SQLRETURN rc = SQLMoreResults(st_);
    if (rc == SQL_NO_DATA) {
      connection_.collect(rc, SQL_HANDLE_STMT, st_);
      resultOpen_ = false;
      return false;
    }
    if (accept(rc)) return true;
    // A refused result adds its error; one that adds nothing means the driver has no more.
    if (errors_.size() == before || rc == SQL_INVALID_HANDLE) return false;
  }
}

void Statement::describe() {
  if (described_) return;
  described_ = true;
  SQLSMALLINT count = 0;
  connection_.check(SQLNumResultCols(st_, &count), SQL_HANDLE_STMT, st_, "");
  for (SQLUSMALLINT c = 1; c <= count; ++c) {
    SQLWCHAR name[256] = {};
    SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    connection_.check(SQLDescribeColW(st_, c, name, static_cast<SQLSMALLINT>(std::size(name)),
                                      &nameLength, &type, &size, &digits, &nullable),
                      SQL_HANDLE_STMT, st_, "");
    ColumnType t = columnType(type, size, digits);
    Column column;
    column.name =
        toUtf8(name, std::min<size_t>(static_cast<size_t>(std::max<SQLSMALLINT>(nameLength, 0)),
                                      std::size(name) - 1));
    column.declType = t.declType;
    column.table = columnText(st_, c, SQL_DESC_BASE_TABLE_NAME);
    column.origin = column.table.empty() ? "" : columnText(st_, c, SQL_DESC_BASE_COLUMN_NAME);
    columns_.push_back(std::move(column));
    types_.push_back(std::move(t));
  }
}

bool Statement::hasColumns() {
  if (!resultOpen_) return false;
  describe();
  return !columns_.empty();
}

int64_t Statement::rowCount() {
  SQLLEN n = -1;
  connection_.check(SQLRowCount(st_, &n), SQL_HANDLE_STMT, st_, "");
  return n;
}

bool Statement::fetch() {
  const SQLRETURN rc = SQLFetch(st_);
  if (rc == SQL_NO_DATA) {
    connection_.collect(rc, SQL_HANDLE_STMT, st_);
    return false;
  }
  CallOutcome outcome = connection_.collect(rc, SQL_HANDLE_STMT, st_);
  if (outcome.failed()) {
    for (auto& e : outcome.errors) errors_.push_back(std::move(e));
    throwErrors("");
  }
  return true;
}

void Statement::readRow(std::vector<Value>& row) {
  row.resize(columns_.size());
  for (size_t c = 0; c < columns_.size(); ++c) row[c] = readCell(static_cast<int>(c));
}

Value Statement::readCell(int col) {
  const auto n = static_cast<SQLUSMALLINT>(col + 1);
  const ColumnType& t = types_[static_cast<size_t>(col)];
  SQLLEN indicator = 0;
  auto get = [&](SQLSMALLINT cType, SQLPOINTER target, SQLLEN size) {
    const SQLRETURN rc = SQLGetData(st_, n, cType, target, size, &indicator);
    CallOutcome outcome = connection_.collect(rc, SQL_HANDLE_STMT, st_);
    if (outcome.failed()) {
      for (auto& e : outcome.errors) errors_.push_back(std::move(e));
      throwErrors("");
    }
    return rc;
  };
  switch (t.read) {
    case CellRead::Integer: {
      SQLBIGINT v = 0;
      get(SQL_C_SBIGINT, &v, 0);
      return indicator == SQL_NULL_DATA ? Value::null() : Value::integer(v);
    }
    case CellRead::Real: {
      double v = 0;
      get(SQL_C_DOUBLE, &v, 0);
      return indicator == SQL_NULL_DATA ? Value::null() : Value::real(v);
    }
    case CellRead::Exact: {
      char text[80] = {};
      get(SQL_C_CHAR, text, sizeof text);
      if (indicator == SQL_NULL_DATA) return Value::null();
      const std::string_view s(text);
      if (t.scale == 0 || s.find_first_of(".eE") == std::string_view::npos) {
        int64_t i = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
        if (ec == std::errc() && end == s.data() + s.size()) return Value::integer(i);
      }
      double d = 0;
      std::from_chars(s.data(), s.data() + s.size(), d);
      return Value::real(d);
    }
    case CellRead::Timestamp: {
      SQL_TIMESTAMP_STRUCT ts{};
      get(SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts);
      if (indicator == SQL_NULL_DATA) return Value::null();
      std::string text = dateText(ts.year, ts.month, ts.day) + " " + twoDigits(ts.hour) + ":" +
                         twoDigits(ts.minute) + ":" + twoDigits(ts.second);
      if (ts.fraction != 0) {
        char ms[8];
        std::snprintf(ms, sizeof ms, ".%03u", static_cast<unsigned>(ts.fraction / 1000000) % 1000);
        text += ms;
      }
      return Value::str(std::move(text));
    }
    case CellRead::Date: {
      SQL_DATE_STRUCT d{};
      get(SQL_C_TYPE_DATE, &d, sizeof d);
      if (indicator == SQL_NULL_DATA) return Value::null();
      return Value::str(dateText(d.year, d.month, d.day));
    }
    case CellRead::Bytes: {
      std::string bytes;
      std::string chunk(kChunkBytes, '\0');
      for (;;) {
        const SQLRETURN rc = get(SQL_C_BINARY, chunk.data(), static_cast<SQLLEN>(chunk.size()));
        if (rc == SQL_NO_DATA) break;
        if (indicator == SQL_NULL_DATA) return Value::null();
        const size_t got =
            indicator == SQL_NO_TOTAL || indicator > static_cast<SQLLEN>(chunk.size())
                ? chunk.size()
                : static_cast<size_t>(indicator);
        bytes.append(chunk.data(), got);
        if (rc == SQL_SUCCESS) break;
      }
      return Value::blob(std::move(bytes));
    }
    case CellRead::Text:
      break;
  }
  WideText text;
  WideText chunk(kChunkBytes / sizeof(SQLWCHAR), 0);
  const size_t room = chunk.size() - 1;  // one place for the terminating zero
  for (;;) {
    const SQLRETURN rc =
        get(SQL_C_WCHAR, chunk.data(), static_cast<SQLLEN>(chunk.size() * sizeof(SQLWCHAR)));
    if (rc == SQL_NO_DATA) break;
    if (indicator == SQL_NULL_DATA) return Value::null();
    const size_t got =
        indicator == SQL_NO_TOTAL || static_cast<size_t>(indicator) / sizeof(SQLWCHAR) > room
            ? room
            : static_cast<size_t>(indicator) / sizeof(SQLWCHAR);
    text.append(chunk.data(), got);
    if (rc == SQL_SUCCESS) break;
  }
  return Value::str(toUtf8(text));
}

void Statement::finish() {
  if (st_ == SQL_NULL_HSTMT) return;
  while (nextResult()) {
  }
  SQLFreeStmt(st_, SQL_CLOSE);
  resultOpen_ = false;
}

void Statement::throwErrors(const std::string& statement) const {
  if (errors_.empty() && !connection_.lost()) return;
  throw connection_.error(errors_, statement);
}

}  // namespace tsql::odbc
