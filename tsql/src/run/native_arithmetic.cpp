// Whole-number arithmetic and comparisons of variables and literals (`@i + 1`, `@i < 10000`),
// worked out by the interpreter itself instead of by a round trip through SQLite: a loop of a
// batch does this on every turn. Every step has SQL Server's result type (the operand of higher
// precedence: BIGINT over INT over SMALLINT over TINYINT, a literal is INT) and raises 8115 when
// its value leaves that type, as SQL Server does. Anything else (NULL, other types, division)
// is left to the printer and SQLite.
#include <charconv>
#include <cstdint>
#include <limits>

#include "run/interpreter.h"
#include "support/errors.h"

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

using Kind = NumericType::Kind;

// the value `v` as a result of type `k`: 8115 beyond its range
int64_t withinType(__int128 v, Kind k) {
  __int128 lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  if (k == Kind::TinyInt) lo = 0, hi = 255;
  if (k == Kind::SmallInt) lo = -32768, hi = 32767;
  if (k == Kind::BigInt)
    lo = std::numeric_limits<int64_t>::min(), hi = std::numeric_limits<int64_t>::max();
  if (v < lo || v > hi)
    throwSql(8115, "Arithmetic overflow error converting expression to data type " +
                       NumericType::of(k).name() + ".");
  return static_cast<int64_t>(v);
}

// `e` as a whole number of an integer type; false when it is of another kind
bool typedInteger(const Expr& e, Frame& frame, int64_t& out, Kind& kind) {
  switch (e.kind) {
    case ExprKind::Integer:
      kind = Kind::Int;
      return literalInteger(e.text, out);
    case ExprKind::Variable: {
      if (e.text.rfind("@@", 0) == 0) return false;
      const Variable* v = frame.find(e.text);
      if (!v || v->vtype != VType::Int || v->value.kind != Value::Kind::Integer) return false;
      kind = numericTypeOfName(v->type.name, 0, 0, false).kind;
      if (kind < Kind::TinyInt || kind > Kind::BigInt) return false;
      out = v->value.i;
      return true;
    }
    case ExprKind::Unary: {
      if (e.args.size() != 1 || (e.op != "-" && e.op != "+") ||
          !typedInteger(*e.args[0], frame, out, kind))
        return false;
      // the negative of a TINYINT is a SMALLINT
      if (e.op == "-") {
        if (kind == Kind::TinyInt) kind = Kind::SmallInt;
        out = withinType(-static_cast<__int128>(out), kind);
      }
      return true;
    }
    case ExprKind::Binary_: {
      if (e.args.size() != 2 || (e.op != "+" && e.op != "-" && e.op != "*")) return false;
      int64_t a = 0, b = 0;
      Kind ka = Kind::None, kb = Kind::None;
      if (!typedInteger(*e.args[0], frame, a, ka) || !typedInteger(*e.args[1], frame, b, kb))
        return false;
      kind = ka >= kb ? ka : kb;  // the kinds are in precedence order
      __int128 r = e.op == "+"   ? static_cast<__int128>(a) + b
                   : e.op == "-" ? static_cast<__int128>(a) - b
                                 : static_cast<__int128>(a) * b;
      out = withinType(r, kind);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

bool nativeInteger(const Expr& e, Frame& frame, int64_t& out) {
  Kind kind = Kind::None;
  return typedInteger(e, frame, out, kind);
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
