#include "module_file.h"

#include <dlfcn.h>

#include <filesystem>

#include "com/convert.h"

namespace dbpatch {

std::string moduleFileBaseName() {
  Dl_info info{};
  static const int anchor = 0;
  std::filesystem::path file;
  if (dladdr(&anchor, &info) != 0 && info.dli_fname && *info.dli_fname) file = info.dli_fname;
  // In the main program the loader may report no name; the program's own file is meant then.
  if (file.empty()) file = std::filesystem::read_symlink("/proc/self/exe");
  return file.stem().string();
}

Release releaseOf(const std::string& baseName) {
  auto pair = [&](size_t pos) {
    return pos < baseName.size() ? static_cast<int32_t>(com::val(baseName.substr(pos, 2))) : 0;
  };
  return Release{pair(7), pair(9)};
}

}  // namespace dbpatch
