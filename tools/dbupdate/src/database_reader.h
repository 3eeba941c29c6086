#pragma once
// A connection to a database file that only reads and leaves no file behind, also for a user
// who may only read the file and its folder. Without a write-ahead log beside it, the file holds
// every committed row and is read as it stands (immutable: no lock, no -shm made); with one, a
// writer may be at work, so the file is opened read-only as SQLite shares it, and a -shm this
// connection made is taken away again when it may not be left (a reader without write access).
#include <sqlite3.h>

#include <filesystem>
#include <memory>

namespace dbupdate {

class DatabaseReader {
 public:
  // std::runtime_error when the file cannot be opened.
  explicit DatabaseReader(const std::filesystem::path& database);
  ~DatabaseReader();
  DatabaseReader(const DatabaseReader&) = delete;
  DatabaseReader& operator=(const DatabaseReader&) = delete;
  sqlite3* get() const { return db_; }

 private:
  std::filesystem::path database_;
  bool hadWal_ = false;
  bool hadShm_ = false;
  sqlite3* db_ = nullptr;
};

}  // namespace dbupdate
