#include "dataobjects/errors.h"

#include <fmt/format.h>

namespace dataobjects {

void raiseOwn(const ProgramFile& program, int32_t number, std::string description) {
  throw com::Error(number, program.name, std::move(description));
}

void raiseNotAvailable(const ProgramFile& program, std::string_view operation) {
  raiseOwn(program, errnum::NotAvailable, fmt::format("In diesem Modus nicht verfügbar [{}]", operation));
}

void stampVersion(com::Error& e, const ProgramFile& program) {
  // A stamp is twelve digits and "|": the first "|" then stands at position 13.
  if (e.source().find('|') == 12) return;
  e.setSource(fmt::format("{:04}{:04}{:04}|{}|{}", program.major, program.minor, program.revision,
                          program.name, e.source()));
}

void appendContext(com::Error& e, std::string_view context) {
  e.setSource(e.source() + "\r\n" + std::string(context));
}

}  // namespace dataobjects
