#pragma once
// The record set of one lookup outside a data object's own record set: a CRecordset of sqlbridge
// made for the one call, with the state flag that its calls share. The country lookups ask
// basicsvc for the command context before the record set is created and keep it while it is
// created, so that a failed creation can say what was being created; once the creation
// succeeded the text is cleared again. The tax-rate lookups create theirs without asking.
//
// runLookup is the handler such a lookup has: an error leaving it first gets the clean-up the
// lookup asks for (only when its record set exists), then its context line through the common
// context step, with the kept command context as additional information.
#include <memory>
#include <string>
#include <string_view>

#include "com/variant.h"
#include "errorhandling/errorhandling.h"
#include "sqlbridge/crecordset.h"

namespace dataobjects {

// What a failing lookup does with its record set before the error goes on.
enum class OnLookupError {
  LeaveToRelease,  // nothing: the record set is released when the call ends
  End,             // gEnd
  EndAndClose,     // gEnd, then gClose
};

class LookupRecordset {
 public:
  enum class CommandContext { Ask, DoNotAsk };

  // Creates the record set (asking basicsvc for the command context first when `context` says
  // so, and clearing it again once the record set exists), and calls gBegin.
  void open(CommandContext context);
  // glExecute with `option` and no further information: the number of rows. The first row is
  // current.
  int32_t execute(std::string sql, int32_t option = 0);
  // The field of the current row as text ("" when it has none), as a Long and as a Currency
  // (0 when it has none).
  std::string text(std::string field);
  int32_t number(std::string field);
  com::Currency amount(std::string field);
  // gMoveRecord to the next row: whether a row is current afterwards.
  bool next();
  void end();
  void close();

  bool created() const { return recordset_ != nullptr; }
  // The command context while the record set is being created; empty after its creation.
  const std::string& commandContext() const { return commandContext_; }
  void cleanUp(OnLookupError what);

 private:
  std::shared_ptr<sqlbridge::CRecordset> recordset_;
  bool state_ = false;
  std::string commandContext_;
};

// Runs `body(LookupRecordset&)` as the lookup `operation` of class `className`.
template <class Body>
decltype(auto) runLookup(const bs::ProgramFile& program, std::string_view className,
                         std::string_view operation, OnLookupError onError, Body&& body) {
  LookupRecordset recordset;
  try {
    return body(recordset);
  } catch (...) {
    // An error of the clean-up itself is not caught: it replaces the first one.
    recordset.cleanUp(onError);
    bs::BS_gAddContext(program, operation, className, true, recordset.commandContext());
    throw;  // not reached: BS_gAddContext raises
  }
}

}  // namespace dataobjects
