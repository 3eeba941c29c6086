#pragma once
// How a result column of a server becomes a column of the layer: the declared type that the
// record-set service picks a value kind by (the names of the layer's own table of declared
// types), and the C type its cells are read as.
#include <sql.h>
#include <sqlext.h>

#include <string>

namespace tsql::odbc {

// How the cells of a column are read.
enum class CellRead {
  Integer,    // SQL_C_SBIGINT: whole numbers and bits
  Real,       // SQL_C_DOUBLE
  Exact,      // decimal text, SQL_C_CHAR: a whole number when its scale is 0, else a real
  Text,       // SQL_C_WCHAR in chunks
  Bytes,      // SQL_C_BINARY in chunks
  Timestamp,  // SQL_C_TYPE_TIMESTAMP: "YYYY-MM-DD HH:MM:SS[.fff]"
  Date,       // SQL_C_TYPE_DATE: "YYYY-MM-DD"
};

struct ColumnType {
  std::string declType;  // "INT", "DECIMAL(19,4)", "NVARCHAR(40)", "NVARCHAR(MAX)", "DATETIME", ...
  CellRead read = CellRead::Text;
  int scale = 0;
};

// From SQLDescribeCol's type, size and decimal digits.
ColumnType columnType(SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT digits);

}  // namespace tsql::odbc
