// sp_getapplock and sp_releaseapplock with SQL Server's parameters and return codes: 0 granted,
// 1 granted after waiting, -1 timed out, -999 a wrong call. A lock owned by the transaction goes
// when the outermost transaction ends, one owned by the session when the Database closes (or
// its program ends); the locks hold between every program that opens the database file.
#include <string>

#include "run/app_locks.h"
#include "run/interpreter.h"
#include "support/ascii_case.h"
#include "support/errors.h"

namespace tsql::detail {

namespace {

// The arguments by parameter name, positional ones in the order of SQL Server's declaration.
struct LockCall {
  Value resource, mode, owner, timeout;
};

}  // namespace

bool Interpreter::runAppLockProcedure(const std::string& lower, const Statement& s, Frame& frame) {
  bool get = lower == "sp_getapplock";
  if (!get && lower != "sp_releaseapplock") return false;
  const char* const order[] = {"@resource", "@lockmode", "@lockowner", "@locktimeout",
                               "@dbprincipal"};
  const char* const releaseOrder[] = {"@resource", "@lockowner", "@dbprincipal"};
  LockCall call;
  for (size_t i = 0; i < s.execArgs.size(); ++i) {
    const ExecArg& a = s.execArgs[i];
    std::string name = a.name.empty()
                           ? (get ? (i < 5 ? order[i] : "") : (i < 3 ? releaseOrder[i] : ""))
                           : toLowerAscii(a.name);
    if (name.empty())
      throwSql(8144, "Procedure or function " + lower + " has too many arguments specified.");
    Value v = a.isDefault ? Value::null() : evaluate(*a.value, frame);
    if (name == "@resource")
      call.resource = v;
    else if (name == "@lockmode" && get)
      call.mode = v;
    else if (name == "@lockowner")
      call.owner = v;
    else if (name == "@locktimeout" && get)
      call.timeout = v;
    else if (name != "@dbprincipal")
      throwSql(8145, name + " is not a parameter for procedure " + lower + ".");
  }
  if (get && call.mode.isNull())
    throwSql(201,
             "Procedure or function 'sp_getapplock' expects parameter '@LockMode', which was not "
             "supplied.");
  auto message = [&](const std::string& text) {
    if (db_.messages) db_.messages(text);
  };
  Value rc = Value::integer(-999);
  std::string owner = call.owner.isNull() ? "Transaction" : numberText(call.owner);
  std::string resource = call.resource.isNull() ? std::string() : numberText(call.resource);
  if (resource.size() > 255) resource.resize(255);
  bool session = iequals(owner, "Session");
  db_.syncTransactionState();
  if (!session && !iequals(owner, "Transaction")) {
    message("Option '" + owner + "' not recognized for '@LockOwner' parameter.");
  } else if (get && !AppLocks::knownMode(numberText(call.mode))) {
    message("Option '" + numberText(call.mode) + "' not recognized for '@LockMode' parameter.");
  } else if (!session && db_.tranCount == 0 && !db_.enclosing) {
    if (get)
      message(
          "You attempted to acquire a transactional application lock without an active "
          "transaction.");
    else
      throwSql(1223,
               "Cannot release the application lock (Database Principal: 'public', Resource: '" +
                   resource + "') because it is not currently held.");
  } else if (get) {
    int64_t timeout = call.timeout.isNull()                       ? -1
                      : call.timeout.kind == Value::Kind::Integer ? call.timeout.i
                                                                  : -1;
    rc = Value::integer(db_.appLocks().acquire(
        resource, numberText(call.mode),
        session ? AppLocks::Owner::Session : AppLocks::Owner::Transaction, timeout));
  } else {
    if (!db_.appLocks().release(resource,
                                session ? AppLocks::Owner::Session : AppLocks::Owner::Transaction))
      throwSql(1223,
               "Cannot release the application lock (Database Principal: 'public', Resource: '" +
                   resource + "') because it is not currently held.");
    rc = Value::integer(0);
  }
  if (!s.returnVariable.empty()) {
    Variable* v = frame.find(s.returnVariable);
    if (!v) throwSql(137, "Must declare the scalar variable \"" + s.returnVariable + "\".");
    v->value = convertTo(rc, v->type, v->vtype);
  }
  return true;
}

}  // namespace tsql::detail
