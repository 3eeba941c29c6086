#pragma once
// A fresh temporary folder for one test, removed with everything in it at the end.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace dbupdate {

class TestFolder {
 public:
  TestFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "dbupdate-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Every file below the folder (its path from the folder) with a hash of its bytes, to see that
  // a run changed nothing: no file added, removed or altered.
  std::map<std::string, size_t> contents() const {
    std::map<std::string, size_t> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(path_)) {
      const std::string name = std::filesystem::relative(e.path(), path_).string();
      if (e.is_directory()) {
        out[name + "/"] = 0;
        continue;
      }
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      out[name] = std::hash<std::string>{}(bytes.str());
    }
    return out;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace dbupdate
