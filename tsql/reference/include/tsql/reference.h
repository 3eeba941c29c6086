#pragma once
// The raw SQLite work that the benchmarks compare the layer with: statements prepared and
// stepped on the layer's own connection (so that its collation and functions are there), and a
// bare open of a file. Only the benchmarks link it; services go through tsql/database.h.
#include <cstdint>
#include <memory>
#include <string>

#include "tsql/database.h"

namespace tsql::reference {

// One statement in SQLite's own SQL, prepared once on the connection of `db`.
class RawStatement {
 public:
  RawStatement(Database& db, const std::string& sqliteSql);
  ~RawStatement();
  RawStatement(const RawStatement&) = delete;
  RawStatement& operator=(const RawStatement&) = delete;

  void bind(int index, int64_t value);
  // Steps every row, reads every column with the typed call its value needs (the text of texts)
  // and resets the statement. Returns a sum over the cells, so that no read can be left out.
  int64_t walk();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// sqlite3_exec of SQLite SQL on the connection of `db`; throws std::runtime_error on failure.
void exec(Database& db, const std::string& sqliteSql);

// sqlite3_open_v2 of an existing file, "select 1" stepped, closed.
void openAndSelectOne(const std::string& path);

}  // namespace tsql::reference
