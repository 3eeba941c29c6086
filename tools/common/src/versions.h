#pragma once
// Version numbers of the database: major * 10000 + minor * 100 + build.
#include <cstdint>
#include <string>

namespace dbupdate {

// The dotted text: the major number, the minor number with two digits, the build without
// leading zero (210201 -> "21.02.1", 210100 -> "21.01.0").
std::string dottedVersion(int32_t version);

}  // namespace dbupdate
