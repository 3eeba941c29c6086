#include "versions.h"

#include <fmt/format.h>

namespace dbupdate {

std::string dottedVersion(int32_t version) {
  return fmt::format("{}.{:02}.{}", version / 10000, version / 100 % 100, version % 100);
}

}  // namespace dbupdate
