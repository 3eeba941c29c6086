#include "context_error.h"

namespace dbpatch {

void raiseWithContext(com::Error error, std::string_view className, std::string_view procedure,
                      std::string_view info) {
  const bs::ErrorRoutine routine =
      bs::ErrorRoutine::newerClass(BS_THIS_PROGRAM_FILE, std::string(className));
  bs::BS_gStampVersion(error, routine.program());
  // One CR LF before the text, where the shared routine puts two.
  if (!info.empty()) error.setDescription(error.description() + "\r\n" + std::string(info));
  bs::appendContextLine(error, routine.contextLine(procedure));
  throw error;
}

}  // namespace dbpatch
