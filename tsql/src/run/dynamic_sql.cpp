// Dynamic SQL: EXEC (@sql) runs a text as batches; sp_executesql runs it as the body of a
// procedure whose parameters its second argument declares.
#include "run/routines.h"
#include "syntax/parser.h"

namespace tsql::detail {

namespace {

// The batches of dynamic SQL; a syntax error in it is one of its own scope (`deeper` levels below
// the running one), so that the caller goes on after it as in SQL Server.
std::vector<std::vector<StmtPtr>> parseInScope(Database::Impl& db, std::string_view text,
                                               int deeper = 0) {
  try {
    Parser parser(text);
    return parser.parseScript();
  } catch (SqlError& e) {
    e.nesting = db.nesting + deeper;
    throw;
  }
}

}  // namespace

// EXEC (@sql): the text runs as batches of its own, one nesting level below the caller.
void executeText(Interpreter& in, Database::Impl& db, const Statement& s, Frame& caller,
                 std::vector<ResultSet>* results) {
  Value text = in.evaluate(*s.execName, caller);
  NestingGuard guard(db);
  std::string sql = text.isNull() ? std::string() : text.text;  // the parser reads it in place
  for (const auto& b : parseInScope(db, sql)) in.runBatch(b, results);
}

// sp_executesql @stmt [, N'@a INT, @b NVARCHAR(10) OUTPUT' [, @a = 1, ...]]
void executeSql(Interpreter& in, Database::Impl& db, const Statement& s, Frame& caller,
                std::vector<ResultSet>* results) {
  if (s.execArgs.empty())
    throwSql(201,
             "Procedure or function 'sp_executesql' expects parameter '@statement', which was not "
             "supplied.");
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
  auto batches = parseInScope(db, text.text, 1);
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

}  // namespace tsql::detail
