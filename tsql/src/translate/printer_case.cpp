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
  std::vector<Printed> compared{operand};  // the operand and the WHEN values it is compared with
  std::vector<Printed> values;
  for (; i < whenEnd; i += 2) {
    compared.push_back(expr(*e.args[i]));
    values.push_back(expr(*e.args[i + 1]));
    merge(values.back().type);
  }
  // CASE x WHEN v: each WHEN is x = v, so texts among numbers are converted there too
  Printed comparedType;
  if (e.hasOperand && operand.type != VType::Date) convertBranches(compared, comparedType);
  // a text operand that is no column compares by the default collation, as `x = v` does
  if (e.hasOperand) p.sql += " " + collated(compared[0], *e.args[0]);
  std::vector<std::string> whens;
  for (size_t k = 1; k < compared.size(); ++k)
    whens.push_back(e.hasOperand && operand.type == VType::Date ? dateOperand(compared[k])
                                                                : compared[k].sql);
  if (e.hasElse) {
    values.push_back(expr(*e.args.back()));
    merge(values.back().type);
  }
  p.type = result;
  // a text among numbers takes the number type of higher precedence (245 when it is none)
  convertBranches(values, p);
  for (size_t k = 0; k < whens.size(); ++k) p.sql += " WHEN " + whens[k] + " THEN " + values[k].sql;
  if (e.hasElse) p.sql += " ELSE " + values.back().sql;
  p.sql += " END";
  return p;
}

}  // namespace tsql::detail
