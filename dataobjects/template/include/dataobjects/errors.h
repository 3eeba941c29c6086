#pragma once
// Errors of the data objects: the numbers and texts of the errors they raise themselves, and the
// program file that stamps an error it catches first (the error handling itself is the shared
// module bserrorhandling).
#include <cstdint>
#include <string>
#include <string_view>

#include "com/error.h"
#include "errorhandling/errorhandling.h"

namespace dataobjects {

using ProgramFile = bs::ProgramFile;

// The program file of the server being compiled (its version macros come from
// talvex_add_server). Internal linkage: every server has its own, and one process loads several.
#if defined(TALVEX_PROGRAM_FILE)
static inline ProgramFile thisProgramFile() { return BS_THIS_PROGRAM_FILE; }
#endif

namespace errnum {
inline constexpr int32_t UnknownProperty = 50099;  // unknown name (by name, in markers)
inline constexpr int32_t NotAvailable = static_cast<int32_t>(0x80040240);  // refused in this mode
inline constexpr int32_t InvalidValue =
    static_cast<int32_t>(0x80040241);  // value outside its table
}  // namespace errnum

// Raises an error of the data objects' own making; its source is the program file name.
[[noreturn]] void raiseOwn(const ProgramFile& program, int32_t number, std::string description);

// "In diesem Modus nicht verfügbar [operation]" (refusal by mode).
[[noreturn]] void raiseNotAvailable(const ProgramFile& program, std::string_view operation);

}  // namespace dataobjects
