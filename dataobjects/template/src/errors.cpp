#include "dataobjects/errors.h"

#include <fmt/format.h>

namespace dataobjects {

void raiseOwn(const ProgramFile& program, int32_t number, std::string description) {
  throw com::Error(number, program.name, std::move(description));
}

void raiseNotAvailable(const ProgramFile& program, std::string_view operation) {
  raiseOwn(program, errnum::NotAvailable,
           fmt::format("In diesem Modus nicht verfügbar [{}]", operation));
}

}  // namespace dataobjects
