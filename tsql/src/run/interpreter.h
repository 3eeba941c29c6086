#pragma once
// Runs parsed batches: queries and DML through SQLite, everything else (variables, control
// flow, transactions, procedures, DDL) by the layer itself.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "run/session.h"
#include "syntax/ast.h"
#include "translate/printer.h"

namespace tsql::detail {

struct SqlCursor;
struct ChangedRow;
struct OutputSource;

struct Variable {
  TypeName type;
  VType vtype = VType::Unknown;
  Value value;
};

// The variables of one batch or one procedure call.
class Frame : public VariableTypes {
 public:
  bool typeOf(const std::string& name, VType& type) const override;
  int textScaleOf(const std::string& name) const override;
  bool declaredTypeOf(const std::string& name, TypeName& type) const override;
  Variable* find(const std::string& name);
  void declare(const std::string& name, const TypeName& type);
  std::map<std::string, Variable> vars;
  // the error a CATCH block is handling: ERROR_NUMBER(), ERROR_MESSAGE() ...
  const SqlError* caught = nullptr;
  std::string procedure;  // name of the running procedure, empty in a batch
  bool function = false;  // a scalar function's body: every error ends the calling statement
  Value returnValue;
  std::map<std::string, std::shared_ptr<SqlCursor>> cursors;  // its LOCAL cursors
  std::vector<std::string> tableVariables;                    // its table variables (@t)
};

enum class Flow { Normal, Break, Continue, Return, Goto };

// The value an assignment gives its variable: `@v += x` assigns `@v + x`. The right side stays
// the statement's; this only borrows it.
class CompoundAssignment {
 public:
  CompoundAssignment(const std::string& variable, const std::string& op, const Expr& value);
  ~CompoundAssignment();
  CompoundAssignment(const CompoundAssignment&) = delete;
  CompoundAssignment& operator=(const CompoundAssignment&) = delete;
  const Expr& expr() const { return compound_ ? combined_ : value_; }

 private:
  const Expr& value_;
  Expr combined_;
  bool compound_;
};

class Interpreter {
 public:
  explicit Interpreter(Database::Impl& db) : db_(db) {}

  // The batches of a caller's text with SQL Server's flow of errors: a statement-ending error
  // is kept and the batch goes on, a batch-ending one ends it (rolling back as SQL Server
  // does); the batches after one with an error do not run. Throws the first error with the
  // further ones attached when there was any.
  void runScript(const std::vector<std::vector<StmtPtr>>& batches, std::vector<ResultSet>* results);
  void runBatch(const std::vector<StmtPtr>& batch, std::vector<ResultSet>* results);
  // one query or DML statement with the variables of `frame`
  void runQuery(const Statement& s, Frame& frame, std::vector<ResultSet>* results);
  // the value of an expression in `frame`
  Value evaluate(const Expr& e, Frame& frame, VType* type = nullptr);
  bool condition(const Expr& e, Frame& frame);
  // binds the parameters a printer collected
  void bind(sqlite3_stmt* st, const std::vector<std::string>& params, Frame& frame);
  Value parameterValue(const std::string& name, Frame& frame);
  // converts a value to the type of a variable or parameter (dates normalised, numbers cast)
  Value convertTo(const Value& v, const TypeName& type, VType vtype);
  Value callFunction(const std::string& name, const std::vector<Value>& args);

  Flow run(const Statement& s, Frame& frame, std::vector<ResultSet>* results);
  // Hands the results a statement made to the batch's sink, in blocks, and forgets them.
  void streamResults(std::vector<ResultSet>& results);
  Flow runList(const std::vector<StmtPtr>& list, Frame& frame, std::vector<ResultSet>* results);

 private:
  friend class DdlRunner;
  Flow runStatement(const Statement& s, Frame& frame, std::vector<ResultSet>* results);
  Flow runTryCatch(const Statement& s, Frame& frame, std::vector<ResultSet>* results);
  // whether the statement after one that failed with `e` runs (no TRY takes the error)
  bool goesOn(const SqlError& e, const Frame& frame);
  // the transaction a batch-ending error leaves: rolled back; one still uncommittable at the
  // end of a batch is rolled back with 3998
  void rollBackAfter(const SqlError& e);
  void endBatch();
  void runDeclare(const Statement& s, Frame& frame);
  // SET IDENTITY_INSERT t ON/OFF, and the check of an INSERT that names an identity column
  void setIdentityInsert(const Statement& s);
  void checkIdentityInsert(const Statement& s);
  void runSet(const Statement& s, Frame& frame);
  // SELECT @v = ... whose expressions read a variable it assigns; false when it is none
  bool assignRowByRow(const Statement& s, Frame& frame);
  void runPrint(const Statement& s, Frame& frame);
  void runRaiserror(const Statement& s, Frame& frame);
  void runThrow(const Statement& s, Frame& frame);
  void runExec(const Statement& s, Frame& frame, std::vector<ResultSet>* results);
  void runSelectInto(const Statement& s, Frame& frame);
  void runTransaction(const Statement& s, Frame& frame);
  void runDdl(const Statement& s, Frame& frame);
  void runCheckIdent(const Statement& s, Frame& frame);
  void runUse(const Statement& s);  // database_options.cpp
  // sp_getapplock / sp_releaseapplock (interpreter_applock.cpp); false for other procedures
  bool runAppLockProcedure(const std::string& lower, const Statement& s, Frame& frame);
  void runAlterDatabase(const Statement& s);  // database_options.cpp
  // cursors (interpreter_cursor.cpp)
  void runCursor(const Statement& s, Frame& frame, std::vector<ResultSet>* results);
  void declareCursor(const Statement& s, Frame& frame);
  void openCursor(SqlCursor& c, Frame& frame);
  void fetchCursor(SqlCursor& c, const CursorSpec& spec, Frame& frame,
                   std::vector<ResultSet>* results);
  bool readCursorRow(SqlCursor& c, int64_t index, std::vector<Value>& row);
  std::shared_ptr<SqlCursor> findCursor(const CursorSpec& spec, Frame& frame);
  friend class CurrentOfBinding;
  void runWaitfor(const Statement& s, Frame& frame);  // interpreter_waitfor.cpp
  // INSERT, UPDATE, DELETE with OUTPUT (interpreter_output.cpp)
  void runWithOutput(const Statement& s, Frame& frame, std::vector<ResultSet>* results);
  // the OUTPUT list of `s` over the rows it changed in `table` (MERGE: with its source's rows)
  void emitOutput(const Statement& s, const TableInfo& table, const OutputSource& source,
                  const std::vector<ChangedRow>& rows, Frame& frame,
                  std::vector<ResultSet>* results);
  void runMerge(const Statement& s, Frame& frame,
                std::vector<ResultSet>* results);  // interpreter_merge.cpp
  // table variables (interpreter_table_variable.cpp)
  void declareTableVariable(const VariableDecl& d, Frame& frame);
  void dropTableVariables(Frame& frame) noexcept;
  friend class FrameEnd;
  std::map<std::string, int> liveTableVariables_;  // declared by a frame that is still running

  std::map<std::string, std::shared_ptr<SqlCursor>> globalCursors_;
  int tryDepth_ = 0;        // TRY blocks running, in this frame and its callers
  int fetchStatus_ = -1;    // @@FETCH_STATUS
  int64_t cursorRows_ = 0;  // @@CURSOR_ROWS

  Database::Impl& db_;
};

// One row an INSERT, UPDATE, DELETE or MERGE changed, for its OUTPUT clause: the row's values
// after (inserted) and before (deleted) the change, empty where it has none, and for MERGE the
// source row and the action.
struct ChangedRow {
  const char* action = "";
  std::vector<Value> inserted, deleted, source;
};

// The source of a MERGE as its OUTPUT clause names it; no table for the other statements.
struct OutputSource {
  const TableInfo* table = nullptr;
  std::string alias;
};

// The rows an UPDATE replaces, in the order it replaces them, caught by a temporary trigger
// while this lives (interpreter_output.cpp).
class ReplacedRows {
 public:
  ReplacedRows(Database::Impl& db, const TableInfo& table);
  ~ReplacedRows();
  ReplacedRows(const ReplacedRows&) = delete;
  ReplacedRows& operator=(const ReplacedRows&) = delete;
  std::vector<std::vector<Value>> rows();

 private:
  Database::Impl& db_;
};

// Ends a batch's or procedure's frame on every path: its table variables are dropped.
class FrameEnd {
 public:
  FrameEnd(Interpreter& in, Frame& frame) : in_(in), frame_(frame) {}
  ~FrameEnd() { in_.dropTableVariables(frame_); }
  FrameEnd(const FrameEnd&) = delete;
  FrameEnd& operator=(const FrameEnd&) = delete;

 private:
  Interpreter& in_;
  Frame& frame_;
};

// UPDATE/DELETE ... WHERE CURRENT OF c: while it lives, the row the cursor stands on is bound
// for the statement's condition.
class CurrentOfBinding {
 public:
  CurrentOfBinding(Interpreter& in, const Statement& s, Frame& frame);
  ~CurrentOfBinding();
  CurrentOfBinding(const CurrentOfBinding&) = delete;
  CurrentOfBinding& operator=(const CurrentOfBinding&) = delete;

 private:
  Frame& frame_;
  bool bound_ = false;
};

// A foreign-key conflict of an INSERT, UPDATE or DELETE: the message names the constraint, its
// table and column when only one key can have failed.
void nameForeignKeyConflict(sqlite3* db, const Statement& s, SqlError& e);

// Adds " The duplicate key value is (…)." to a duplicate key error of the prepared statement
// `st`, which is run again to find the row; `registerKeyNote` gives the connection the function
// that notes the key into `sink`.
void addDuplicateKeyValue(Database::Impl& db, sqlite3_stmt* st, SqlError& e);
void registerKeyNote(sqlite3* db, std::vector<Value>* sink);

// Reads a result column description and a row value from a stepped statement.
std::vector<Column> columnsOf(sqlite3_stmt* st);
Value columnValue(sqlite3_stmt* st, int i);
VType vtypeOf(const TypeName& t);

// Whole-number arithmetic (+, -, *) of INT variables and literals, and comparisons of such
// expressions, worked out without SQLite; false / nullopt when the expression is not of that
// kind or a value is NULL (SQLite decides then).
bool nativeInteger(const Expr& e, Frame& frame, int64_t& out);
std::optional<bool> nativeComparison(const Expr& e, Frame& frame);

// 207 before a batch that changes the schema runs, for a column that a statement of it names
// in a table that exists now but lacks it (batch_names.cpp)
void resolveBatchNames(Database::Impl& db, const std::vector<StmtPtr>& batch);

}  // namespace tsql::detail
