// Expressions of a MERGE, printed over its target and its source as the tables of one FROM list.
#include "translate/printer.h"

namespace tsql::detail {

Printed Printer::exprOver(const Expr& e, const std::vector<const TableRef*>& sources) {
  scopes_.emplace_back();
  for (const TableRef* t : sources) registerSources(*t, scopes_.back());
  Printed p = expr(e);
  scopes_.pop_back();
  return p;
}

Printed Printer::assignedOver(const Assignment& a, const std::vector<const TableRef*>& sources) {
  scopes_.emplace_back();
  for (const TableRef* t : sources) registerSources(*t, scopes_.back());
  Printed p = assignedValue(a);
  scopes_.pop_back();
  return p;
}

}  // namespace tsql::detail
