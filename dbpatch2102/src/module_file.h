#pragma once
// The update module's own file and the release it names. Update modules are named by one
// pattern, a seven-character prefix and the four digits of their release ("dbpatch2102"), and the
// module reads its release from that name at run time, so that the file name alone decides it.
#include <cstdint>
#include <string>

namespace dbpatch {

// Base name (no folder, no extension) of the file this code was loaded from.
std::string moduleFileBaseName();

struct Release {
  int32_t major = 0;  // characters 8-9 of the base name
  int32_t minor = 0;  // characters 10-11
};

// The release digits of a base name, each pair read as a number (Val: no digits reads 0).
Release releaseOf(const std::string& baseName);

}  // namespace dbpatch
