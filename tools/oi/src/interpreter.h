#pragma once
// Runs statements of the shell's language against the component model and the database.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "ast.h"
#include "com/error.h"
#include "com/object.h"
#include "com/variant.h"

namespace tsql {
class Database;
}

namespace oi {

class Interpreter {
 public:
  // Print, Execute and Dump write to `out`; errors go to `err`.
  Interpreter(std::ostream& out, std::ostream& err);
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // The database that Execute runs on: `source` is asked at each Execute, so that a database
  // nobody uses is never opened.
  using DatabaseSource = std::function<std::shared_ptr<tsql::Database>()>;
  void setDatabaseSource(DatabaseSource source) { databaseSource_ = std::move(source); }
  void setDatabase(std::shared_ptr<tsql::Database> database) {
    databaseSource_ = [database] { return database; };
  }

  // A batch (Execute) that runs longer than `seconds` is stopped with error -2147217871 and its
  // open transaction rolled back; 0: no limit.
  void setTimeLimit(double seconds) { timeLimit_ = seconds; }
  // Stops the batch that runs now (error -2147217842, its open transaction rolled back); does
  // nothing when none runs. Safe to call from a signal handler.
  static void stopRunningBatch();

  // Runs one statement. An error is reported on `err` and gives false; the interpreter stays
  // usable.
  bool run(const Statement& statement);

  enum class Outcome { Succeeded, StatementFailed, SyntaxError };
  // Parses a whole script first: with syntax errors they are all reported and nothing runs.
  // Otherwise every statement runs, an error in one not stopping the next.
  Outcome runScript(std::string_view text);
  // Parses and runs one line typed at the prompt; false on a syntax error or a failure.
  bool runLine(std::string_view line, int lineNumber);

  // True once any statement has failed or any line did not parse.
  bool anyFailed() const { return anyFailed_; }

  // The value of a variable; nullptr when it was never assigned.
  const com::Variant* variable(std::string_view name) const;
  // Releases every variable (and the objects they hold), in no particular order.
  void clearVariables() { variables_.clear(); }

 private:
  class Arguments;

  void execute(const Statement& st);
  com::Variant eval(const Expr& e);
  // Calls, reads or writes the member; without `how`, reads a property or calls a method.
  com::Variant invoke(const MemberAccess& m, std::optional<com::Invoke> how,
                      const com::Variant& value = {});
  com::ObjectPtr evalObject(const Expr& e);
  com::Variant& slot(const std::string& name);
  void print(const PrintStatement& p);
  void executeBatch(const ExecuteStatement& x);
  void dump(const DumpStatement& d);
  void report(const com::Error& error);

  std::ostream& out_;
  std::ostream& err_;
  DatabaseSource databaseSource_;
  std::map<std::string, com::Variant> variables_;  // keyed by the name in lower case
  bool anyFailed_ = false;
  double timeLimit_ = 0;
};

}  // namespace oi
