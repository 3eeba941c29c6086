// Window functions: ROW_NUMBER, RANK, DENSE_RANK, NTILE, LAG, LEAD, FIRST_VALUE, LAST_VALUE and
// the aggregates with OVER (...). SQLite has them all with the same meaning and the same default
// frames (with ORDER BY: RANGE BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW, peers included;
// without: the whole partition), so they are printed as they are; what SQL Server refuses is
// refused here with its number.
#include <utility>

#include "support/ascii_case.h"
#include "support/errors.h"
#include "translate/printer.h"

namespace tsql::detail {

namespace {

bool isRanking(const std::string& upper) {
  return upper == "ROW_NUMBER" || upper == "RANK" || upper == "DENSE_RANK" || upper == "NTILE" ||
         upper == "PERCENT_RANK" || upper == "CUME_DIST";
}

bool isOffset(const std::string& upper) {
  return upper == "LAG" || upper == "LEAD" || upper == "FIRST_VALUE" || upper == "LAST_VALUE";
}

std::string bound(Printer& p, const FrameBound& b) {
  switch (b.kind) {
    case FrameBound::Kind::UnboundedPreceding:
      return "UNBOUNDED PRECEDING";
    case FrameBound::Kind::Preceding:
      return p.expr(*b.offset).sql + " PRECEDING";
    case FrameBound::Kind::CurrentRow:
      return "CURRENT ROW";
    case FrameBound::Kind::Following:
      return p.expr(*b.offset).sql + " FOLLOWING";
    case FrameBound::Kind::UnboundedFollowing:
      return "UNBOUNDED FOLLOWING";
  }
  return {};
}

bool hasOffset(const FrameBound& b) {
  return b.kind == FrameBound::Kind::Preceding || b.kind == FrameBound::Kind::Following;
}

}  // namespace

std::string Printer::windowSpec(const Window& w) {
  std::string out;
  for (size_t i = 0; i < w.partitionBy.size(); ++i)
    out += (i ? ", " : "PARTITION BY ") + expr(*w.partitionBy[i]).sql;
  std::string order = orderBy(w.orderBy);
  out += out.empty() && !order.empty() ? order.substr(1) : order;
  if (!w.frameUnit.empty()) {
    if (w.orderBy.empty())
      throwSql(10756, "Window frame with ROWS or RANGE must have an ORDER BY clause.");
    if (w.frameUnit == "RANGE" && (hasOffset(w.start) || hasOffset(w.end)))
      throwSql(4194,
               "RANGE is only supported with UNBOUNDED and CURRENT ROW window frame delimiters.");
    out += (out.empty() ? "" : " ") + w.frameUnit + " BETWEEN " + bound(*this, w.start) + " AND " +
           bound(*this, w.end);
  }
  return out;
}

Printed Printer::windowFunction(const Expr& e) {
  const std::string& name = e.name.last();
  std::string upper = toUpperAscii(name);
  if (e.over->withinGroup) return stringAgg(e);
  if (insideWindow_)
    throwSql(4109,
             "Windowed functions cannot be used in the context of another windowed function or "
             "aggregate.");
  if (!windowsAllowed_)
    throwSql(4108, "Windowed functions can only appear in the SELECT or ORDER BY clauses.");
  const Window& w = *e.over;
  if (e.name.parts.size() > 1 || (!isRanking(upper) && !isOffset(upper) && !isAggregate(upper)))
    throwSql(4113,
             "The function '" + name +
                 "' is not a valid windowing function, and cannot be used with the OVER clause.");
  if ((isRanking(upper) || isOffset(upper)) && w.orderBy.empty())
    throwSql(4112, "The function '" + name + "' must have an OVER clause with ORDER BY.");
  if ((isRanking(upper) || upper == "LAG" || upper == "LEAD") && !w.frameUnit.empty())
    throwSql(10752, "The function '" + name + "' may not have a window frame.");
  if (e.distinct) throwSql(10759, "Use of DISTINCT is not allowed with the OVER clause.");

  bool inside = std::exchange(insideWindow_, true);  // none inside another one
  std::string over = " OVER (" + windowSpec(w) + ")";
  insideWindow_ = inside;
  Printed p;
  if (isAggregate(upper)) {
    overClause_ = over;
    Expr plain(ExprKind::Function);  // the aggregate as it is printed without OVER
    plain.name = e.name;
    plain.star = e.star;
    plain.args.reserve(e.args.size());
    for (const auto& a : e.args) plain.args.push_back(ExprPtr(a.get()));
    try {
      p = function(plain);
    } catch (...) {
      for (auto& a : plain.args) (void)a.release();
      throw;
    }
    for (auto& a : plain.args) (void)a.release();
    return p;
  }
  insideWindow_ = true;
  std::string args;
  VType first = VType::Unknown;
  for (size_t i = 0; i < e.args.size(); ++i) {
    Printed a = expr(*e.args[i]);
    if (i == 0) first = a.type;
    args += (i ? ", " : "") + a.sql;
  }
  insideWindow_ = inside;
  size_t wanted = upper == "NTILE" || upper == "FIRST_VALUE" || upper == "LAST_VALUE" ? 1 : 0;
  if (upper == "LAG" || upper == "LEAD") {
    if (e.args.empty() || e.args.size() > 3)
      throwSql(174, "The " + toLowerAscii(upper) + " function requires 1 to 3 arguments.");
  } else if (e.args.size() != wanted) {
    throwSql(174, "The " + toLowerAscii(upper) + " function requires " + std::to_string(wanted) +
                      " argument(s).");
  }
  p.sql = toLowerAscii(upper) + "(" + args + ")" + over;
  p.type = isOffset(upper)                                   ? first
           : upper == "PERCENT_RANK" || upper == "CUME_DIST" ? VType::Real
                                                             : VType::Int;
  return p;
}

}  // namespace tsql::detail
