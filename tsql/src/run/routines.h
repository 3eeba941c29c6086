#pragma once
// What EXEC of a stored procedure and dynamic SQL share: the nesting limit of SQL Server (32
// levels of procedures, functions and dynamic batches) and the run of a procedure's body with its
// parameters bound from the arguments of the call.
#include <string>
#include <vector>

#include "run/interpreter.h"

namespace tsql::detail {

// Counts one level of nesting while it lives; 217 beyond the limit.
struct NestingGuard {
  explicit NestingGuard(Database::Impl& db);
  ~NestingGuard() { --db_.nesting; }
  Database::Impl& db_;
};

// Runs a procedure's body with its parameters bound from the arguments of EXEC; returns its
// return code.
Value runProcedure(Interpreter& in, Database::Impl& db, const Statement& proc,
                   const std::string& name, const std::vector<ExecArg>& args, Frame& caller,
                   std::vector<ResultSet>* results);

// EXEC (@sql) and sp_executesql (dynamic_sql.cpp).
void executeText(Interpreter& in, Database::Impl& db, const Statement& s, Frame& caller,
                 std::vector<ResultSet>* results);
void executeSql(Interpreter& in, Database::Impl& db, const Statement& s, Frame& caller,
                std::vector<ResultSet>* results);

}  // namespace tsql::detail
