// CASE, simple and searched: the WHEN operands compared as dates where the operand is a date;
// the result typed by T-SQL's rules over every THEN and the ELSE.
#include "support/errors.h"
#include "translate/printer.h"

namespace tsql::detail {

Printed Printer::caseExpr(const Expr& e) {
  Printed p;
  size_t i = 0;
  p.sql = "CASE";
  Printed operand;
  if (e.hasOperand) {
    operand = expr(*e.args[0]);
    p.sql += " " + operand.sql;
    i = 1;
  }
  size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
  VType result = VType::Null;
  auto merge = [&](VType t) {
    if (result == VType::Null)
      result = t;
    else if (t != VType::Null && t != result)
      result = isNumeric(t) && isNumeric(result) ? widerNumeric(t, result) : VType::Unknown;
  };
  for (; i < whenEnd; i += 2) {
    Printed w = expr(*e.args[i]);
    std::string wsql = w.sql;
    if (e.hasOperand && operand.type == VType::Date) wsql = dateOperand(w);
    Printed t = expr(*e.args[i + 1]);
    merge(t.type);
    p.sql += " WHEN " + wsql + " THEN " + t.sql;
  }
  if (e.hasElse) {
    Printed el = expr(*e.args.back());
    merge(el.type);
    p.sql += " ELSE " + el.sql;
  }
  p.sql += " END";
  p.type = result;
  return p;
}

}  // namespace tsql::detail
