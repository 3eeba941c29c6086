// CASE, simple and searched: the WHEN operands compared as dates where the operand is a date;
// the result typed by T-SQL's rules over every THEN and the ELSE, texts among numbers
// converted by data type precedence.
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
  std::vector<std::string> whens;
  std::vector<Printed> values;
  for (; i < whenEnd; i += 2) {
    Printed w = expr(*e.args[i]);
    std::string wsql = w.sql;
    if (e.hasOperand && operand.type == VType::Date) wsql = dateOperand(w);
    whens.push_back(wsql);
    values.push_back(expr(*e.args[i + 1]));
    merge(values.back().type);
  }
  if (e.hasElse) {
    values.push_back(expr(*e.args.back()));
    merge(values.back().type);
  }
  p.type = result;
  // a text among numbers takes the number type of higher precedence (245 when it is none)
  convertBranches(values, p);
  for (size_t k = 0; k < whens.size(); ++k)
    p.sql += " WHEN " + whens[k] + " THEN " + values[k].sql;
  if (e.hasElse) p.sql += " ELSE " + values.back().sql;
  p.sql += " END";
  return p;
}

}  // namespace tsql::detail
