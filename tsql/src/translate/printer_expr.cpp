// Expressions: the dispatch by kind of node to the printing of each kind (printer_literals.cpp,
// printer_names.cpp, printer_operators.cpp, printer_case.cpp, printer_subqueries.cpp,
// printer_predicates.cpp, printer_functions.cpp), parameters and the types of columns in scope.
#include <algorithm>

#include "support/ascii_case.h"
#include "support/errors.h"
#include "translate/printer.h"
#include "tsql/quote.h"

namespace tsql::detail {

std::string Printer::quote(std::string_view ident) { return enclosed(ident, '"', '"'); }
std::string Printer::stringLiteral(std::string_view text) { return quoteText(text); }

std::string Printer::param(const std::string& name) {
  auto it = std::find(params_.begin(), params_.end(), name);
  size_t index = it - params_.begin();
  if (it == params_.end()) params_.push_back(name);
  return "?" + std::to_string(index + 1);
}

VType Printer::columnType(const Name& n, bool& found, int* scale, std::string* declType) {
  found = false;
  std::string col = n.last();
  std::string qual =
      n.parts.size() >= 2 ? toLowerAscii(n.parts[n.parts.size() - 2]) : std::string();
  for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
    for (const auto& src : scope->sources) {
      if (!qual.empty() && src.alias != qual && src.table != qual) continue;
      if (src.info) {
        if (const ColumnInfo* c = src.info->find(col)) {
          found = true;
          if (scale) *scale = textScaleOfDeclType(c->declType);
          if (declType) *declType = c->declType;
          return c->type;
        }
      }
      for (const auto& [name, type] : src.derived) {
        if (iequals(name, col)) {
          found = true;
          return type;
        }
      }
    }
  }
  return VType::Unknown;
}

std::string Printer::args(const Expr& e, size_t from) {
  std::string out;
  for (size_t i = from; i < e.args.size(); ++i) {
    if (i > from) out += ", ";
    out += expr(*e.args[i]).sql;
  }
  return out;
}

Printed Printer::expr(const Expr& e) {
  Printed p;
  if (substitutes_) {
    for (const auto& part : *substitutes_) {
      if (part.expr != &e) continue;
      p = part.printed;
      p.sql = param(part.param);
      p.unchecked.clear();
      p.isColumn = false;  // a value now: compares get the collation of values
      return p;
    }
  }
  switch (e.kind) {
    case ExprKind::Null:
      return nullLiteral();
    case ExprKind::Integer:
      return integerLiteral(e);
    case ExprKind::Real:
      return realLiteral(e);
    case ExprKind::String:
      return textLiteral(e);
    case ExprKind::Binary:
      return binaryLiteral(e);
    case ExprKind::Column:
      return column(e);
    case ExprKind::Star:
      return star(e);
    case ExprKind::Variable:
      return variable(e);
    case ExprKind::Unary:
      return unary(e);
    case ExprKind::Binary_:
      return binaryOperator(e);
    case ExprKind::Function:
      return function(e);
    case ExprKind::Cast:
      return cast(e);
    case ExprKind::Case:
      return caseExpr(e);
    case ExprKind::Subquery:
      return subquery(e);
    case ExprKind::Exists:
      return exists(e);
    case ExprKind::InList:
      return inList(e);
    case ExprKind::InQuery:
      return inQuery(e);
    case ExprKind::Between:
      return between(e);
    case ExprKind::Like:
      return like(e);
    case ExprKind::IsNull:
      return isNull(e);
    case ExprKind::Collate:
      return collate(e);
  }
  throwSql(102, "Unsupported expression.");
}

}  // namespace tsql::detail
