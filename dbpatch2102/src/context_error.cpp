#include "context_error.h"

#include <fmt/format.h>

namespace dbpatch {

namespace {

// "MMMMmmmmRRRR|<program file>|" in front of the source, once: a source whose first "|" stands
// at the thirteenth character has its stamp already.
void stampVersion(com::Error& error) {
  const std::string& source = error.source();
  if (source.find('|') == 12) return;
  error.setSource(fmt::format("{:04}{:04}{:04}|{}|{}", TALVEX_VERSION_MAJOR, TALVEX_VERSION_MINOR,
                              TALVEX_VERSION_REVISION, TALVEX_PROGRAM_FILE, source));
}

}  // namespace

void raiseWithContext(com::Error error, std::string_view className, std::string_view procedure,
                      std::string_view info) {
  stampVersion(error);
  if (!info.empty()) error.setDescription(error.description() + "\r\n" + std::string(info));
  error.setSource(fmt::format("{}\r\n{}.{}.{}", error.source(), TALVEX_PROGRAM_FILE, className, procedure));
  throw error;
}

}  // namespace dbpatch
