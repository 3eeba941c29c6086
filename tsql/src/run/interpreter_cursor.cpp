// Cursors of batches and procedures. A STATIC (or INSENSITIVE) cursor keeps the rows its query
// gave at OPEN. Any other cursor over one base table keeps the keys (rowids) of the rows at OPEN
// in their order and reads each row again when it is fetched, so that it sees the changes made
// meanwhile: a changed row shows its new values; a row deleted (or no longer matching the
// condition) is passed over, or answered with @@FETCH_STATUS -2 by a KEYSET cursor. Rows added
// after OPEN are not seen. Such a cursor can change its current row (WHERE CURRENT OF); a cursor
// over a join, a grouping or DISTINCT keeps its rows like a STATIC one and is read-only.
#include "run/interpreter.h"
#include "support/ascii_case.h"
#include "support/errors.h"
#include "syntax/parser.h"

namespace tsql::detail {

struct SqlCursor {
  std::string name;
  CursorSpec::Type type = CursorSpec::Type::Dynamic;
  bool scroll = false;
  bool readOnly = false;
  std::string queryText;
  StmtPtr select;  // the query as declared
  StmtPtr byKey;   // the same query reading the one row of a key
  bool open = false;
  bool keyed = false;
  std::string baseTable;  // of a keyed cursor
  Frame variables;        // the variables as they were at OPEN
  std::vector<Column> columns;
  std::vector<std::vector<Value>> rows;  // a cursor that keeps its rows
  std::vector<int64_t> keys;             // a keyed cursor
  int64_t position = -1;                 // -1 before the first row, the row count after the last
  bool onRow = false;                    // position names a row that was fetched
};

namespace {

const char* kKeyVariable = "@tsql_cursor_key";

[[noreturn]] void noSuchCursor(const std::string& name) {
  throwSql(16916, "A cursor with the name '" + name + "' does not exist.");
}

bool hasAggregate(const SelectCore& core) {
  for (const auto& item : core.items)
    if (item.expr->kind == ExprKind::Function &&
        (!item.expr->over || item.expr->over->withinGroup) &&
        (isAggregate(toUpperAscii(item.expr->name.last())) ||
         iequals(item.expr->name.last(), "STRING_AGG")))
      return true;
  return false;
}

// The base table a cursor can read row by row, or nullptr.
const TableRef* keyTable(const Query& q, SchemaCache& schema) {
  if (q.cores.size() != 1 || q.with) return nullptr;
  const SelectCore& core = q.cores[0];
  if (core.from.size() != 1 || core.from[0]->kind != TableRef::Kind::Named ||
      !core.groupBy.empty() || core.having || core.distinct || hasAggregate(core) ||
      !core.into.empty())
    return nullptr;
  std::string name = Printer::mappedName(core.from[0]->name);
  const TableInfo* info = schema.table(name.substr(1, name.size() - 2));
  return info && !info->isView ? core.from[0].get() : nullptr;
}

}  // namespace

std::shared_ptr<SqlCursor> Interpreter::findCursor(const CursorSpec& spec, Frame& frame) {
  if (!spec.global) {
    auto it = frame.cursors.find(spec.name);
    if (it != frame.cursors.end()) return it->second;
  }
  auto it = globalCursors_.find(spec.name);
  if (it == globalCursors_.end()) noSuchCursor(spec.name);
  return it->second;
}

void Interpreter::declareCursor(const Statement& s, Frame& frame) {
  const CursorSpec& spec = *s.cursor;
  auto& scope = spec.local ? frame.cursors : globalCursors_;
  if (scope.count(spec.name))
    throwSql(16915, "A cursor with the name '" + spec.name + "' already exists.");
  auto c = std::make_shared<SqlCursor>();
  c->name = spec.name;
  c->type = spec.type;
  c->scroll = spec.scroll;
  c->readOnly = spec.readOnly || spec.type == CursorSpec::Type::Static;
  c->queryText = spec.queryText;
  c->select = Parser(c->queryText).parseSingle();
  scope[spec.name] = std::move(c);
}

void Interpreter::openCursor(SqlCursor& c, Frame& frame) {
  if (c.open) throwSql(16905, "The cursor is already open.");
  c.variables.vars = frame.vars;  // the query reads the variables as they are now
  c.rows.clear();
  c.keys.clear();
  const Query& q = *c.select->query;
  const TableRef* base = c.type == CursorSpec::Type::Static ? nullptr : keyTable(q, *db_.schema);
  c.keyed = base != nullptr;
  Printer printer(*db_.schema, &c.variables, db_.dateOrder_);
  std::string sql;
  if (c.keyed) {
    std::string alias = base->alias.empty() ? base->name.last() : base->alias;
    sql = printer.queryWithExtra(q, Printer::quote(alias) + ".rowid");
    c.baseTable = base->name.last();
  } else {
    sql = printer.query(q);
  }
  PreparedStatement ps = db_.prepare(sql, c.queryText);
  sqlite3_stmt* st = ps.get();
  bind(st, printer.parameters(), c.variables);
  c.columns = columnsOf(st);
  if (c.keyed) c.columns.pop_back();
  int n = static_cast<int>(c.columns.size());
  while (true) {
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) throw sqliteError(db_.db, rc, c.queryText);
    if (c.keyed) {
      c.keys.push_back(sqlite3_column_int64(st, n));
      continue;
    }
    std::vector<Value> row;
    for (int i = 0; i < n; ++i) row.push_back(columnValue(st, i));
    c.rows.push_back(std::move(row));
  }
  if (c.keyed && !c.byKey) {
    // the query again, for one key: no order, no TOP, the key as one more condition
    c.byKey = Parser(c.queryText).parseSingle();
    Query& k = *c.byKey->query;
    SelectCore& core = k.cores[0];
    core.top.reset();
    core.orderBy.clear();
    k.orderBy.clear();
    k.offset.reset();
    k.fetch.reset();
    auto rowid = makeExpr(ExprKind::Column);
    rowid->name.parts = {base->alias.empty() ? base->name.last() : base->alias, "rowid"};
    auto key = makeExpr(ExprKind::Variable);
    key->text = kKeyVariable;
    auto eq = makeExpr(ExprKind::Binary_);
    eq->op = "=";
    eq->args.push_back(std::move(rowid));
    eq->args.push_back(std::move(key));
    if (core.where) {
      auto both = makeExpr(ExprKind::Binary_);
      both->op = "AND";
      both->args.push_back(std::move(eq));
      both->args.push_back(std::move(core.where));
      core.where = std::move(both);
    } else {
      core.where = std::move(eq);
    }
  }
  if (c.keyed) {
    Variable key;
    key.type.name = "BIGINT";
    key.vtype = VType::Int;
    c.variables.vars[kKeyVariable] = key;
  }
  c.open = true;
  c.position = -1;
  c.onRow = false;
  cursorRows_ = c.type == CursorSpec::Type::Dynamic || c.type == CursorSpec::Type::FastForward
                    ? -1
                    : static_cast<int64_t>(c.keyed ? c.keys.size() : c.rows.size());
}

bool Interpreter::readCursorRow(SqlCursor& c, int64_t index, std::vector<Value>& row) {
  if (!c.keyed) {
    row = c.rows[static_cast<size_t>(index)];
    return true;
  }
  c.variables.vars[kKeyVariable].value = Value::integer(c.keys[static_cast<size_t>(index)]);
  Printer printer(*db_.schema, &c.variables, db_.dateOrder_);
  PreparedStatement ps = db_.prepare(printer.query(*c.byKey->query), c.queryText);
  sqlite3_stmt* st = ps.get();
  bind(st, printer.parameters(), c.variables);
  int rc = sqlite3_step(st);
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) throw sqliteError(db_.db, rc, c.queryText);
  row.clear();
  for (int i = 0; i < static_cast<int>(c.columns.size()); ++i) row.push_back(columnValue(st, i));
  return true;
}

void Interpreter::fetchCursor(SqlCursor& c, const CursorSpec& spec, Frame& frame,
                              std::vector<ResultSet>* results) {
  if (!c.open) throwSql(16917, "Cursor is not open.");
  const std::string& dir = spec.direction;
  if (dir != "NEXT" && !c.scroll)
    throwSql(16911, "fetch: The fetch type " + dir + " cannot be used with forward only cursors.");
  if (!spec.into.empty() && spec.into.size() != c.columns.size())
    throwSql(16924,
             "Cursorfetch: The number of variables declared in the INTO list must match that of "
             "selected columns.");
  std::vector<Variable*> targets;
  for (const auto& v : spec.into) {
    Variable* var = frame.find(v);
    if (!var) throwSql(137, "Must declare the scalar variable \"" + v + "\".");
    targets.push_back(var);
  }
  int64_t count = static_cast<int64_t>(c.keyed ? c.keys.size() : c.rows.size());
  int64_t n = 0;
  if (spec.offset) {
    Value v = evaluate(*spec.offset, frame);
    n = v.kind == Value::Kind::Integer ? v.i : static_cast<int64_t>(v.r);
  }
  int64_t target = c.position + 1;
  int step = 1;  // the way a dynamic cursor goes on past a row that is gone
  if (dir == "PRIOR") target = c.position - 1, step = -1;
  if (dir == "FIRST") target = 0;
  if (dir == "LAST") target = count - 1, step = -1;
  if (dir == "ABSOLUTE") target = n > 0 ? n - 1 : n < 0 ? count + n : -1, step = n < 0 ? -1 : 1;
  if (dir == "RELATIVE") target = c.position + n, step = n < 0 ? -1 : 1;

  std::vector<Value> row;
  int status = -1;
  c.onRow = false;
  while (true) {
    if (target < 0 || target >= count) {
      c.position = target < 0 ? -1 : count;
      break;
    }
    c.position = target;
    if (readCursorRow(c, target, row)) {
      status = 0;
      c.onRow = true;
      break;
    }
    if (c.type == CursorSpec::Type::Keyset) {
      status = -2;  // the row was deleted or no longer belongs to the set
      break;
    }
    target += step;
  }
  fetchStatus_ = status;
  db_.rowCount = status == 0 ? 1 : 0;
  if (!targets.empty()) {
    if (status == 0)
      for (size_t i = 0; i < targets.size(); ++i)
        targets[i]->value = convertTo(row[i], targets[i]->type, targets[i]->vtype);
    return;
  }
  if (!results) return;
  ResultSet rs;
  rs.columns = c.columns;
  if (status == 0) rs.rows.push_back(std::move(row));
  results->push_back(std::move(rs));
}

void Interpreter::runCursor(const Statement& s, Frame& frame, std::vector<ResultSet>* results) {
  const CursorSpec& spec = *s.cursor;
  switch (s.kind) {
    case StmtKind::DeclareCursor:
      declareCursor(s, frame);
      return;
    case StmtKind::OpenCursor:
      openCursor(*findCursor(spec, frame), frame);
      return;
    case StmtKind::FetchCursor:
      fetchCursor(*findCursor(spec, frame), spec, frame, results);
      return;
    case StmtKind::CloseCursor: {
      auto c = findCursor(spec, frame);
      if (!c->open) throwSql(16917, "Cursor is not open.");
      c->open = false;
      c->onRow = false;
      c->rows.clear();
      c->keys.clear();
      return;
    }
    case StmtKind::DeallocateCursor: {
      auto c = findCursor(spec, frame);
      if (!spec.global && frame.cursors.count(spec.name) && frame.cursors[spec.name] == c)
        frame.cursors.erase(spec.name);
      else
        globalCursors_.erase(spec.name);
      return;
    }
    default:
      return;
  }
}

CurrentOfBinding::CurrentOfBinding(Interpreter& in, const Statement& s, Frame& frame)
    : frame_(frame) {
  if (!s.cursor || (s.kind != StmtKind::Update && s.kind != StmtKind::Delete)) return;
  auto c = in.findCursor(*s.cursor, frame);
  if (!c->open) throwSql(16917, "Cursor is not open.");
  if (c->readOnly || !c->keyed) throwSql(16929, "The cursor is READ ONLY.");
  if (!iequals(Printer::dmlTarget(s), c->baseTable))
    throwSql(16933,
             "The cursor does not include the table being modified or the table is not updatable "
             "through the cursor.");
  if (!c->onRow) throwSql(16930, "The requested row is not in the fetch buffer.");
  Variable key;
  key.type.name = "BIGINT";
  key.vtype = VType::Int;
  key.value = Value::integer(c->keys[static_cast<size_t>(c->position)]);
  frame.vars["@tsql_current_of"] = key;
  bound_ = true;
}

CurrentOfBinding::~CurrentOfBinding() {
  if (bound_) frame_.vars.erase("@tsql_current_of");
}

}  // namespace tsql::detail
