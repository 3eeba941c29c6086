// Literals: NULL, whole and decimal numbers, texts and binary values, with the type T-SQL gives
// each (a whole number beyond INT is a NUMERIC; 1.5 a DECIMAL, 1e3 a FLOAT).
#include "support/errors.h"
#include "translate/printer.h"

namespace tsql::detail {

Printed Printer::nullLiteral() {
  Printed p;
  p.sql = "NULL";
  p.type = VType::Null;
  p.isLiteral = true;
  return p;
}

Printed Printer::integerLiteral(const Expr& e) {
  Printed p;
  p.sql = e.text;
  p.type = VType::Int;
  p.isLiteral = true;
  p.num = numericTypeOfLiteral(e.text);
  if (!p.num.integer()) {
    p.type = VType::Decimal;
    p.scale = 0;
  }
  if (e.text.size() > 18) p.sql = "tsql_decimal('" + e.text + "', 0)";
  return p;
}

Printed Printer::realLiteral(const Expr& e) {
  Printed p;
  p.sql = e.text;
  if (p.sql[0] == '.') p.sql = "0" + p.sql;
  if (p.sql.rfind("-.", 0) == 0) p.sql = "-0" + p.sql.substr(1);
  p.type = e.text.find_first_of("eE") != std::string::npos ? VType::Real : VType::Decimal;
  p.isLiteral = true;
  p.num = numericTypeOfLiteral(e.text);
  if (p.type == VType::Decimal) p.scale = p.num.scale;
  return p;
}

Printed Printer::textLiteral(const Expr& e) {
  Printed p;
  p.sql = stringLiteral(e.text);
  p.type = VType::Text;
  p.isLiteral = true;
  p.literal = e.text;
  p.national = e.national;
  return p;
}

Printed Printer::binaryLiteral(const Expr& e) {
  Printed p;
  std::string hex = e.text;
  if (hex.size() % 2) hex = "0" + hex;
  p.sql = "X'" + hex + "'";
  p.type = VType::Binary;
  p.isLiteral = true;
  return p;
}

}  // namespace tsql::detail
