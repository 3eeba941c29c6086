#pragma once
// Plain SQLite access to a database file for tests that look at, make or change a file from
// outside the layer, as another program would: another program's database, a change behind the
// layer's back, a writer holding the file. The layer's collation is registered, so that the
// layer's indexes can be read and written.
#include <filesystem>
#include <memory>
#include <string>

namespace tsql::testing {

class SqliteFile {
 public:
  // Opens (and, unless read-only, makes) the file; std::runtime_error when it cannot.
  explicit SqliteFile(const std::filesystem::path& file, bool readOnly = false);
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  // Runs statements of SQLite's SQL; std::runtime_error with the message and the text.
  void exec(const std::string& sql);
  // The first column of the first row as text ("" for NULL or no row).
  std::string text(const std::string& sql);
  long long number(const std::string& sql) { return std::stoll("0" + text(sql)); }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tsql::testing
