// The table from ODBC's SQL types to the layer's declared types and ways of reading a cell.
#include "odbc/column_types.h"

namespace tsql::odbc {

namespace {

// SQL Server's own types that ODBC has no code for (from its driver's header conventions).
constexpr SQLSMALLINT kSqlServerTime = -154;            // TIME(n)
constexpr SQLSMALLINT kSqlServerDateTimeOffset = -155;  // DATETIMEOFFSET
constexpr SQLSMALLINT kSqlServerXml = -152;

// A length that stands for "no bound" (VARCHAR(MAX), TEXT): drivers give 0 or a huge size.
bool unbounded(SQLULEN size) { return size == 0 || size > 8000; }

std::string sized(const char* name, SQLULEN size) {
  return std::string(name) + "(" + (unbounded(size) ? "MAX" : std::to_string(size)) + ")";
}

}  // namespace

ColumnType columnType(SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT digits) {
  switch (sqlType) {
    case SQL_BIT:
      return {"BIT", CellRead::Integer};
    case SQL_TINYINT:
      return {"TINYINT", CellRead::Integer};
    case SQL_SMALLINT:
      return {"SMALLINT", CellRead::Integer};
    case SQL_INTEGER:
      return {"INT", CellRead::Integer};
    case SQL_BIGINT:
      return {"BIGINT", CellRead::Integer};
    case SQL_DECIMAL:
    case SQL_NUMERIC:
      return {"DECIMAL(" + std::to_string(size) + "," + std::to_string(digits) + ")",
              CellRead::Exact, digits};
    case SQL_REAL:
      return {"REAL", CellRead::Real};
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return {"FLOAT", CellRead::Real};
    case SQL_CHAR:
      return {sized("CHAR", size), CellRead::Text};
    case SQL_WCHAR:
      return {sized("NCHAR", size), CellRead::Text};
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
      return {sized("VARCHAR", sqlType == SQL_LONGVARCHAR ? 0 : size), CellRead::Text};
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
      return {sized("NVARCHAR", sqlType == SQL_WLONGVARCHAR ? 0 : size), CellRead::Text};
    case kSqlServerXml:
      return {"XML", CellRead::Text};
    case SQL_GUID:
      return {"UNIQUEIDENTIFIER", CellRead::Text};
    case SQL_TYPE_DATE:
      return {"DATE", CellRead::Date};
    case SQL_TYPE_TIMESTAMP:
      return {"DATETIME", CellRead::Timestamp};
    case SQL_TYPE_TIME:
    case kSqlServerTime:
      return {"TIME", CellRead::Text};
    case kSqlServerDateTimeOffset:
      return {"DATETIMEOFFSET", CellRead::Text};
    case SQL_BINARY:
      return {sized("BINARY", size), CellRead::Bytes};
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      return {sized("VARBINARY", sqlType == SQL_LONGVARBINARY ? 0 : size), CellRead::Bytes};
    default:
      return {"", CellRead::Text};  // read as text; the service picks the kind by the value
  }
}

}  // namespace tsql::odbc
