// Implicit conversions between texts and numbers by SQL Server's data type precedence: where a
// text meets a number (a comparison, arithmetic, the branches of CASE, IIF and COALESCE, an IN
// list, BETWEEN), the text is converted to the number's type, so `'01' = 1` holds, `'x' = 1`
// raises 245 and `CASE WHEN … THEN 'a' ELSE 0 END` raises 245 when it gives 'a'. A text constant
// that is a whole number is printed as that number, so that an index of a number column stays
// usable.
#include <algorithm>

#include "functions/builtins.h"
#include "translate/printer.h"

namespace tsql::detail {

namespace {

using Kind = NumericType::Kind;

// the exact type of a number as far as the printer knows it
NumericType numberType(const Printed& p) {
  if (p.num.known()) return p.num;
  switch (p.type) {
    case VType::Real:
      return NumericType::of(Kind::Float);
    case VType::Decimal:
      return NumericType::decimal(38, p.scale >= 0 ? p.scale : 6);
    case VType::Bit:
      return {};  // BIT is below every other number; handled by its own conversion
    default:
      return NumericType::of(Kind::Int);
  }
}

// The type of higher precedence of two numbers; two DECIMALs give one that holds both.
NumericType higher(const NumericType& a, const NumericType& b) {
  if (!a.known()) return b;
  if (!b.known()) return a;
  if (a.kind == Kind::Decimal && b.kind == Kind::Decimal) {
    int scale = std::max(a.scale, b.scale);
    int integral = std::max(a.precision - a.scale, b.precision - b.scale);
    return NumericType::decimal(std::min(38, integral + scale), scale);
  }
  return a.kind >= b.kind ? a : b;  // the kinds are in precedence order
}

VType vtypeOfNumber(const NumericType& n) {
  if (n.integer()) return VType::Int;
  return n.kind == Kind::Float ? VType::Real : VType::Decimal;
}

bool isText(const Printed& p) { return p.type == VType::Text; }

}  // namespace

Printed Printer::textAsNumber(const Printed& text, const NumericType& target, bool bit) {
  Printed out;
  out.isLiteral = text.isLiteral;
  if (bit) {
    out.type = VType::Bit;
    out.sql = "tsql_bit(" + text.sql + ")";
    return out;
  }
  out.num = target;
  out.type = vtypeOfNumber(target);
  if (target.integer()) {
    Value v;
    int64_t lo = target.kind == Kind::TinyInt    ? 0
                 : target.kind == Kind::SmallInt ? -32768
                                                 : INT32_MIN;
    int64_t hi = target.kind == Kind::TinyInt    ? 255
                 : target.kind == Kind::SmallInt ? 32767
                                                 : INT32_MAX;
    if (target.kind == Kind::BigInt) lo = INT64_MIN, hi = INT64_MAX;
    if (text.isLiteral && parseNumber(text.literal, v) && v.kind == Value::Kind::Integer &&
        v.i >= lo && v.i <= hi) {
      out.sql = std::to_string(v.i);
      return out;
    }
    out.sql = "tsql_int(" + text.sql + ", '" + target.name() + "')";
    return out;
  }
  if (target.kind == Kind::Float) {
    out.sql = "tsql_float(" + text.sql + ")";
    return out;
  }
  out.scale = target.money() ? 2 : target.scale;
  out.sql = "tsql_decimal(" + text.sql + ", " + std::to_string(target.scale) + ", " +
            std::to_string(target.precision) + ", '" + target.name() + "')";
  return out;
}

bool Printer::convertByPrecedence(Printed& l, Printed& r) {
  if (isText(l) && isNumeric(r.type)) {
    l = textAsNumber(l, numberType(r), r.type == VType::Bit);
    return true;
  }
  if (isText(r) && isNumeric(l.type)) {
    r = textAsNumber(r, numberType(l), l.type == VType::Bit);
    return true;
  }
  return false;
}

std::vector<NumericType> Printer::memberConversions(
    const Query& q, const std::vector<std::vector<VType>>& memberTypes) {
  // the columns are counted by the items of each member, so * leaves the members as they are
  for (const auto& core : q.cores)
    for (const auto& item : core.items)
      if (item.expr->kind == ExprKind::Star) return {};
  size_t columns = memberTypes.empty() ? 0 : memberTypes[0].size();
  std::vector<NumericType> targets(columns);
  bool any = false;
  for (size_t c = 0; c < columns; ++c) {
    bool text = false;
    NumericType target;
    for (const auto& types : memberTypes) {
      if (c >= types.size()) continue;
      VType t = types[c];
      if (t == VType::Text) text = true;
      if (t == VType::Int) target = higher(target, NumericType::of(Kind::Int));
      if (t == VType::Decimal) target = higher(target, NumericType::decimal(38, 6));
      if (t == VType::Real) target = higher(target, NumericType::of(Kind::Float));
    }
    if (text && target.known()) {
      targets[c] = target;
      any = true;
    }
  }
  return any ? targets : std::vector<NumericType>();
}

bool Printer::convertBranches(std::vector<Printed>& values, Printed& result) {
  NumericType target;
  bool number = false, bitOnly = true, text = false;
  for (const Printed& v : values) {
    if (isText(v)) text = true;
    if (!isNumeric(v.type)) continue;
    number = true;
    if (v.type != VType::Bit) {
      bitOnly = false;
      target = higher(target, numberType(v));
    }
  }
  if (!number || !text) return false;
  for (Printed& v : values)
    if (isText(v)) v = textAsNumber(v, target, bitOnly);
  result.type = bitOnly ? VType::Bit : vtypeOfNumber(target);
  result.num = bitOnly ? NumericType() : target;
  result.scale = target.exact() && !target.integer() ? (target.money() ? 2 : target.scale) : -1;
  return true;
}

}  // namespace tsql::detail
