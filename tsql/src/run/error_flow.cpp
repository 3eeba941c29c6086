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
    default:
      return false;
  }
}

// Errors that end the batch but leave the transaction to the code: THROW, and SQLite's
// failures without an equivalent (SQLite may have ended the transaction itself, which the
// layer notices, but nothing should run on from a state nobody knows).
bool endsBatchByItself(const SqlError& e) {
  return abortsBatch(e) || e.thrown || e.number == -2147467259;
}

// Errors SQL Server finds when it compiles a batch or procedure (or a statement whose names
// resolve only when it runs), which the layer finds when the statement runs: the batch or
// procedure does not go on.
bool compileError(const SqlError& e) {
  switch (e.number) {
    case 102:   // syntax
    case 105:   // an unclosed quote
    case 156:   // syntax near a keyword
    case 134:   // a variable declared twice
    case 137:   // an undeclared variable
    case 174:   // a built-in function with the wrong number of arguments
    case 195:   // no such built-in function
    case 207:   // no such column
    case 208:   // no such table
    case 1087:  // an undeclared table variable
    case 4104:  // a multi-part name that does not bind
      return true;
    default:
      return false;
  }
}

}  // namespace

ErrorReach reachOf(const SqlError& e, bool xactAbort) {
  if (xactAbort && !e.raised) return ErrorReach::Batch;
  if (endsBatchByItself(e)) return ErrorReach::Batch;
  if (compileError(e)) return ErrorReach::Scope;
  return ErrorReach::Statement;
}

bool dooms(const SqlError& e, bool xactAbort) {
  if (xactAbort && !e.raised) return true;
  return abortsBatch(e);
}

}  // namespace tsql::detail
