// Whole-number arithmetic and comparisons of variables and literals (`@i + 1`, `@i < 10000`),
// worked out by the interpreter itself instead of by a round trip through SQLite: a loop of a
// batch does this on every turn. Anything else (NULL, other types, division, a result outside
// 64 bits) is left to SQLite, so that the meaning stays exactly SQLite's.
#include <charconv>
#include <cstdint>
#include <limits>

#include "run/interpreter.h"

namespace tsql::detail {

namespace {

bool literalInteger(const std::string& digits, int64_t& out) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // a literal beyond INT is a NUMERIC in T-SQL: left to the printer
  if (ec != std::errc() || end != digits.data() + digits.size() ||
      v > std::numeric_limits<int32_t>::max())
    return false;
  out = v;
  return true;
}

}  // namespace

bool nativeInteger(const Expr& e, Frame& frame, int64_t& out) {
  switch (e.kind) {
    case ExprKind::Integer:
      return literalInteger(e.text, out);
    case ExprKind::Variable: {
      if (e.text.rfind("@@", 0) == 0) return false;
      const Variable* v = frame.find(e.text);
      if (!v || v->vtype != VType::Int || v->value.kind != Value::Kind::Integer) return false;
      out = v->value.i;
      return true;
    }
    case ExprKind::Unary: {
      if (e.args.size() != 1 || (e.op != "-" && e.op != "+") ||
          !nativeInteger(*e.args[0], frame, out))
        return false;
      if (e.op == "+") return true;
      if (out == std::numeric_limits<int64_t>::min()) return false;
      out = -out;
      return true;
    }
    case ExprKind::Binary_: {
      if (e.args.size() != 2 || (e.op != "+" && e.op != "-" && e.op != "*")) return false;
      int64_t a = 0, b = 0;
      if (!nativeInteger(*e.args[0], frame, a) || !nativeInteger(*e.args[1], frame, b))
        return false;
      if (e.op == "+") return !__builtin_add_overflow(a, b, &out);
      if (e.op == "-") return !__builtin_sub_overflow(a, b, &out);
      return !__builtin_mul_overflow(a, b, &out);
    }
    default:
      return false;
  }
}

std::optional<bool> nativeComparison(const Expr& e, Frame& frame) {
  if (e.kind != ExprKind::Binary_ || e.args.size() != 2) return std::nullopt;
  const std::string& op = e.op;
  if (op != "=" && op != "<>" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
    return std::nullopt;
  int64_t a = 0, b = 0;
  if (!nativeInteger(*e.args[0], frame, a) || !nativeInteger(*e.args[1], frame, b))
    return std::nullopt;
  if (op == "=") return a == b;
  if (op == "<>" || op == "!=") return a != b;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  return a >= b;
}

}  // namespace tsql::detail
