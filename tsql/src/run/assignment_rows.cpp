// SELECT @v = <expression> FROM ...: T-SQL assigns the variables row after row, so an expression
// that reads a variable assigned by the same statement (SELECT @s = @s + Name + ',' FROM ...)
// sees the value the rows before gave it; scripts build lists that way.
//
// Such a statement runs as two: the parts of the expressions that read no assigned variable
// (columns, expressions over them, other variables) are the select list of the statement's own
// FROM, WHERE, GROUP BY and ORDER BY; for each of its rows, the rest of each expression is
// evaluated with those parts and the variables' current values as parameters.
#include <set>

#include "run/interpreter.h"
#include "support/ascii_case.h"

namespace tsql::detail {

namespace {

using Names = std::set<std::string>;

bool mentions(const Query& q, const Names& vars);

bool mentions(const Expr& e, const Names& vars) {
  if (e.kind == ExprKind::Variable && vars.count(e.text)) return true;
  for (const auto& a : e.args)
    if (a && mentions(*a, vars)) return true;
  return e.query && mentions(*e.query, vars);
}

bool mentions(const TableRef& t, const Names& vars) {
  return (t.query && mentions(*t.query, vars)) || (t.on && mentions(*t.on, vars)) ||
         (t.left && mentions(*t.left, vars)) || (t.right && mentions(*t.right, vars));
}

bool mentions(const Query& q, const Names& vars) {
  auto any = [&](const ExprPtr& e) { return e && mentions(*e, vars); };
  for (const auto& c : q.cores) {
    for (const auto& item : c.items)
      if (any(item.expr)) return true;
    for (const auto& t : c.from)
      if (mentions(*t, vars)) return true;
    for (const auto& g : c.groupBy)
      if (any(g)) return true;
    for (const auto& o : c.orderBy)
      if (any(o.expr)) return true;
    if (any(c.where) || any(c.having) || any(c.top)) return true;
  }
  for (const auto& o : q.orderBy)
    if (any(o.expr)) return true;
  return any(q.offset) || any(q.fetch);
}

bool isConstant(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Null:
    case ExprKind::Integer:
    case ExprKind::Real:
    case ExprKind::String:
    case ExprKind::Binary:
      return true;
    default:
      return false;
  }
}

bool isAggregateCall(const Expr& e) {
  return e.kind == ExprKind::Function && e.name.parts.size() == 1 &&
         isAggregate(toUpperAscii(e.name.last()));
}

// The largest parts of `e` that read no assigned variable; false when an aggregate reads one
// (it is computed once over all rows, so the statement is no row-by-row assignment).
bool collectParts(const Expr& e, const Names& vars, std::vector<LiftedPart>& parts) {
  if (!mentions(e, vars)) {
    if (!isConstant(e))
      parts.push_back(LiftedPart{&e, "@ part " + std::to_string(parts.size() + 1), {}});
    return true;
  }
  if (isAggregateCall(e)) return false;
  for (const auto& a : e.args)
    if (a && !collectParts(*a, vars, parts)) return false;
  return true;  // a subquery that reads an assigned variable is evaluated as a whole
}

// The parts live as variables of the frame while the statement runs (a blank in the name keeps
// them apart from every variable a batch can declare).
class PartVariables {
 public:
  PartVariables(Frame& frame, const std::vector<LiftedPart>& parts) : frame_(frame), parts_(parts) {
    for (const auto& p : parts_) frame_.vars[p.param].vtype = p.printed.type;
  }
  ~PartVariables() {
    for (const auto& p : parts_) frame_.vars.erase(p.param);
  }
  void set(sqlite3_stmt* row) {
    for (size_t i = 0; i < parts_.size(); ++i)
      frame_.vars[parts_[i].param].value = columnValue(row, static_cast<int>(i));
  }

 private:
  Frame& frame_;
  const std::vector<LiftedPart>& parts_;
};

}  // namespace

bool Interpreter::assignRowByRow(const Statement& s, Frame& frame) {
  if (s.query->cores.size() != 1) return false;
  const SelectCore& core = s.query->cores[0];
  Names assigned;
  for (const auto& item : core.items) assigned.insert(item.assignTo);
  // the expression each item assigns: SELECT @v += x is SELECT @v = @v + x
  std::vector<std::unique_ptr<CompoundAssignment>> values;
  bool readsAssigned = false;
  for (const auto& item : core.items) {
    if (item.assignTo.empty())
      throwSql(141,
               "A SELECT statement that assigns a value to a variable must not be combined with "
               "data-retrieval operations.");
    if (!frame.find(item.assignTo))
      throwSql(137, "Must declare the scalar variable \"" + item.assignTo + "\".");
    values.push_back(
        std::make_unique<CompoundAssignment>(item.assignTo, item.assignOp, *item.expr));
    readsAssigned = readsAssigned || mentions(values.back()->expr(), assigned);
  }
  if (!readsAssigned) return false;
  std::vector<LiftedPart> parts;
  for (const auto& v : values)
    if (!collectParts(v->expr(), assigned, parts)) return false;

  Printer rowsPrinter(*db_.schema, &frame, db_.dateOrder_);
  rowsPrinter.selectParts(parts);
  PreparedStatement rows = db_.prepare(rowsPrinter.statement(s), s.sourceText);
  bind(rows.get(), rowsPrinter.parameters(), frame);
  PartVariables partVariables(frame, parts);

  struct Step {
    Variable* target;
    PreparedStatement st;
    std::vector<std::string> params;
  };
  std::vector<Step> steps;
  for (size_t i = 0; i < values.size(); ++i) {
    Printer p(*db_.schema, &frame, db_.dateOrder_);
    p.substituteParts(parts);
    std::string sql = "SELECT " + p.expr(values[i]->expr()).sql;
    steps.push_back(
        Step{frame.find(core.items[i].assignTo), db_.prepare(sql, s.sourceText), p.parameters()});
  }

  int64_t count = 0;
  while (true) {
    int rc = sqlite3_step(rows.get());
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) throw sqliteError(db_.db, rc, s.sourceText);
    ++count;
    partVariables.set(rows.get());
    for (auto& step : steps) {  // left to right: a later item sees what an earlier one assigned
      sqlite3_stmt* st = step.st.get();
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
      bind(st, step.params, frame);
      int src = sqlite3_step(st);
      if (src != SQLITE_ROW) throw sqliteError(db_.db, src, s.sourceText);
      step.target->value = convertTo(columnValue(st, 0), step.target->type, step.target->vtype);
    }
  }
  db_.rowCount = count;
  db_.lastError = 0;
  return true;
}

}  // namespace tsql::detail
