#pragma once
// Errors of the data objects: the numbers and texts of the errors they raise themselves, and the
// identity of the program file that stamps an error it catches first.
#include <cstdint>
#include <string>
#include <string_view>

#include "com/error.h"

namespace dataobjects {

// The program file a class is compiled into: its name (without extension) and version, as the
// version stamp of an error's source text shows them.
struct ProgramFile {
  std::string name;
  int major = 0;
  int minor = 0;
  int revision = 0;
};

// The program file of the server being compiled (its version macros come from
// talvex_add_server).
#if defined(TALVEX_PROGRAM_FILE)
inline ProgramFile thisProgramFile() {
  return ProgramFile{TALVEX_PROGRAM_FILE, TALVEX_VERSION_MAJOR, TALVEX_VERSION_MINOR,
                     TALVEX_VERSION_REVISION};
}
#endif

namespace errnum {
inline constexpr int32_t UnknownProperty = 50099;  // unknown name (by name, in markers)
inline constexpr int32_t NotAvailable = static_cast<int32_t>(0x80040240);  // refused in this mode
inline constexpr int32_t InvalidValue = static_cast<int32_t>(0x80040241);  // value outside its table
}  // namespace errnum

// Raises an error of the data objects' own making; its source is the program file name.
[[noreturn]] void raiseOwn(const ProgramFile& program, int32_t number, std::string description);

// "In diesem Modus nicht verfügbar [operation]" (refusal by mode).
[[noreturn]] void raiseNotAvailable(const ProgramFile& program, std::string_view operation);

// Puts the version stamp of `program` in front of the source text unless one is there already.
void stampVersion(com::Error& e, const ProgramFile& program);

// Appends one context line (CR LF + context) to the source text.
void appendContext(com::Error& e, std::string_view context);

}  // namespace dataobjects
