// Stored procedures and scalar functions at run time: EXEC of a procedure (its parameters, OUTPUT
// arguments and return code), calls of a function from the interpreter and, through the bridge
// function tsql_udf, from the translated SQL.
#include "run/routines.h"

#include <map>

#include "schema/catalog.h"
#include "support/ascii_case.h"
#include "syntax/parser.h"

namespace tsql::detail {

namespace {

const int kMaxNesting = 32;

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
  if (batches.empty() || batches[0].size() != 1)
    throwSql(102, "The stored definition of a routine cannot be read.");
  r->statement = std::move(batches[0][0]);
  cache[definition] = r;
  return r;
}

}  // namespace

NestingGuard::NestingGuard(Database::Impl& db) : db_(db) {
  if (++db_.nesting > kMaxNesting) {
    --db_.nesting;
    throwSql(
        217,
        "Maximum stored procedure, function, trigger, or view nesting level exceeded (limit 32).");
  }
}

// Runs a procedure's body with its parameters bound from the arguments of EXEC.
Value runProcedure(Interpreter& in, Database::Impl& db, const Statement& proc,
                   const std::string& name, const std::vector<ExecArg>& args, Frame& caller,
                   std::vector<ResultSet>* results) {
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
      if (named)
        throwSql(
            119,
            "Must pass parameter number " + std::to_string(i + 1) +
                " and subsequent parameters as '@name = value'. After the form '@name = value' has "
                "been used, all subsequent parameters must be passed in the form '@name = value'.");
      index = i;
      if (index >= proc.params.size())
        throwSql(8144, "Procedure or function " + name + " has too many arguments specified.");
    }
    const ProcParam& p = proc.params[index];
    frame.declare(p.name, p.type);
    Variable& v = *frame.find(p.name);
    if (a.isDefault) {
      if (p.defaultValue)
        v.value = in.convertTo(in.evaluate(*p.defaultValue, frame), v.type, v.vtype);
    } else {
      v.value = in.convertTo(in.evaluate(*a.value, caller), v.type, v.vtype);
    }
    given[index] = true;
    if (a.output) {
      if (!p.output)
        throwSql(8162, "The formal parameter \"" + p.name +
                           "\" was not declared as an OUTPUT parameter, but the actual parameter "
                           "passed in requested output.");
      if (a.value->kind != ExprKind::Variable)
        throwSql(179,
                 "Cannot use the OUTPUT option when passing a constant to a stored procedure.");
      outputs.emplace_back(index, a.value->text);
    }
  }
  for (size_t k = 0; k < proc.params.size(); ++k) {
    if (given[k]) continue;
    const ProcParam& p = proc.params[k];
    if (!p.defaultValue)
      throwSql(201, "Procedure or function '" + name + "' expects parameter '" + p.name +
                        "', which was not supplied.");
    frame.declare(p.name, p.type);
    Variable& v = *frame.find(p.name);
    v.value = in.convertTo(in.evaluate(*p.defaultValue, frame), v.type, v.vtype);
  }
  Flow f = in.runList(proc.body, frame, results);
  Value rc = f == Flow::Return ? frame.returnValue : Value::integer(0);
  for (const auto& [index, var] : outputs) {
    Variable* target = caller.find(var);
    if (!target) throwSql(137, "Must declare the scalar variable \"" + var + "\".");
    target->value =
        in.convertTo(frame.find(proc.params[index].name)->value, target->type, target->vtype);
  }
  return rc;
}

void Interpreter::runExec(const Statement& s, Frame& frame, std::vector<ResultSet>* results) {
  if (s.kind == StmtKind::ExecSql) {
    executeText(*this, db_, s, frame, results);
    return;
  }
  std::string name = s.table.last();
  std::string lower = toLowerAscii(name);
  if (lower == "sp_executesql") {
    executeSql(*this, db_, s, frame, results);
    return;
  }
  if (runAppLockProcedure(lower, s, frame)) return;
  if (lower == "sp_addextendedproperty" || lower == "sp_updateextendedproperty" ||
      lower == "sp_dropextendedproperty" || lower == "sp_recompile" || lower == "sp_refreshview" ||
      lower == "sp_updatestats")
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
    throwSql(4121,
             "Cannot find either column \"dbo\" or the user-defined function or aggregate \"dbo." +
                 name + "\", or the name is ambiguous.");
  auto routine = parsedRoutine(def);
  const Statement& fn = *routine->statement;
  if (args.size() != fn.params.size())
    throwSql(
        313,
        "An insufficient number of arguments were supplied for the procedure or function dbo." +
            name + ".");
  NestingGuard guard(db_);
  Frame frame;
  frame.procedure = name;
  frame.function = true;
  for (size_t i = 0; i < args.size(); ++i) {
    frame.declare(fn.params[i].name, fn.params[i].type);
    Variable& v = *frame.find(fn.params[i].name);
    v.value = convertTo(args[i], v.type, v.vtype);
  }
  Flow f = runList(fn.body, frame, nullptr);
  if (f != Flow::Return)
    throwSql(455, "The last statement included within a function must be a return statement.");
  return convertTo(frame.returnValue, fn.returns, vtypeOf(fn.returns));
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
