// Expressions over a subquery: a scalar subquery, EXISTS and IN (SELECT ...). The subquery's
// result types do not replace those of the statement around it.
#include "support/errors.h"
#include "translate/printer.h"

namespace tsql::detail {

Printed Printer::subquery(const Expr& e) {
  Printed p;
  std::vector<VType> saved = resultTypes_;
  ++depth_;
  p.sql = "(" + query(*e.query) + ")";
  --depth_;
  p.type = resultTypes_.empty() ? VType::Unknown : resultTypes_[0];
  resultTypes_ = saved;
  return p;
}

Printed Printer::exists(const Expr& e) {
  Printed p;
  ++depth_;
  std::vector<VType> saved = resultTypes_;
  p.sql = "EXISTS (" + query(*e.query) + ")";
  resultTypes_ = saved;
  --depth_;
  p.type = VType::Int;
  return p;
}

Printed Printer::inQuery(const Expr& e) {
  Printed p;
  if (!e.op.empty()) throwSql(102, "Comparisons with ALL, ANY or SOME are not supported.");
  Printed l = expr(*e.args[0]);
  ++depth_;
  std::vector<VType> saved = resultTypes_;
  std::string q = query(*e.query);
  resultTypes_ = saved;
  --depth_;
  p.sql = "(" + l.sql + (e.negated ? " NOT IN (" : " IN (") + q + "))";
  p.type = VType::Int;
  return p;
}

}  // namespace tsql::detail
