// The definition of a default or check as SQL Server's catalogue shows it
// (sys.default_constraints, sys.check_constraints): SQL Server stores the expression in its own
// normal form, with every constant and the whole in brackets, names in square brackets and no
// blanks around operators: DEFAULT 0 is `((0))`, DEFAULT GETDATE() `(getdate())`, CHECK (v >= 0)
// `([v]>=(0))`. The layer keeps the SQLite expression it enforces; this prints it back in that
// form, and keeps SQLite's text in brackets for what it cannot print.
#include "schema/catalog.h"
#include "support/ascii_case.h"
#include "syntax/parser.h"

namespace tsql::detail {

namespace {

struct Unprintable {};

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// The layer's functions wrap a value in conversions SQL Server does not show; what is left is
// the function SQL Server names in lower case.
std::string functionName(const std::string& name) {
  std::string lower = toLowerAscii(name);
  return lower.rfind("tsql_", 0) == 0 ? lower.substr(5) : lower;
}

bool isConversion(const std::string& name) {
  static const char* wrappers[] = {"tsql_decimal", "tsql_todate", "tsql_int",
                                   "tsql_float",   "tsql_bit",    "tsql_str"};
  std::string lower = toLowerAscii(name);
  for (const char* w : wrappers)
    if (lower == w) return true;
  return false;
}

std::string print(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Null:
      return "NULL";
    case ExprKind::Integer:
    case ExprKind::Real:
      return "(" + e.text + ")";
    case ExprKind::String:
      return quoted(e.text);
    case ExprKind::Binary:
      return "0x" + toUpperAscii(e.text);
    case ExprKind::Column:
      return "[" + e.name.last() + "]";
    case ExprKind::Collate:
      return print(*e.args[0]);
    case ExprKind::Unary:
      if (e.op == "-" &&
          (e.args[0]->kind == ExprKind::Integer || e.args[0]->kind == ExprKind::Real))
        return "(-" + e.args[0]->text + ")";
      if (e.op == "NOT") return "NOT " + print(*e.args[0]);
      return e.op + print(*e.args[0]);
    case ExprKind::Binary_:
      if (e.op == "AND" || e.op == "OR")
        return print(*e.args[0]) + " " + e.op + " " + print(*e.args[1]);
      return print(*e.args[0]) + (e.op == "||" ? "+" : e.op) + print(*e.args[1]);
    case ExprKind::Function: {
      if (isConversion(e.name.last()) && !e.args.empty()) return print(*e.args[0]);
      std::string out = functionName(e.name.last()) + "(";
      for (size_t i = 0; i < e.args.size(); ++i) out += (i ? "," : "") + print(*e.args[i]);
      return out + ")";
    }
    case ExprKind::IsNull:
      return print(*e.args[0]) + (e.negated ? " IS NOT NULL" : " IS NULL");
    case ExprKind::Like:
      return print(*e.args[0]) + (e.negated ? " not like " : " like ") + print(*e.args[1]);
    case ExprKind::Between:
      if (e.negated) throw Unprintable{};
      return print(*e.args[0]) + ">=" + print(*e.args[1]) + " AND " + print(*e.args[0]) +
             "<=" + print(*e.args[2]);
    case ExprKind::InList: {
      // SQL Server keeps x IN (a, b) as x=b OR x=a
      if (e.negated) throw Unprintable{};
      std::string out;
      for (size_t i = e.args.size() - 1; i >= 1; --i)
        out += (out.empty() ? "" : " OR ") + print(*e.args[0]) + "=" + print(*e.args[i]);
      return out;
    }
    default:
      throw Unprintable{};
  }
}

}  // namespace

std::string sqlServerDefinition(const std::string& sqliteExpression) {
  try {
    const std::string select = "SELECT " + sqliteExpression;  // the parser reads it in place
    Parser parser(select, SourceForm::StoredDefinition);
    StmtPtr s = parser.parseSingle();
    if (!s->query || s->query->cores.empty() || s->query->cores[0].items.size() != 1)
      return "(" + sqliteExpression + ")";
    return "(" + print(*s->query->cores[0].items[0].expr) + ")";
  } catch (const Unprintable&) {
  } catch (const SqlError&) {
  }
  return "(" + sqliteExpression + ")";
}

}  // namespace tsql::detail
