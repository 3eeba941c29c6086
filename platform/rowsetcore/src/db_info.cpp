// The settings array that data objects read once: the form of the date literals they compose,
// and the pattern texts of LIKE. A date literal is "YYYYMMDD HH:MM:SS" between single quotes:
// SQL Server reads that unseparated form the same under every DATEFORMAT and language, for
// every date type, so a composed statement means the same on any server; the T-SQL layer reads
// it too.
#include "db_info.h"

#include "com/convert.h"
#include "rowsetcore/recordset.h"

namespace rowsetcore {

com::Variant databaseSettings() {
  com::Array info({com::bounds(0, dbinfo::LikeSuffix)});
  info.at({0}) = com::Variant("T-SQL (SQLite)");
  // The range of a SQL Server DATETIME, which the statements of the suite assume.
  info.at({dbinfo::MinDate}) = com::Variant::date(com::dateSerial(1753, 1, 1));
  info.at({dbinfo::MaxDate}) = com::Variant::date(com::dateSerial(9999, 12, 31));
  info.at({dbinfo::DateFormat}) = com::Variant("yyyymmdd hh:nn:ss");
  info.at({dbinfo::DateDelimiter}) = com::Variant("'");
  info.at({dbinfo::LikeOperatorSearch1}) = com::Variant("_");  // one character
  info.at({dbinfo::LikeOperatorOther}) = com::Variant("%");    // any run of characters
  info.at({dbinfo::LikePrefix}) = com::Variant("%");           // a search finds the text anywhere
  info.at({dbinfo::LikeSuffix}) = com::Variant("%");
  return com::Variant(std::move(info));
}

}  // namespace rowsetcore
