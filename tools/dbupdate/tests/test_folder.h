#pragma once
// A fresh temporary folder for one test, removed with everything in it at the end.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "test_support/shell.h"

namespace dbupdate {

class TestFolder : public test_support::TemporaryFolder {
 public:
  TestFolder() : TemporaryFolder("dbupdate-test") {}
  // Every file below the folder (its path from the folder) with a hash of its bytes, to see that
  // a run changed nothing: no file added, removed or altered (a -shm: not made by another user).
  std::map<std::string, size_t> contents() const {
    std::map<std::string, size_t> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(path())) {
      const std::string name = std::filesystem::relative(e.path(), path()).string();
      if (e.is_directory()) {
        out[name + "/"] = 0;
        continue;
      }
      if (name.ends_with("-shm")) {
        // SQLite's index of the write-ahead log is memory shared by the programs on the
        // database, which every reader writes to: it counts by its owner and size
        struct stat st {};
        ::stat(e.path().c_str(), &st);
        out[name] =
            std::hash<std::string>{}(std::to_string(st.st_uid) + "/" + std::to_string(st.st_size));
        continue;
      }
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      out[name] = std::hash<std::string>{}(bytes.str());
    }
    return out;
  }
};

}  // namespace dbupdate
