#pragma once
// Plain SQLite access for tests that look at database files from outside the host, and the bytes
// of a file.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tsql/testing/sqlite_file.h"

namespace dbupdate {

using SqliteFile = tsql::testing::SqliteFile;

// The bytes of a file.
inline std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace dbupdate
