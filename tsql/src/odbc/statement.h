#pragma once
// One statement handle on a connection: a batch sent as it is, its results walked one after the
// other (SQLMoreResults), the columns of a result described, its rows fetched and every cell
// read with SQLGetData in column order (long texts and bytes in chunks), and the row count of a
// result without columns. Every call's diagnostics go through the connection.
#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

#include "odbc/column_types.h"
#include "odbc/connection.h"
#include "tsql/database.h"

namespace tsql::odbc {

class Statement {
 public:
  explicit Statement(Connection& connection);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Sends `text`; false when the server refused its first result (the errors are kept, and the
  // later results can still be walked).
  bool execute(const std::string& text);
  // Moves to the next result; false when there is none. A result the server refused is kept as
  // an error and skipped.
  bool nextResult();
  // The current result has columns (rows to fetch).
  bool hasColumns();
  const std::vector<Column>& columns() const { return columns_; }
  // Rows the current result without columns changed; -1 when the server gives no count.
  int64_t rowCount();
  // The next row of the current result; false at its end. Throws the error of a failed fetch.
  bool fetch();
  // Reads every cell of the fetched row into `row`, in column order.
  void readRow(std::vector<Value>& row);
  // Walks the results that are left, so that the connection is free for the next statement.
  void finish();

  // The errors the server reported for the batch so far.
  const std::vector<DiagnosticRecord>& errors() const { return errors_; }
  // Throws the first error (with the others' texts) when there was one.
  void throwErrors(const std::string& statement) const;

  // A catalogue call instead of a batch (SQLTables, SQLColumns, ...), its result current.
  SQLHSTMT handle() const { return st_; }
  bool afterCatalogueCall(SQLRETURN rc, const std::string& what);

 private:
  bool accept(SQLRETURN rc);
  void describe();
  Value readCell(int col);
  Connection& connection_;
  SQLHSTMT st_ = SQL_NULL_HSTMT;
  bool described_ = false;
  std::vector<Column> columns_;
  std::vector<ColumnType> types_;
  std::vector<DiagnosticRecord> errors_;
  bool resultOpen_ = false;
};

}  // namespace tsql::odbc
