// Control flow of batches: variables, IF, WHILE, blocks, TRY/CATCH, PRINT, RAISERROR, THROW,
// transactions and connection settings.
#include <algorithm>
#include <cmath>

#include "run/interpreter.h"
#include "support/ascii_case.h"

namespace tsql::detail {

void Interpreter::runScript(const std::vector<std::vector<StmtPtr>>& batches,
                            std::vector<ResultSet>* results) {
  db_.errors.clear();
  tryDepth_ = 0;
  for (const auto& batch : batches) {
    try {
      runBatch(batch, results);
    } catch (SqlError& e) {
      rollBackAfter(e);
      db_.errors.push_back(std::move(e));
    }
    endBatch();
    if (!db_.errors.empty()) break;  // as a client stops at a failed batch of a script
  }
  if (db_.errors.empty()) return;
  SqlError first = std::move(db_.errors.front());
  first.further.assign(std::make_move_iterator(db_.errors.begin() + 1),
                       std::make_move_iterator(db_.errors.end()));
  db_.errors.clear();
  throw first;
}

void Interpreter::rollBackAfter(const SqlError& e) {
  if (!dooms(e, db_.xactAbort)) return;
  db_.syncTransactionState();
  if (db_.tranCount == 0 || db_.enclosingLost) return;
  try {
    db_.rollback();
  } catch (const SqlError&) {
    // the database ended it already; the error that said so is the one reported
  }
}

void Interpreter::endBatch() {
  db_.syncTransactionState();
  if (!db_.doomed) return;
  db_.doomed = false;
  if (db_.tranCount == 0 || db_.enclosingLost) return;
  try {
    db_.rollback();
  } catch (const SqlError&) {
  }
  SqlError e(3998,
             "Uncommittable transaction is detected at the end of the batch. The transaction is "
             "rolled back.");
  db_.errors.push_back(std::move(e));
}

bool Interpreter::goesOn(const SqlError& e, const Frame& frame) {
  if (tryDepth_ > 0 || frame.function || db_.stopReason() != 0) return false;
  db_.syncTransactionState();
  if (db_.enclosingLost) return false;  // nothing may run outside the enclosing transaction
  switch (reachOf(e, db_.xactAbort)) {
    case ErrorReach::Statement:
      return true;
    case ErrorReach::Scope:
      return e.nesting > db_.nesting;  // the procedure ended, its caller goes on
    case ErrorReach::Batch:
      return false;
  }
  return false;
}

void Interpreter::runBatch(const std::vector<StmtPtr>& batch, std::vector<ResultSet>* results) {
  resolveBatchNames(db_, batch);
  Frame frame;
  FrameEnd end(*this, frame);
  Flow f = runList(batch, frame, results);
  (void)f;  // RETURN ends the batch; BREAK outside a loop is ignored as by SQL Server
}

Flow Interpreter::runList(const std::vector<StmtPtr>& list, Frame& frame,
                          std::vector<ResultSet>* results) {
  for (size_t i = 0; i < list.size(); ++i) {
    Flow f = run(*list[i], frame, results);
    if (f == Flow::Goto) {
      // jump to the label in this list, or pass the jump outwards
      const std::string label = frame.returnValue.text;
      size_t k = 0;
      for (; k < list.size(); ++k)
        if (list[k]->kind == StmtKind::Label && list[k]->option == label) break;
      if (k == list.size()) return f;
      i = k;
      continue;
    }
    if (f != Flow::Normal) return f;
  }
  return Flow::Normal;
}

bool Interpreter::condition(const Expr& e, Frame& frame) {
  if (auto known = nativeComparison(e, frame)) return *known;
  // CASE WHEN keeps SQL's three-valued logic: unknown is false
  Printer printer(*db_.schema, &frame, db_.dateOrder_);
  std::string sql = "SELECT CASE WHEN " + printer.expr(e).sql + " THEN 1 ELSE 0 END";
  PreparedStatement ps = db_.prepare(sql, "");
  bind(ps.get(), printer.parameters(), frame);
  int rc = sqlite3_step(ps.get());
  if (rc != SQLITE_ROW) throw sqliteError(db_.db, rc, "");
  return sqlite3_column_int(ps.get(), 0) != 0;
}

Value Interpreter::evaluate(const Expr& e, Frame& frame, VType* type) {
  // constants need no round trip through SQLite
  if (e.kind == ExprKind::Null) {
    if (type) *type = VType::Null;
    return Value::null();
  }
  if (e.kind == ExprKind::Variable && e.text.rfind("@@", 0) != 0) {
    if (Variable* v = frame.find(e.text)) {
      if (type) *type = v->vtype;
      return v->value;
    }
  }
  int64_t whole = 0;
  if (nativeInteger(e, frame, whole)) {
    if (type) *type = VType::Int;
    return Value::integer(whole);
  }
  Printer printer(*db_.schema, &frame, db_.dateOrder_);
  Printed p = printer.expr(e);
  if (type) *type = p.type;
  PreparedStatement ps = db_.prepare("SELECT " + p.sql, "");
  bind(ps.get(), printer.parameters(), frame);
  int rc = sqlite3_step(ps.get());
  if (rc != SQLITE_ROW) throw sqliteError(db_.db, rc, "");
  return columnValue(ps.get(), 0);
}

Value Interpreter::convertTo(const Value& v, const TypeName& type, VType vtype) {
  if (v.isNull()) return v;
  auto viaSql = [&](const std::string& fn) {
    sqlite3_stmt* raw = nullptr;
    std::string sql = "SELECT " + fn;
    PreparedStatement ps = db_.prepare(sql, "");
    raw = ps.get();
    switch (v.kind) {
      case Value::Kind::Integer:
        sqlite3_bind_int64(raw, 1, v.i);
        break;
      case Value::Kind::Real:
        sqlite3_bind_double(raw, 1, v.r);
        break;
      case Value::Kind::Text:
        sqlite3_bind_text(raw, 1, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
        break;
      case Value::Kind::Blob:
        sqlite3_bind_blob(raw, 1, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
        break;
      default:
        break;
    }
    int rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) throw sqliteError(db_.db, rc, "");
    return columnValue(raw, 0);
  };
  switch (vtype) {
    case VType::Date:
      if (v.kind == Value::Kind::Text && v.text.size() == 19 && v.text[4] == '-' &&
          v.text[10] == ' ')
        return v;
      // DATE and DATETIME2 read "yyyy-mm-dd" as ISO, DATETIME by the DATEFORMAT
      if (type.name == "DATE") return viaSql("tsql_dateonly(tsql_todate(?1, NULL, 1))");
      return viaSql(type.name == "DATETIME2" || type.name == "DATETIMEOFFSET"
                        ? "tsql_todate(?1, NULL, 1)"
                        : "tsql_todate(?1, NULL)");
    case VType::Int:
      if (v.kind == Value::Kind::Integer &&
          (type.name == "BIGINT" || (v.i >= INT32_MIN && v.i <= INT32_MAX &&
                                     type.name != "TINYINT" && type.name != "SMALLINT")))
        return v;
      return viaSql("tsql_int(?1, '" + toLowerAscii(type.name) + "')");
    case VType::Bit:
      return viaSql("tsql_bit(?1)");
    case VType::Decimal: {
      NumericType n = numericTypeOfName(type.name, type.precision, type.scale, type.hasArgs);
      return viaSql("tsql_decimal(?1, " + std::to_string(n.scale) + ", " +
                    std::to_string(n.precision) + ", '" + n.name() + "')");
    }
    case VType::Real:
      if (v.kind == Value::Kind::Real) return v;
      return viaSql("tsql_float(?1)");
    case VType::Text: {
      // (N)VARCHAR without a length holds 1 character in a declaration, 30 in CAST
      int len = textLengthOfType(type);
      bool fixed = type.name == "CHAR" || type.name == "NCHAR";
      if (v.kind == Value::Kind::Text && !fixed &&
          (len < 0 || v.text.size() <= static_cast<size_t>(len)))
        return v;
      return viaSql("tsql_str(?1, " + std::to_string(len) + ", " + (fixed ? "1" : "0") + ", NULL)");
    }
    default:
      return v;
  }
}

void Interpreter::runDeclare(const Statement& s, Frame& frame) {
  for (const auto& d : s.decls) {
    if (d.isTable) {
      declareTableVariable(d, frame);
      continue;
    }
    frame.declare(d.name, d.type);
    if (d.init) {
      Variable& v = *frame.find(d.name);
      v.value = convertTo(evaluate(*d.init, frame), v.type, v.vtype);
    }
  }
}

CompoundAssignment::CompoundAssignment(const std::string& variable, const std::string& op,
                                       const Expr& value)
    : value_(value), combined_(ExprKind::Binary_), compound_(op != "=") {
  if (!compound_) return;
  combined_.op = op.substr(0, 1);
  auto var = std::make_unique<Expr>(ExprKind::Variable);
  var->text = variable;
  combined_.args.push_back(std::move(var));
  combined_.args.push_back(std::unique_ptr<Expr>(const_cast<Expr*>(&value)));
}

CompoundAssignment::~CompoundAssignment() {
  if (compound_) (void)combined_.args[1].release();  // the statement's, not ours
}

void Interpreter::runSet(const Statement& s, Frame& frame) {
  Variable* v = frame.find(s.option);
  if (!v) throwSql(137, "Must declare the scalar variable \"" + s.option + "\".");
  CompoundAssignment value(s.option, s.optionValue, *s.expr);
  v->value = convertTo(evaluate(value.expr(), frame), v->type, v->vtype);
  db_.rowCount = 1;  // a simple assignment counts one row
}

void Interpreter::runPrint(const Statement& s, Frame& frame) {
  Value v = evaluate(*s.expr, frame);
  std::string text = v.isNull() ? std::string() : numberText(v);
  if (db_.messages) db_.messages(text);
}

void Interpreter::runRaiserror(const Statement& s, Frame& frame) {
  Value msg = evaluate(*s.expr, frame);
  std::vector<Value> args;
  for (const auto& a : s.args) args.push_back(evaluate(*a, frame));
  int severity =
      args.size() > 0 && !args[0].isNull()
          ? static_cast<int>(args[0].kind == Value::Kind::Integer ? args[0].i
                                                                  : std::lround(args[0].r))
          : 16;
  int state =
      args.size() > 1 && args[1].kind == Value::Kind::Integer ? static_cast<int>(args[1].i) : 1;
  std::vector<Value> fmtArgs(args.size() > 2 ? args.begin() + 2 : args.end(), args.end());
  int32_t number = 50000;
  std::string text;
  if (msg.kind == Value::Kind::Integer) {
    number = static_cast<int32_t>(msg.i);
    text = "Error " + std::to_string(number) + ".";  // no message catalogue here
  } else {
    text = formatMessage(msg.isNull() ? std::string() : numberText(msg), fmtArgs);
  }
  db_.lastError = number;
  if (severity <= 10) {
    if (db_.messages) db_.messages(text);
    return;
  }
  SqlError e(number, text);
  e.severity = severity;
  e.state = state;
  e.procedure = frame.procedure;
  e.raised = true;
  throw e;
}

void Interpreter::runThrow(const Statement& s, Frame& frame) {
  if (s.args.empty()) {
    if (!frame.caught)
      throwSql(10704, "To rethrow an error, a THROW statement must be used inside a CATCH block.");
    SqlError again(*frame.caught);
    again.thrown = true;
    again.raised = false;
    again.nesting = -1;
    throw again;
  }
  Value number = evaluate(*s.args[0], frame);
  Value message = evaluate(*s.args[1], frame);
  Value state = evaluate(*s.args[2], frame);
  int64_t n = number.kind == Value::Kind::Integer ? number.i : 0;
  if (n < 50000)
    throwSql(35100, "Error number " + std::to_string(n) +
                        " in the THROW statement is outside the valid range. Specify an error "
                        "number in the valid range of 50000 to 2147483647.");
  SqlError e(static_cast<int32_t>(n), message.isNull() ? std::string() : numberText(message));
  e.state = state.kind == Value::Kind::Integer ? static_cast<int>(state.i) : 1;
  e.procedure = frame.procedure;
  e.thrown = true;
  throw e;
}

namespace {

[[noreturn]] void throwNoSavepoint() {
  throwSql(3931,
           "The current transaction cannot be committed and cannot be rolled back to a savepoint. "
           "Roll back the entire transaction.");
}

// Counts a running TRY block for as long as it lives.
class TryBlock {
 public:
  explicit TryBlock(int& depth) : depth_(depth) { ++depth_; }
  ~TryBlock() { --depth_; }
  TryBlock(const TryBlock&) = delete;
  TryBlock& operator=(const TryBlock&) = delete;

 private:
  int& depth_;
};

}  // namespace

Flow Interpreter::runTryCatch(const Statement& s, Frame& frame, std::vector<ResultSet>* results) {
  try {
    TryBlock block(tryDepth_);
    return runList(s.body, frame, results);
  } catch (const SqlError& e) {
    // a name its own batch or procedure cannot resolve passes by the TRY of that scope, and a
    // batch the caller stopped ends whatever TRY it is in
    if (reachOf(e, false) == ErrorReach::Scope && e.nesting == db_.nesting) throw;
    if (db_.stopReason() != 0) throw;
    db_.syncTransactionState();
    if (db_.tranCount > 0 && dooms(e, db_.xactAbort)) db_.doomed = true;
    db_.lastError = e.number;
    SqlError caught = e;
    const SqlError* outer = frame.caught;
    frame.caught = &caught;
    Flow f;
    try {
      f = runList(s.catchBody, frame, results);
    } catch (...) {
      frame.caught = outer;
      throw;
    }
    frame.caught = outer;
    return f;
  }
}

void Interpreter::runTransaction(const Statement& s, Frame&) {
  switch (s.kind) {
    case StmtKind::BeginTran:
      db_.begin();
      break;
    case StmtKind::CommitTran:
      db_.commit();
      break;
    case StmtKind::RollbackTran:
      if (!s.option.empty()) {
        // ROLLBACK TRAN savepoint: back to the savepoint, the transaction goes on
        db_.syncTransactionState();
        if (db_.tranCount > 0) {
          if (db_.doomed) throwNoSavepoint();
          std::string sp = Printer::quote("tsql_sp_" + toLowerAscii(s.option));
          try {
            db_.exec("ROLLBACK TO " + sp);
            return;
          } catch (const SqlError&) {
            // not a savepoint: the name of the transaction itself
          }
        }
      }
      db_.rollback();
      break;
    case StmtKind::SaveTran:
      db_.syncTransactionState();
      if (db_.tranCount == 0)
        throwSql(628, "Cannot issue SAVE TRANSACTION when there is no active transaction.");
      if (db_.doomed) throwNoSavepoint();
      db_.exec("SAVEPOINT " + Printer::quote("tsql_sp_" + toLowerAscii(s.option)));
      break;
    default:
      break;
  }
}

namespace {

// Statements that write to the database, refused in an uncommittable transaction.
bool writes(const Statement& s) {
  switch (s.kind) {
    case StmtKind::Insert:
    case StmtKind::Update:
    case StmtKind::Delete:
    case StmtKind::Merge:
    case StmtKind::CheckIdent:
    case StmtKind::Truncate:
    case StmtKind::CreateTable:
    case StmtKind::CreateIndex:
    case StmtKind::DropTable:
    case StmtKind::DropIndex:
    case StmtKind::AlterTable:
    case StmtKind::CreateView:
    case StmtKind::DropView:
    case StmtKind::CreateProcedure:
    case StmtKind::DropProcedure:
    case StmtKind::CreateFunction:
    case StmtKind::DropFunction:
      return true;
    case StmtKind::Select:
      return s.query && !s.query->cores[0].into.empty();
    default:
      return false;
  }
}

// Statements made of others, whose errors their inner statements have dealt with.
bool compound(StmtKind k) {
  return k == StmtKind::If || k == StmtKind::While || k == StmtKind::Block ||
         k == StmtKind::TryCatch;
}

}  // namespace

Flow Interpreter::run(const Statement& s, Frame& frame, std::vector<ResultSet>* results) {
  try {
    db_.checkStop();  // a stopped batch ends between its statements too (a loop without SQL)
    if (db_.doomed && writes(s)) {
      db_.syncTransactionState();
      if (db_.doomed) throwUncommittable();
    }
    Flow f = runStatement(s, frame, results);
    if (!compound(s.kind) && s.kind != StmtKind::Raiserror) db_.lastError = 0;
    return f;
  } catch (SqlError& e) {
    if (e.statement.empty()) e.statement = s.sourceText;
    if (e.line == 0) e.line = s.line;  // the innermost statement, set first, names the line
    if (e.procedure.empty()) e.procedure = frame.procedure;
    if (e.nesting < 0) e.nesting = db_.nesting;
    db_.lastError = e.number;
    if (!goesOn(e, frame)) throw;
    db_.errors.push_back(e);  // reported to the caller with the batch's other errors
    return Flow::Normal;
  }
}

Flow Interpreter::runStatement(const Statement& s, Frame& frame, std::vector<ResultSet>* results) {
  {
    switch (s.kind) {
      case StmtKind::Select:
      case StmtKind::Insert:
      case StmtKind::Update:
      case StmtKind::Delete:
        runQuery(s, frame, results);
        break;
      case StmtKind::Declare:
        runDeclare(s, frame);
        break;
      case StmtKind::Set:
        runSet(s, frame);
        break;
      case StmtKind::SetOption:
        db_.rowCount = 0;
        if (s.option == "DATEFORMAT") {
          DateOrder order;
          if (!parseDateOrder(s.optionValue, order))
            throwSql(1005, "Line 1: Invalid DATEFORMAT specified.");
          db_.dateOrder_ = order;
        }
        if (s.option == "IDENTITY_INSERT") setIdentityInsert(s);
        if (s.option == "ANSI_WARNINGS" ||
            std::find(s.columns.begin(), s.columns.end(), "ANSI_WARNINGS") != s.columns.end())
          db_.ansiWarnings_ = !iequals(s.optionValue, "OFF");
        if (s.option == "XACT_ABORT" ||
            std::find(s.columns.begin(), s.columns.end(), "XACT_ABORT") != s.columns.end())
          db_.xactAbort = toUpperAscii(s.optionValue) == "ON";
        break;  // NOCOUNT, ANSI_NULLS ...: nothing to do here
      case StmtKind::Print:
        runPrint(s, frame);
        db_.rowCount = 0;
        break;
      case StmtKind::If:
        if (condition(*s.expr, frame)) return run(*s.thenStmt, frame, results);
        if (s.elseStmt) return run(*s.elseStmt, frame, results);
        break;
      case StmtKind::While:
        while (condition(*s.expr, frame)) {
          Flow f = run(*s.thenStmt, frame, results);
          if (f == Flow::Break) break;
          if (f == Flow::Return || f == Flow::Goto) return f;
        }
        break;
      case StmtKind::Block:
        return runList(s.body, frame, results);
      case StmtKind::Break:
        return Flow::Break;
      case StmtKind::Continue:
        return Flow::Continue;
      case StmtKind::Return:
        frame.returnValue = s.expr ? evaluate(*s.expr, frame) : Value::integer(0);
        return Flow::Return;
      case StmtKind::Goto:
        frame.returnValue = Value::str(s.option);
        return Flow::Goto;
      case StmtKind::Label:
        break;
      case StmtKind::TryCatch:
        return runTryCatch(s, frame, results);
      case StmtKind::Raiserror:
        runRaiserror(s, frame);
        break;
      case StmtKind::Throw:
        runThrow(s, frame);
        break;
      case StmtKind::BeginTran:
      case StmtKind::CommitTran:
      case StmtKind::RollbackTran:
      case StmtKind::SaveTran:
        runTransaction(s, frame);
        break;
      case StmtKind::Exec:
      case StmtKind::ExecSql:
        runExec(s, frame, results);
        break;
      case StmtKind::CheckIdent:
        runCheckIdent(s, frame);
        break;
      case StmtKind::DeclareCursor:
      case StmtKind::OpenCursor:
      case StmtKind::FetchCursor:
      case StmtKind::CloseCursor:
      case StmtKind::DeallocateCursor:
        runCursor(s, frame, results);
        break;
      case StmtKind::Waitfor:
        runWaitfor(s, frame);
        break;
      case StmtKind::Merge:
        runMerge(s, frame, results);
        break;
      case StmtKind::UpdateStatistics:
        if (!db_.schema->table(s.table.last()))
          throwSql(208, "Invalid object name '" + s.table.last() + "'.");
        break;
      case StmtKind::Use:
        runUse(s);
        break;
      case StmtKind::AlterDatabase:
        runAlterDatabase(s);
        break;
      case StmtKind::Empty:
        break;
      default:
        try {
          runDdl(s, frame);
        } catch (SqlError& e) {
          e.statement = s.sourceText;  // not the layer's own SQL that carried the change out
          throw;
        }
        break;
    }
  }
  if (db_.sink && results && !results->empty()) streamResults(*results);
  return Flow::Normal;
}

void Interpreter::streamResults(std::vector<ResultSet>& results) {
  for (ResultSet& r : results) {
    db_.sink->columns(r.columns);
    for (size_t from = 0; from < r.rows.size(); from += kResultBlockRows) {
      const size_t to = std::min(r.rows.size(), from + kResultBlockRows);
      if (from == 0 && to == r.rows.size()) {
        db_.sink->rows(r.rows);
      } else {
        const std::vector<std::vector<Value>> block(
            r.rows.begin() + static_cast<std::ptrdiff_t>(from),
            r.rows.begin() + static_cast<std::ptrdiff_t>(to));
        db_.sink->rows(block);
      }
    }
  }
  results.clear();
}

}  // namespace tsql::detail
