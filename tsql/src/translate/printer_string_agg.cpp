// STRING_AGG(value, separator) [WITHIN GROUP (ORDER BY ...)]: the layer's aggregate
// tsql_string_agg, which gets the sort keys of each row with it and orders the values itself
// (this SQLite has no ORDER BY inside an aggregate call).
#include <utility>

#include "support/ascii_case.h"
#include "support/errors.h"
#include "translate/printer.h"

namespace tsql::detail {

Printed Printer::stringAgg(const Expr& e) {
  if (e.args.size() != 2) throwSql(174, "The string_agg function requires 2 argument(s).");
  if (e.over && !e.over->withinGroup)
    throwSql(4113,
             "The function 'STRING_AGG' is not a valid windowing function, and cannot be used with "
             "the OVER clause.");
  bool allowed = std::exchange(windowsAllowed_, false);
  bool inside = std::exchange(insideWindow_, true);
  Printed p;
  p.sql = "tsql_string_agg(" + expr(*e.args[0]).sql + ", " + expr(*e.args[1]).sql;
  if (e.over)
    for (const auto& item : e.over->orderBy)
      p.sql += ", " + expr(*item.expr).sql + (item.desc ? ", 1" : ", 0");
  p.sql += ")";
  windowsAllowed_ = allowed;
  insideWindow_ = inside;
  p.type = VType::Text;
  return p;
}

}  // namespace tsql::detail
