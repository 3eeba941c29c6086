// Procedures and scalar functions stored in the database (CREATE/ALTER/DROP, EXEC, calls from
// SQL), dynamic SQL (EXEC (...), sp_executesql), SELECT INTO and the dispatch of schema
// statements.
#include <map>

#include "run/interpreter.h"
#include "schema/catalog.h"
#include "schema/ddl.h"
#include "support/ascii_case.h"
#include "syntax/parser.h"

namespace tsql::detail {

namespace {

// Parsed routines by their CREATE text, so that a loop calling a procedure parses it once.
struct ParsedRoutine {
  StmtPtr statement;
};

// The caller holds the result while the routine runs: the cache may let go of it meanwhile.
std::shared_ptr<ParsedRoutine> parsedRoutine(const std::string& definition) {
  thread_local std::map<std::string, std::shared_ptr<ParsedRoutine>> cache;
  auto it = cache.find(definition);
  if (it != cache.end()) return it->second;
  if (cache.size() > 64) cache.clear();
  auto r = std::make_shared<ParsedRoutine>();
  Parser parser(definition);
  auto batches = parser.parseScript();
  if (batches.empty() || batches[0].size() != 1) throwSql(102, "The stored definition of a routine cannot be read.");
  r->statement = std::move(batches[0][0]);
  cache[definition] = r;
  return r;
}

const int kMaxNesting = 32;

struct NestingGuard {
  explicit NestingGuard(Database::Impl& db) : db_(db) {
    if (++db_.nesting > kMaxNesting) {
      --db_.nesting;
      throwSql(217, "Maximum stored procedure, function, trigger, or view nesting level exceeded (limit 32).");
    }
  }
  ~NestingGuard() { --db_.nesting; }
  Database::Impl& db_;
};

void createRoutine(Database::Impl& db, const Statement& s) {
  std::string name = s.table.last();
  std::string type = s.kind == StmtKind::CreateFunction ? "FN" : "P";
  std::string existingType, existing;
  bool present = findRoutine(db, name, existingType, existing);
  if (present && !s.isAlter && !s.orAlter) throwSql(2714, "There is already an object named '" + name + "' in the database.");
  if (!present && s.isAlter) throwSql(208, "Invalid object name '" + name + "'.");
  if (!present && tableExists(db, name)) throwSql(2714, "There is already an object named '" + name + "' in the database.");
  // ALTER keeps the definition's own words; what is stored always reads as CREATE
  std::string def = s.definitionText;
  if (s.isAlter || s.orAlter) {
    std::string upper = toUpperAscii(def);
    size_t pos = upper.find(s.kind == StmtKind::CreateFunction ? "FUNCTION" : "PROC");
    if (pos != std::string::npos) def = "CREATE " + def.substr(pos);
  }
  storeRoutine(db, name, type, def);
}

void dropRoutines(Database::Impl& db, const Statement& s) {
  for (const auto& n : s.names) {
    std::string type, def;
    std::string name = n.last();
    bool present = findRoutine(db, name, type, def);
    bool wantFunction = s.kind == StmtKind::DropFunction;
    if (!present || (wantFunction != (type == "FN")) || type == "V") {
      if (s.ifExists) continue;
      throwSql(3701, std::string("Cannot drop the ") + (wantFunction ? "function" : "procedure") + " '" + name +
                         "', because it does not exist or you do not have permission.");
    }
    dropRoutine(db, name);
  }
}

}  // namespace

void Interpreter::runDdl(const Statement& s, Frame&) {
  if (s.kind == StmtKind::CreateTable || s.kind == StmtKind::CreateView ||
      ((s.kind == StmtKind::CreateProcedure || s.kind == StmtKind::CreateFunction) && !s.isAlter))
    requireSchemaOf(db_, s.table);
  switch (s.kind) {
    case StmtKind::CreateSchema:
      createSchema(db_, s);
      break;
    case StmtKind::DropSchema:
      dropSchemas(db_, s);
      break;
    case StmtKind::CreateTable: createTable(db_, s); break;
    case StmtKind::DropTable: dropTables(db_, s); break;
    case StmtKind::CreateIndex: createIndex(db_, s); break;
    case StmtKind::DropIndex: dropIndexes(db_, s); break;
    case StmtKind::AlterTable: alterTable(db_, s); break;
    case StmtKind::CreateView: createView(db_, s); break;
    case StmtKind::DropView: dropViews(db_, s); break;
    case StmtKind::CreateProcedure:
    case StmtKind::CreateFunction: createRoutine(db_, s); break;
    case StmtKind::DropProcedure:
    case StmtKind::DropFunction: dropRoutines(db_, s); break;
    case StmtKind::Truncate: truncateTable(db_, s); break;
    case StmtKind::DropTrigger:
      for (const auto& n : s.names)
        if (!s.ifExists) throwSql(3701, "Cannot drop the trigger '" + n.last() + "', because it does not exist or you do not have permission.");
      break;
    default: throwSql(102, "Statement not supported.");
  }
}

namespace {

// Runs a procedure's body with its parameters bound from the arguments of EXEC.
Value runProcedure(Interpreter& in, Database::Impl& db, const Statement& proc, const std::string& name,
                   const std::vector<ExecArg>& args, Frame& caller, std::vector<ResultSet>* results) {
  NestingGuard guard(db);
  Frame frame;
  FrameEnd end(in, frame);
  frame.procedure = name;
  std::vector<bool> given(proc.params.size(), false);
  std::vector<std::pair<size_t, std::string>> outputs;  // parameter index -> caller's variable
  bool named = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const ExecArg& a = args[i];
    size_t index = proc.params.size();
    if (!a.name.empty()) {
      named = true;
      for (size_t k = 0; k < proc.params.size(); ++k)
        if (proc.params[k].name == a.name) index = k;
      if (index == proc.params.size())
        throwSql(8145, a.name + " is not a parameter for procedure " + name + ".");
    } else {
      if (named) throwSql(119, "Must pass parameter number " + std::to_string(i + 1) + " and subsequent parameters as '@name = value'. After the form '@name = value' has been used, all subsequent parameters must be passed in the form '@name = value'.");
      index = i;
      if (index >= proc.params.size()) throwSql(8144, "Procedure or function " + name + " has too many arguments specified.");
    }
    const ProcParam& p = proc.params[index];
    frame.declare(p.name, p.type);
    Variable& v = *frame.find(p.name);
    if (a.isDefault) {
      if (p.defaultValue) v.value = in.convertTo(in.evaluate(*p.defaultValue, frame), v.type, v.vtype);
    } else {
      v.value = in.convertTo(in.evaluate(*a.value, caller), v.type, v.vtype);
    }
    given[index] = true;
    if (a.output) {
      if (!p.output) throwSql(8162, "The formal parameter \"" + p.name + "\" was not declared as an OUTPUT parameter, but the actual parameter passed in requested output.");
      if (a.value->kind != ExprKind::Variable) throwSql(179, "Cannot use the OUTPUT option when passing a constant to a stored procedure.");
      outputs.emplace_back(index, a.value->text);
    }
  }
  for (size_t k = 0; k < proc.params.size(); ++k) {
    if (given[k]) continue;
    const ProcParam& p = proc.params[k];
    if (!p.defaultValue)
      throwSql(201, "Procedure or function '" + name + "' expects parameter '" + p.name + "', which was not supplied.");
    frame.declare(p.name, p.type);
    Variable& v = *frame.find(p.name);
    v.value = in.convertTo(in.evaluate(*p.defaultValue, frame), v.type, v.vtype);
  }
  Flow f = in.runList(proc.body, frame, results);
  Value rc = f == Flow::Return ? frame.returnValue : Value::integer(0);
  for (const auto& [index, var] : outputs) {
    Variable* target = caller.find(var);
    if (!target) throwSql(137, "Must declare the scalar variable \"" + var + "\".");
    target->value = in.convertTo(frame.find(proc.params[index].name)->value, target->type, target->vtype);
  }
  return rc;
}

// sp_executesql @stmt [, N'@a INT, @b NVARCHAR(10) OUTPUT' [, @a = 1, ...]]
void executeSql(Interpreter& in, Database::Impl& db, const Statement& s, Frame& caller, std::vector<ResultSet>* results) {
  if (s.execArgs.empty()) throwSql(201, "Procedure or function 'sp_executesql' expects parameter '@statement', which was not supplied.");
  Value text = in.evaluate(*s.execArgs[0].value, caller);
  Statement proc;
  if (s.execArgs.size() > 1) {
    Value decl = in.evaluate(*s.execArgs[1].value, caller);
    // the parameter list is parsed as the parameters of a procedure
    std::string header = "CREATE PROCEDURE tsql_dynamic " + decl.text + " AS RETURN";
    Parser p(header);
    auto st = p.parseSingle();
    proc.params = std::move(st->params);
  }
  Parser parser(text.text);
  auto batches = parser.parseScript();
  for (auto& b : batches)
    for (auto& stmt : b) proc.body.push_back(std::move(stmt));
  std::vector<ExecArg> args;
  for (size_t i = 2; i < s.execArgs.size(); ++i) {
    ExecArg a;
    a.name = s.execArgs[i].name;
    a.output = s.execArgs[i].output;
    a.isDefault = s.execArgs[i].isDefault;
    a.value.reset(s.execArgs[i].value.get());
    args.push_back(std::move(a));
  }
  try {
    runProcedure(in, db, proc, "sp_executesql", args, caller, results);
  } catch (...) {
    for (auto& a : args) a.value.release();
    throw;
  }
  for (auto& a : args) a.value.release();
}

}  // namespace

void Interpreter::runExec(const Statement& s, Frame& frame, std::vector<ResultSet>* results) {
  if (s.kind == StmtKind::ExecSql) {
    Value text = evaluate(*s.execName, frame);
    NestingGuard guard(db_);
    std::string sql = text.isNull() ? std::string() : text.text;  // the parser reads it in place
    Parser parser(sql);
    for (const auto& b : parser.parseScript()) runBatch(b, results);
    return;
  }
  std::string name = s.table.last();
  std::string lower = toLowerAscii(name);
  if (lower == "sp_executesql") {
    executeSql(*this, db_, s, frame, results);
    return;
  }
  if (lower == "sp_addextendedproperty" || lower == "sp_updateextendedproperty" || lower == "sp_dropextendedproperty" ||
      lower == "sp_recompile" || lower == "sp_refreshview" || lower == "sp_updatestats")
    return;  // descriptions and statistics have no place in SQLite
  std::string type, def;
  if (!findRoutine(db_, name, type, def) || type == "V" || type == "FN")
    throwSql(2812, "Could not find stored procedure '" + name + "'.");
  auto routine = parsedRoutine(def);
  Value rc = runProcedure(*this, db_, *routine->statement, name, s.execArgs, frame, results);
  if (!s.returnVariable.empty()) {
    Variable* v = frame.find(s.returnVariable);
    if (!v) throwSql(137, "Must declare the scalar variable \"" + s.returnVariable + "\".");
    v->value = convertTo(rc, v->type, v->vtype);
  }
}

Value Interpreter::callFunction(const std::string& name, const std::vector<Value>& args) {
  std::string type, def;
  if (!findRoutine(db_, name, type, def) || type != "FN")
    throwSql(4121, "Cannot find either column \"dbo\" or the user-defined function or aggregate \"dbo." + name + "\", or the name is ambiguous.");
  auto routine = parsedRoutine(def);
  const Statement& fn = *routine->statement;
  if (args.size() != fn.params.size())
    throwSql(313, "An insufficient number of arguments were supplied for the procedure or function dbo." + name + ".");
  NestingGuard guard(db_);
  Frame frame;
  frame.procedure = name;
  for (size_t i = 0; i < args.size(); ++i) {
    frame.declare(fn.params[i].name, fn.params[i].type);
    Variable& v = *frame.find(fn.params[i].name);
    v.value = convertTo(args[i], v.type, v.vtype);
  }
  Flow f = runList(fn.body, frame, nullptr);
  if (f != Flow::Return) throwSql(455, "The last statement included within a function must be a return statement.");
  return convertTo(frame.returnValue, fn.returns, vtypeOf(fn.returns));
}

void Interpreter::runCheckIdent(const Statement& s, Frame& frame) {
  Value name = evaluate(*s.expr, frame);
  std::string table = objectNamePart(name.isNull() ? std::string() : numberText(name));
  const TableInfo* info = db_.schema->table(table);
  if (!info) throwSql(2501, "Cannot find a table or object with the name \"" + table + "\". Check the system catalog.");
  const ColumnInfo* identity = nullptr;
  for (const auto& c : info->columns)
    if (c.identity) identity = &c;
  if (!identity) throwSql(7997, "'" + table + "' does not contain an identity column.");
  if (s.option != "RESEED") return;  // a check alone changes nothing
  std::string schema = info->temp ? "temp" : "main";
  std::string value = s.args.empty() ? "(SELECT ifnull(max(" + Printer::quote(identity->name) + "), 0) FROM " + schema + "." +
                                           Printer::quote(info->name) + ")"
                                     : std::to_string(evaluate(*s.args[0], frame).i);
  db_.exec("DELETE FROM " + schema + ".sqlite_sequence WHERE name = " + Printer::stringLiteral(info->name) + "; INSERT INTO " +
           schema + ".sqlite_sequence (name, seq) VALUES (" + Printer::stringLiteral(info->name) + ", " + value + ")");
}

void Interpreter::runSelectInto(const Statement& s, Frame& frame) {
  const Name& target = s.query->cores[0].into;
  std::string name = target.last();
  if (tableExists(db_, name)) throwSql(2714, "There is already an object named '" + name + "' in the database.");
  requireSchemaOf(db_, target);
  // print the query without its INTO
  Printer printer(*db_.schema, &frame, db_.dateOrder_);
  std::string sql = printer.query(*s.query);
  std::vector<VType> types = printer.resultTypes();
  PreparedStatement ps = db_.prepare(sql, s.sourceText);
  std::vector<Column> cols = columnsOf(ps.get());
  for (const auto& c : cols)
    if (c.name.empty())
      throwSql(1038,
               "An object or column name is missing or empty. For SELECT INTO statements, verify "
               "each column has a "
               "name. For other statements, look for empty alias names. Aliases defined as \"\" or "
               "[] are not "
               "allowed. Change the alias to a valid name.");
  bool temp = !name.empty() && name[0] == '#';
  std::string create = std::string(temp ? "CREATE TEMP TABLE " : "CREATE TABLE ") + Printer::quote(name) + " (";
  for (size_t i = 0; i < cols.size(); ++i) {
    std::string decl = cols[i].declType;
    VType t = i < types.size() ? types[i] : VType::Unknown;
    if (decl.empty()) {
      switch (t) {
        case VType::Date: decl = "DATETEXT"; break;
        case VType::Int: decl = "INT"; break;
        case VType::Bit: decl = "BIT"; break;
        case VType::Real: decl = "FLOAT"; break;
        case VType::Decimal: decl = "DECIMAL(38,10)"; break;
        case VType::Text: decl = "NVARCHAR_MAX"; break;
        case VType::Binary: decl = "VARBINARY_MAX"; break;
        default: break;
      }
    }
    if (decl == "INTEGER") decl = "INT";  // an identity is copied as a plain number
    create += (i ? ", " : "") + Printer::quote(cols[i].name) + (decl.empty() ? "" : " " + decl);
    if (isTextDeclType(decl) && toUpperAscii(decl) != "UNIQUEIDENTIFIER") create += " COLLATE tsql_ci";
  }
  create += ")";
  Savepoint sp(db_, "tsql_select_into");
  db_.exec(create);
  db_.invalidateSchema();
  Printer again(*db_.schema, &frame, db_.dateOrder_);
  std::string insert = "INSERT INTO " + Printer::quote(name) + " " + again.query(*s.query);
  PreparedStatement ins = db_.prepare(insert, s.sourceText);
  bind(ins.get(), again.parameters(), frame);
  int rc = sqlite3_step(ins.get());
  if (rc != SQLITE_DONE) throw sqliteError(db_.db, rc, s.sourceText);
  db_.rowCount = sqlite3_changes64(db_.db);
  if (!temp) syncTableObjects(db_, name);
  sp.release();
  db_.invalidateSchema();
}

namespace {

void udf(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto* host = static_cast<FunctionHost*>(sqlite3_user_data(ctx));
  std::string name = textOf(argv[0]);
  std::vector<Value> args;
  for (int i = 1; i < argc; ++i) args.push_back(valueOf(argv[i]));
  try {
    resultValue(ctx, host->callUserFunction(name, args));
  } catch (const SqlError& e) {
    resultError(ctx, e.number, e.message);
  } catch (const std::exception& e) {
    resultError(ctx, 50000, e.what());
  }
}

}  // namespace

void registerUserFunctionBridge(sqlite3* db, FunctionHost* host) {
  sqlite3_create_function(db, "tsql_udf", -1, SQLITE_UTF8, host, udf, nullptr, nullptr);
}

}  // namespace tsql::detail

namespace tsql {

Value Database::Impl::callUserFunction(const std::string& name, const std::vector<Value>& args) {
  return interpreter->callFunction(name, args);
}

}  // namespace tsql
