// Arithmetic of exact numbers as SQL Server types it: integers stay within their type (8115
// beyond it), DECIMAL and MONEY results are computed exactly at the precision and scale of
// the result (functions/builtins_decimal.cpp). FLOAT and operands whose type shows only in the row
// are left to SQLite's arithmetic.
#include "translate/printer.h"

namespace tsql::detail {

namespace {

// the decimals a value of this type has when it becomes text: MONEY shows two
int textScale(const NumericType& n) { return n.money() ? 2 : n.scale; }

}  // namespace

bool Printer::exactArithmetic(const std::string& op, const Printed& l, const Printed& r,
                              Printed& out) {
  if (op.size() != 1 || std::string_view("+-*/%").find(op[0]) == std::string_view::npos)
    return false;
  if (!l.num.exact() || !r.num.exact()) return false;
  NumericType result = arithmeticResult(op[0], l.num, r.num);
  out.num = result;
  if (result.integer()) {
    out.type = VType::Int;
    // a chain (1 + 2 + 3 ...) is checked once, at its end: a check at every step would nest
    // deeper than SQLite's parser goes
    const std::string& ls = l.unchecked.empty() ? l.sql : l.unchecked;
    const std::string& rs = r.unchecked.empty() ? r.sql : r.unchecked;
    if (op == "/" || op == "%") {
      out.sql = "(" + ls + " " + op + " tsql_divisor(" + rs + "))";
      return true;
    }
    out.unchecked = "(" + ls + " " + op + " " + rs + ")";
    out.sql = "tsql_intcheck(" + out.unchecked + ", '" + result.name() + "')";
    return true;
  }
  out.type = VType::Decimal;
  out.scale = textScale(result);
  out.sql = "tsql_decop('" + op + "', " + l.sql + ", " + std::to_string(l.num.scale) + ", " +
            r.sql + ", " + std::to_string(r.num.scale) + ", " + std::to_string(result.scale) +
            ", " + std::to_string(result.precision) + ", '" + result.name() + "')";
  return true;
}

}  // namespace tsql::detail
