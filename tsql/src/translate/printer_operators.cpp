// Operators: NOT and the unary signs, AND/OR, comparisons (dates compared as dates, texts with
// the layer's collation where no column brings one), arithmetic with T-SQL's typing rules (+ on
// texts concatenates, on a date adds days) and COLLATE.
#include "support/ascii_case.h"
#include "support/errors.h"
#include "translate/printer.h"

namespace tsql::detail {

bool textLike(VType t) { return t == VType::Text || t == VType::Unknown; }

VType widerNumeric(VType a, VType b) {
  if (a == VType::Real || b == VType::Real) return VType::Real;
  if (a == VType::Decimal || b == VType::Decimal) return VType::Decimal;
  return VType::Int;
}

namespace {

// The SQLite name of a T-SQL collation: case-insensitive ones become the layer's own.
std::string collationName(std::string_view name) {
  std::string u = toUpperAscii(name);
  if (u.find("_CS") != std::string::npos || u.find("_BIN") != std::string::npos) return "BINARY";
  return "tsql_ci";
}

}  // namespace

std::string Printer::dateOperand(const Printed& p) {
  if (p.type == VType::Date || p.type == VType::Null) return p.sql;
  if (p.isLiteral && p.type == VType::Text) {
    std::string norm;
    if (tryNormaliseDate(p.literal, norm, order_)) return stringLiteral(norm);
    return p.sql;
  }
  if (isNumeric(p.type)) return "tsql_date(" + p.sql + ")";
  return "tsql_date(" + p.sql + ")";
}

std::string Printer::textCompareOperand(const Printed& l, Printed& r) {
  // A column brings its collation; otherwise text compares need the layer's collation.
  if (l.isColumn || r.isColumn) return r.sql;
  if (isNumeric(l.type) || isNumeric(r.type) || l.type == VType::Null || r.type == VType::Null)
    return r.sql;
  if (textLike(l.type) && textLike(r.type)) return r.sql + " COLLATE tsql_ci";
  return r.sql;
}

Printed Printer::comparison(const std::string& op, const Expr& le, const Expr& re) {
  Printed l = expr(le);
  Printed r = expr(re);
  Printed out;
  out.type = VType::Int;
  std::string lsql = l.sql, rsql = r.sql;
  if (l.type == VType::Date && r.type != VType::Date) {
    rsql = dateOperand(r);
  } else if (r.type == VType::Date && l.type != VType::Date) {
    lsql = dateOperand(l);
  } else if (convertByPrecedence(l, r)) {
    lsql = l.sql;
    rsql = r.sql;
  } else {
    rsql = textCompareOperand(l, r);
  }
  out.sql = lsql + " " + op + " " + rsql;
  return out;
}

Printed Printer::arithmetic(const std::string& op, const Expr& le, const Expr& re) {
  Printed l = expr(le);
  Printed r = expr(re);
  Printed out;
  if (op.size() == 1 && std::string_view("+-*/%").find(op[0]) != std::string_view::npos)
    convertByPrecedence(l, r);
  if (exactArithmetic(op, l, r, out)) return out;
  if (op == "+") {
    if (isNumeric(l.type) && isNumeric(r.type)) {
      out.type = widerNumeric(l.type, r.type);
      out.sql = "(" + l.sql + " + " + r.sql + ")";
    } else if ((l.type == VType::Text || l.type == VType::Null) &&
               (r.type == VType::Text || r.type == VType::Null) &&
               !(l.type == VType::Null && r.type == VType::Null)) {
      out.type = VType::Text;
      out.sql = "(" + l.sql + " || " + r.sql + ")";
      out.national = l.national || r.national;
    } else if (l.type == VType::Date && isNumeric(r.type)) {
      out.type = VType::Date;
      out.sql = "tsql_dateadd('day', " + r.sql + ", " + l.sql + ")";
    } else if (r.type == VType::Date && isNumeric(l.type)) {
      out.type = VType::Date;
      out.sql = "tsql_dateadd('day', " + l.sql + ", " + r.sql + ")";
    } else {
      out.type = l.type == r.type ? l.type : VType::Unknown;
      out.sql = "tsql_add(" + l.sql + ", " + r.sql + ")";
    }
    return out;
  }
  if (op == "-" && l.type == VType::Date && isNumeric(r.type)) {
    out.type = VType::Date;
    out.sql = "tsql_dateadd('day', -(" + r.sql + "), " + l.sql + ")";
    return out;
  }
  out.type = isNumeric(l.type) && isNumeric(r.type) ? widerNumeric(l.type, r.type) : VType::Unknown;
  if (op == "^") {
    out.type = VType::Int;
    out.sql = "((" + l.sql + " | " + r.sql + ") - (" + l.sql + " & " + r.sql + "))";
    return out;
  }
  if (op == "/" || op == "%") {
    // T-SQL raises division by zero where SQLite gives NULL
    out.sql = "(" + l.sql + " " + op + " tsql_divisor(" + r.sql + "))";
    return out;
  }
  out.sql = "(" + l.sql + " " + op + " " + r.sql + ")";
  return out;
}

Printed Printer::unary(const Expr& e) {
  Printed p;
  Printed a = expr(*e.args[0]);
  if (e.op == "NOT") {
    p.sql = "(NOT " + a.sql + ")";
    p.type = VType::Int;
  } else {
    p.sql = "(" + e.op + a.sql + ")";
    p.type = a.type;
    p.num = a.num;
    p.scale = a.scale;
  }
  return p;
}

Printed Printer::binaryOperator(const Expr& e) {
  Printed p;
  const std::string& op = e.op;
  if (op == "AND" || op == "OR") {
    p.sql = "(" + expr(*e.args[0]).sql + " " + op + " " + expr(*e.args[1]).sql + ")";
    p.type = VType::Int;
    return p;
  }
  if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
    p = comparison(op, *e.args[0], *e.args[1]);
    p.sql = "(" + p.sql + ")";
    return p;
  }
  return arithmetic(op, *e.args[0], *e.args[1]);
}

Printed Printer::collate(const Expr& e) {
  Printed p;
  Printed a = expr(*e.args[0]);
  p.sql = "(" + a.sql + " COLLATE " + collationName(e.text) + ")";
  p.type = a.type;
  return p;
}

}  // namespace tsql::detail
