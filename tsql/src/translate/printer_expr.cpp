// Expressions: literals, columns, variables, operators with T-SQL's typing rules.
#include <algorithm>

#include "functions/dates.h"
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
  std::string qual = n.parts.size() >= 2 ? toLowerAscii(n.parts[n.parts.size() - 2]) : std::string();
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

namespace {

bool textLike(VType t) { return t == VType::Text || t == VType::Unknown; }

VType widerNumeric(VType a, VType b) {
  if (a == VType::Real || b == VType::Real) return VType::Real;
  if (a == VType::Decimal || b == VType::Decimal) return VType::Decimal;
  return VType::Int;
}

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
  if (isNumeric(l.type) || isNumeric(r.type) || l.type == VType::Null || r.type == VType::Null) return r.sql;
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
  if (exactArithmetic(op, l, r, out)) return out;
  if (op == "+") {
    if (isNumeric(l.type) && isNumeric(r.type)) {
      out.type = widerNumeric(l.type, r.type);
      out.sql = "(" + l.sql + " + " + r.sql + ")";
    } else if ((l.type == VType::Text || l.type == VType::Null) && (r.type == VType::Text || r.type == VType::Null) &&
               !(l.type == VType::Null && r.type == VType::Null)) {
      out.type = VType::Text;
      out.sql = "(" + l.sql + " || " + r.sql + ")";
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
      p.sql = "NULL";
      p.type = VType::Null;
      p.isLiteral = true;
      return p;
    case ExprKind::Integer:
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
    case ExprKind::Real:
      p.sql = e.text;
      if (p.sql[0] == '.') p.sql = "0" + p.sql;
      if (p.sql.rfind("-.", 0) == 0) p.sql = "-0" + p.sql.substr(1);
      p.type = e.text.find_first_of("eE") != std::string::npos ? VType::Real : VType::Decimal;
      p.isLiteral = true;
      p.num = numericTypeOfLiteral(e.text);
      if (p.type == VType::Decimal) p.scale = p.num.scale;
      return p;
    case ExprKind::String:
      p.sql = stringLiteral(e.text);
      p.type = VType::Text;
      p.isLiteral = true;
      p.literal = e.text;
      return p;
    case ExprKind::Binary: {
      std::string hex = e.text;
      if (hex.size() % 2) hex = "0" + hex;
      p.sql = "X'" + hex + "'";
      p.type = VType::Binary;
      p.isLiteral = true;
      return p;
    }
    case ExprKind::Column: {
      bool found = false;
      std::string declType;
      p.type = columnType(e.name, found, &p.scale, &declType);
      p.num = numericTypeOfDeclType(declType);
      p.length = textLengthOfDeclType(declType);
      const auto& parts = e.name.parts;
      if (parts.size() >= 2)
        p.sql = quote(parts[parts.size() - 2]) + "." + quote(parts.back());
      else
        p.sql = quote(parts.back());
      p.isColumn = true;
      return p;
    }
    case ExprKind::Star:
      p.sql = e.name.empty() ? "*" : quote(e.name.last()) + ".*";
      return p;
    case ExprKind::Variable: {
      if (e.text.rfind("@@", 0) == 0) {
        p.sql = param(e.text);
        p.type = e.text == "@@version" || e.text == "@@servername" || e.text == "@@language" ? VType::Text : VType::Int;
        return p;
      }
      VType t = VType::Unknown;
      if (!vars_ || !vars_->typeOf(e.text, t)) throwSql(137, "Must declare the scalar variable \"" + e.text + "\".");
      p.sql = param(e.text);
      p.type = t;
      p.scale = vars_->textScaleOf(e.text);
      TypeName declared;
      if (vars_->declaredTypeOf(e.text, declared)) {
        p.num = numericTypeOfName(declared.name, declared.precision, declared.scale, declared.hasArgs);
        p.length = textLengthOfType(declared);
      }
      return p;
    }
    case ExprKind::Unary: {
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
    case ExprKind::Binary_: {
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
    case ExprKind::Function: return function(e);
    case ExprKind::Cast: return cast(e);
    case ExprKind::Case: {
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
        if (result == VType::Null) result = t;
        else if (t != VType::Null && t != result) result = isNumeric(t) && isNumeric(result) ? widerNumeric(t, result) : VType::Unknown;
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
    case ExprKind::Subquery: {
      std::vector<VType> saved = resultTypes_;
      ++depth_;
      p.sql = "(" + query(*e.query) + ")";
      --depth_;
      p.type = resultTypes_.empty() ? VType::Unknown : resultTypes_[0];
      resultTypes_ = saved;
      return p;
    }
    case ExprKind::Exists: {
      ++depth_;
      std::vector<VType> saved = resultTypes_;
      p.sql = "EXISTS (" + query(*e.query) + ")";
      resultTypes_ = saved;
      --depth_;
      p.type = VType::Int;
      return p;
    }
    case ExprKind::InList: {
      Printed l = expr(*e.args[0]);
      std::string lsql = l.sql;
      bool needCollate = !l.isColumn && textLike(l.type);
      std::string list;
      for (size_t i = 1; i < e.args.size(); ++i) {
        Printed item = expr(*e.args[i]);
        if (i > 1) list += ", ";
        list += l.type == VType::Date ? dateOperand(item) : item.sql;
        if (item.isColumn || isNumeric(item.type)) needCollate = false;
      }
      if (needCollate) lsql = "(" + lsql + " COLLATE tsql_ci)";
      p.sql = "(" + lsql + (e.negated ? " NOT IN (" : " IN (") + list + "))";
      p.type = VType::Int;
      return p;
    }
    case ExprKind::InQuery: {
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
    case ExprKind::Between: {
      Printed x = expr(*e.args[0]);
      Printed a = expr(*e.args[1]);
      Printed b = expr(*e.args[2]);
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
    case ExprKind::Like: {
      p.sql = "(" + expr(*e.args[0]).sql + (e.negated ? " NOT LIKE " : " LIKE ") + expr(*e.args[1]).sql;
      if (e.args.size() > 2) p.sql += " ESCAPE " + expr(*e.args[2]).sql;
      p.sql += ")";
      p.type = VType::Int;
      return p;
    }
    case ExprKind::IsNull:
      p.sql = "(" + expr(*e.args[0]).sql + (e.negated ? " IS NOT NULL)" : " IS NULL)");
      p.type = VType::Int;
      return p;
    case ExprKind::Collate: {
      Printed a = expr(*e.args[0]);
      p.sql = "(" + a.sql + " COLLATE " + collationName(e.text) + ")";
      p.type = a.type;
      return p;
    }
  }
  throwSql(102, "Unsupported expression.");
}

}  // namespace tsql::detail
