// INSERT, UPDATE and DELETE with OUTPUT. The statement runs with SQLite's RETURNING of every
// column of the table it writes: the new rows of INSERT and UPDATE (inserted.*), the removed
// rows of DELETE (deleted.*). The rows an UPDATE replaces are caught by a temporary BEFORE UPDATE
// trigger, in the order the rows are changed, which is the order RETURNING gives them in. The
// OUTPUT expressions are then computed row by row with inserted.x and deleted.x bound as values,
// and go to the caller or INTO a table or table variable. MERGE hands its changed rows here too,
// with its source rows and $action.
#include "run/interpreter.h"
#include "schema/ddl.h"
#include "support/ascii_case.h"
#include "support/errors.h"
#include "syntax/parser.h"

namespace tsql::detail {

namespace {

const char* kOldRows = "\"tsql_output_old_rows\"";
const char* kOldTrigger = "\"tsql_output_old\"";

// Where one inserted.x, deleted.x, s.x or $action of the OUTPUT list takes its value.
struct RowColumn {
  enum class Side { Inserted, Deleted, Source, Action } side = Side::Inserted;
  int column = 0;
};

struct OutputPlan {
  std::vector<std::unique_ptr<Expr>> expanded;  // the columns behind inserted.* and deleted.*
  std::vector<const Expr*> exprs;
  std::vector<std::string> names;
  std::vector<LiftedPart> parts;
  std::vector<RowColumn> sources;  // for each part
};

[[noreturn]] void notBound(const Name& n) {
  std::string text;
  for (size_t i = 0; i < n.parts.size(); ++i) text += (i ? "." : "") + n.parts[i];
  throwSql(4104, "The multi-part identifier \"" + text + "\" could not be bound.");
}

void addPart(const Expr& e, RowColumn src, const ColumnInfo* column, OutputPlan& plan) {
  LiftedPart part;
  part.expr = &e;
  part.param = "@tsql_out_" + std::to_string(plan.parts.size());
  part.printed.type = column ? column->type : VType::Text;
  part.printed.scale = column ? textScaleOfDeclType(column->declType) : -1;
  plan.parts.push_back(std::move(part));
  plan.sources.push_back(src);
}

void collectColumns(const Expr& e, const Statement& s, const TableInfo& table,
                    const OutputSource& source, OutputPlan& plan) {
  using Side = RowColumn::Side;
  if (e.kind == ExprKind::Column) {
    const Name& n = e.name;
    bool merge = s.kind == StmtKind::Merge;
    if (n.parts.size() == 1 && iequals(n.last(), "$action")) {
      if (!merge)
        throwSql(102, "$action can only be used in the OUTPUT clause of a MERGE statement.");
      addPart(e, RowColumn{Side::Action, 0}, nullptr, plan);
      return;
    }
    if (n.parts.size() != 2) notBound(n);
    if (merge && source.table && iequals(n.parts[0], source.alias)) {
      int column = source.table->indexOf(n.last());
      if (column < 0) throwSql(207, "Invalid column name '" + n.last() + "'.");
      addPart(e, RowColumn{Side::Source, column},
              &source.table->columns[static_cast<size_t>(column)], plan);
      return;
    }
    bool inserted = iequals(n.parts[0], "inserted");
    bool deleted = iequals(n.parts[0], "deleted");
    if ((!inserted && !deleted) || (inserted && s.kind == StmtKind::Delete) ||
        (deleted && s.kind == StmtKind::Insert))
      notBound(n);
    int column = table.indexOf(n.last());
    if (column < 0) throwSql(207, "Invalid column name '" + n.last() + "'.");
    addPart(e, RowColumn{inserted ? Side::Inserted : Side::Deleted, column},
            &table.columns[static_cast<size_t>(column)], plan);
    return;
  }
  if (e.query) throwSql(102, "A subquery is not supported in an OUTPUT clause.");
  for (const auto& a : e.args) collectColumns(*a, s, table, source, plan);
}

OutputPlan planOutput(const Statement& s, const TableInfo& table, const OutputSource& source) {
  OutputPlan plan;
  for (const auto& item : s.output->items) {
    const Expr& e = *item.expr;
    if (e.kind == ExprKind::Star) {
      if (e.name.empty()) notBound(e.name);
      const TableInfo& of =
          source.table && iequals(e.name.last(), source.alias) ? *source.table : table;
      for (const auto& col : of.columns) {
        auto c = std::make_unique<Expr>(ExprKind::Column);
        c->name.parts = {e.name.last(), col.name};
        plan.exprs.push_back(c.get());
        plan.names.push_back(col.name);
        plan.expanded.push_back(std::move(c));
      }
      continue;
    }
    plan.exprs.push_back(&e);
    plan.names.push_back(!item.alias.empty()          ? item.alias
                         : e.kind == ExprKind::Column ? e.name.last()
                                                      : std::string());
  }
  for (const Expr* e : plan.exprs) collectColumns(*e, s, table, source, plan);
  return plan;
}

}  // namespace

ReplacedRows::ReplacedRows(Database::Impl& db, const TableInfo& table) : db_(db) {
  std::string cols, old;
  for (size_t i = 0; i < table.columns.size(); ++i) {
    cols += (i ? ", c" : "c") + std::to_string(i);
    old += (i ? ", OLD." : "OLD.") + Printer::quote(table.columns[i].name);
  }
  db_.exec(std::string("DROP TRIGGER IF EXISTS temp.") + kOldTrigger +
           "; DROP TABLE IF EXISTS temp." + kOldRows);
  db_.exec(std::string("CREATE TEMP TABLE ") + kOldRows + " (" + cols + ")");
  db_.exec(std::string("CREATE TEMP TRIGGER ") + kOldTrigger + " BEFORE UPDATE ON " +
           Printer::quote(table.name) + " BEGIN INSERT INTO " + kOldRows + " VALUES (" + old +
           "); END");
}

ReplacedRows::~ReplacedRows() {
  try {
    db_.exec(std::string("DROP TRIGGER IF EXISTS temp.") + kOldTrigger +
             "; DROP TABLE IF EXISTS temp." + kOldRows);
  } catch (...) {
    // dropped again before the next UPDATE with OUTPUT
  }
}

std::vector<std::vector<Value>> ReplacedRows::rows() {
  std::vector<std::vector<Value>> out;
  PreparedStatement ps =
      db_.prepare(std::string("SELECT * FROM temp.") + kOldRows + " ORDER BY rowid", "");
  while (sqlite3_step(ps.get()) == SQLITE_ROW) {
    std::vector<Value> row;
    for (int i = 0; i < sqlite3_column_count(ps.get()); ++i)
      row.push_back(columnValue(ps.get(), i));
    out.push_back(std::move(row));
  }
  return out;
}

void Interpreter::runWithOutput(const Statement& s, Frame& frame, std::vector<ResultSet>* results) {
  std::string target = Printer::dmlTarget(s);
  const TableInfo* table = db_.schema->table(target);
  if (!table) {
    if (s.with)
      throwSql(102, "OUTPUT of a change through a common table expression is not supported.");
    Printer(*db_.schema, &frame, db_.dateOrder_)
        .statement(s);  // the printer's error for the target
    throwSql(208, "Invalid object name '" + target + "'.");
  }
  planOutput(s, *table, OutputSource{});  // what cannot be bound fails before anything changes
  Savepoint sp(db_, "tsql_output");       // a failing OUTPUT ... INTO takes the change back
  std::unique_ptr<ReplacedRows> old;
  if (s.kind == StmtKind::Update) old = std::make_unique<ReplacedRows>(db_, *table);

  Printer printer(*db_.schema, &frame, db_.dateOrder_);
  std::string sql = printer.statement(s) + " RETURNING ";
  for (size_t i = 0; i < table->columns.size(); ++i)
    sql += (i ? ", " : "") + Printer::quote(table->columns[i].name);
  std::vector<ChangedRow> changed;
  {
    PreparedStatement ps = db_.prepare(sql, s.sourceText);
    sqlite3_stmt* st = ps.get();
    bind(st, printer.parameters(), frame);
    while (true) {
      int rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) break;
      if (rc == SQLITE_ROW) {
        ChangedRow row;
        auto& values = s.kind == StmtKind::Delete ? row.deleted : row.inserted;
        for (int i = 0; i < sqlite3_column_count(st); ++i) values.push_back(columnValue(st, i));
        changed.push_back(std::move(row));
        continue;
      }
      int ext = sqlite3_extended_errcode(db_.db);
      SqlError e = sqliteError(db_.db, rc, s.sourceText);
      if (ext == SQLITE_CONSTRAINT_FOREIGNKEY) nameForeignKeyConflict(db_.db, s, e);
      throw e;
    }
  }
  int64_t count = static_cast<int64_t>(changed.size());
  db_.lastChanges = count;
  if (s.kind == StmtKind::Insert && count > 0) db_.identity = sqlite3_last_insert_rowid(db_.db);
  if (old) {
    auto replaced = old->rows();
    for (size_t r = 0; r < changed.size() && r < replaced.size(); ++r)
      changed[r].deleted = std::move(replaced[r]);
  }
  old.reset();
  emitOutput(s, *table, OutputSource{}, changed, frame, results);
  sp.release();
  db_.rowCount = count;
}

void Interpreter::emitOutput(const Statement& s, const TableInfo& table, const OutputSource& source,
                             const std::vector<ChangedRow>& rows, Frame& frame,
                             std::vector<ResultSet>* results) {
  OutputPlan plan = planOutput(s, table, source);
  Frame rowFrame;
  rowFrame.vars = frame.vars;
  for (const auto& part : plan.parts) rowFrame.vars[part.param].vtype = part.printed.type;
  Printer outputPrinter(*db_.schema, &rowFrame, db_.dateOrder_);
  outputPrinter.substituteParts(plan.parts);
  std::string select;
  std::vector<VType> types;
  for (size_t i = 0; i < plan.exprs.size(); ++i) {
    Printed p = outputPrinter.expr(*plan.exprs[i]);
    types.push_back(p.type);
    select += (i ? ", " : "SELECT ") + p.sql;
  }
  PreparedStatement values = db_.prepare(select, s.sourceText);
  ResultSet rs;
  for (const auto& name : plan.names) rs.columns.push_back(Column{name, {}, {}, {}});
  for (const ChangedRow& row : rows) {
    for (size_t i = 0; i < plan.parts.size(); ++i) {
      const RowColumn& src = plan.sources[i];
      const std::vector<Value>* side = nullptr;
      switch (src.side) {
        case RowColumn::Side::Inserted:
          side = &row.inserted;
          break;
        case RowColumn::Side::Deleted:
          side = &row.deleted;
          break;
        case RowColumn::Side::Source:
          side = &row.source;
          break;
        case RowColumn::Side::Action:
          break;
      }
      Value v = src.side == RowColumn::Side::Action ? Value::str(row.action) : Value::null();
      if (side && static_cast<size_t>(src.column) < side->size())
        v = (*side)[static_cast<size_t>(src.column)];
      rowFrame.vars[plan.parts[i].param].value = v;
    }
    sqlite3_stmt* st = values.get();
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    bind(st, outputPrinter.parameters(), rowFrame);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) throw sqliteError(db_.db, rc, s.sourceText);
    std::vector<Value> out;
    for (int i = 0; i < sqlite3_column_count(st); ++i) out.push_back(columnValue(st, i));
    rs.rows.push_back(std::move(out));
  }
  if (s.output->into.empty()) {
    if (results) results->push_back(std::move(rs));
    return;
  }
  // OUTPUT ... INTO: an INSERT of each row, its values bound as variables
  Statement insert;
  insert.kind = StmtKind::Insert;
  insert.table = s.output->into;
  insert.columns = s.output->intoColumns;
  insert.sourceText = s.sourceText;
  Frame intoFrame;
  std::vector<ExprPtr> row;
  for (size_t i = 0; i < types.size(); ++i) {
    auto v = makeExpr(ExprKind::Variable);
    v->text = "@tsql_into_" + std::to_string(i);
    intoFrame.vars[v->text].vtype = types[i];
    row.push_back(std::move(v));
  }
  insert.values.push_back(std::move(row));
  Printer intoPrinter(*db_.schema, &intoFrame, db_.dateOrder_);
  PreparedStatement ins = db_.prepare(intoPrinter.statement(insert), s.sourceText);
  for (const auto& values : rs.rows) {
    for (size_t i = 0; i < values.size(); ++i)
      intoFrame.vars["@tsql_into_" + std::to_string(i)].value = values[i];
    sqlite3_stmt* st = ins.get();
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    bind(st, intoPrinter.parameters(), intoFrame);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) throw sqliteError(db_.db, rc, s.sourceText);
  }
}

}  // namespace tsql::detail
