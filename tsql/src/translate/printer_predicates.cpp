// Predicates: IN (list), BETWEEN, LIKE and IS NULL, with dates normalised and the layer's
// collation on texts where no column brings one.
#include "support/errors.h"
#include "translate/printer.h"

namespace tsql::detail {

Printed Printer::inList(const Expr& e) {
  Printed p;
  Printed l = expr(*e.args[0]);
  std::vector<Printed> items;
  for (size_t i = 1; i < e.args.size(); ++i) items.push_back(expr(*e.args[i]));
  // a text beside numbers is converted: the left side when an item is a number
  if (l.type == VType::Text) {
    for (Printed& item : items)
      if (isNumeric(item.type)) {
        convertByPrecedence(l, item);
        break;
      }
  }
  if (isNumeric(l.type))
    for (Printed& item : items) convertByPrecedence(l, item);
  std::string lsql = l.sql;
  bool needCollate = !l.isColumn && textLike(l.type);
  std::string list;
  for (size_t i = 0; i < items.size(); ++i) {
    const Printed& item = items[i];
    if (i > 0) list += ", ";
    list += l.type == VType::Date ? dateOperand(item) : item.sql;
    if (item.isColumn || isNumeric(item.type)) needCollate = false;
  }
  if (needCollate) lsql = "(" + lsql + " COLLATE tsql_ci)";
  p.sql = "(" + lsql + (e.negated ? " NOT IN (" : " IN (") + list + "))";
  p.type = VType::Int;
  return p;
}

Printed Printer::between(const Expr& e) {
  Printed p;
  Printed x = expr(*e.args[0]);
  Printed a = expr(*e.args[1]);
  Printed b = expr(*e.args[2]);
  if (x.type != VType::Date) {
    convertByPrecedence(x, a);
    convertByPrecedence(x, b);
    convertByPrecedence(x, a);  // x became a number through b
  }
  std::string asql = a.sql, bsql = b.sql;
  if (x.type == VType::Date) {
    asql = dateOperand(a);
    bsql = dateOperand(b);
  } else if (!x.isColumn && textLike(x.type) && textLike(a.type)) {
    asql += " COLLATE tsql_ci";
    bsql += " COLLATE tsql_ci";
  }
  p.sql = "(" + x.sql + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + asql + " AND " + bsql + ")";
  p.type = VType::Int;
  return p;
}

Printed Printer::like(const Expr& e) {
  Printed p;
  p.sql = "(" + expr(*e.args[0]).sql + (e.negated ? " NOT LIKE " : " LIKE ") + expr(*e.args[1]).sql;
  if (e.args.size() > 2) p.sql += " ESCAPE " + expr(*e.args[2]).sql;
  p.sql += ")";
  p.type = VType::Int;
  return p;
}

Printed Printer::isNull(const Expr& e) {
  Printed p;
  p.sql = "(" + expr(*e.args[0]).sql + (e.negated ? " IS NOT NULL)" : " IS NULL)");
  p.type = VType::Int;
  return p;
}

}  // namespace tsql::detail
