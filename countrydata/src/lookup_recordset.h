#pragma once
// The record set of one OSS or MOSS lookup of OILandClass: a CRecordset of sqlbridge made for
// the one call, with the state flag that its calls share. Before the record set is created the
// command context of basicsvc is asked for and kept, so that a failed creation can say what was
// being created; once the creation succeeded the text is cleared again.
//
// runLookup is the handler every lookup shares: an error leaving the lookup first gets the
// clean-up the lookup asks for (only when its record set exists), then its context line through
// the common context step, with the kept text as additional information.
#include <memory>
#include <string>
#include <string_view>

#include "errorhandling/errorhandling.h"
#include "sqlbridge/crecordset.h"

namespace countrydata {

// What a failing lookup does with its record set before the error goes on.
enum class OnLookupError {
  LeaveToRelease,  // nothing: the record set is released when the call ends
  End,             // gEnd
  EndAndClose,     // gEnd, then gClose
};

class LookupRecordset {
 public:
  // Asks basicsvc for the command context, creates the record set, clears the context again,
  // and calls gBegin.
  void open();
  // glExecute with option 0 and no further information: the number of rows. The first row is
  // current.
  int32_t execute(std::string sql);
  // The field of the current row as text ("" when it has none) and as a Long (0 when it has none).
  std::string text(std::string field);
  int32_t number(std::string field);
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

}  // namespace countrydata
