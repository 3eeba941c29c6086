// How far an error reaches in a batch when no TRY catches it, by SQL Server's classes of
// errors: the interpreter goes on after a statement-ending one, leaves the procedure or batch
// after a name that does not resolve, and ends the batch (rolling back its transaction) after a
// conversion error or any error under SET XACT_ABORT ON.
#include "support/errors.h"

namespace tsql::detail {

namespace {

// Errors that end the batch and its transaction in SQL Server whatever XACT_ABORT says.
bool abortsBatch(const SqlError& e) {
  switch (e.number) {
    case 241:   // a text that is no date
    case 242:   // a date text out of range
    case 245:   // a text that is no number of the type
    case 8114:  // a text that is no exact number
    case 8169:  // a text that is no uniqueidentifier
    case 217:   // nesting too deep
      return true;
    default: return false;
  }
}

// Errors that end the batch but leave the transaction to the code: THROW, and SQLite's
// failures without an equivalent (SQLite may have ended the transaction itself, which the
// layer notices, but nothing should run on from a state nobody knows).
bool endsBatchByItself(const SqlError& e) { return abortsBatch(e) || e.thrown || e.number == -2147467259; }

}  // namespace

ErrorReach reachOf(const SqlError& e, bool xactAbort) {
  if (xactAbort && !e.raised) return ErrorReach::Batch;
  if (endsBatchByItself(e)) return ErrorReach::Batch;
  // deferred name resolution: the statement cannot be compiled when it runs
  if (e.number == 207 || e.number == 208) return ErrorReach::Scope;
  return ErrorReach::Statement;
}

bool dooms(const SqlError& e, bool xactAbort) {
  if (xactAbort && !e.raised) return true;
  return abortsBatch(e);
}

}  // namespace tsql::detail
