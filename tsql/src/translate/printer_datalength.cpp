// DATALENGTH as SQL Server counts it, from the type the printer knows of its argument: a
// VARCHAR one byte a character (code page 1252, so 'Grüße' is 5), an NVARCHAR two (N'Grüße' is
// 10), a number, date or GUID the storage size of its type (INT 4, DECIMAL(9,2) 5, DATE 3,
// DATETIME 8). Where the type shows only in the row, the value decides (tsql_datalength).
#include "support/errors.h"
#include "translate/printer.h"

namespace tsql::detail {

namespace {

int storageBytes(const Printed& p) {
  if (p.bytes > 0) return p.bytes;
  if (p.num.known()) return fixedStorageBytes(p.num.name(), p.num.precision);
  if (p.type == VType::Date) return fixedStorageBytes("DATETIME", 0);
  if (p.type == VType::Bit) return fixedStorageBytes("BIT", 0);
  return 0;
}

}  // namespace

Printed Printer::dataLength(const Expr& e) {
  if (e.args.size() != 1) throwSql(174, "The datalength function requires 1 argument(s).");
  Printed a = expr(*e.args[0]);
  Printed p;
  p.type = VType::Int;
  p.num = NumericType::of(NumericType::Kind::Int);
  int fixed = a.type == VType::Text && a.bytes == 0 ? 0 : storageBytes(a);
  p.sql = "tsql_datalength(" + a.sql + ", " + (a.national ? "2" : "1") + ", " +
          std::to_string(fixed) + ")";
  return p;
}

}  // namespace tsql::detail
