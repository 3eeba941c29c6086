#pragma once
// The open result of a record set, streamed forward: only the rows of the block being delivered
// are held, so walking a million rows forward needs no more memory than one block. The layer's
// cursor runs the statement as composed; each cell is read in the kind its column's declared
// type gives (decided once at open) straight into the block's variant, which keeps its text
// buffer from the block before.
//
// Rows are numbered from 1. Reading a row before the cursor (a backward move, an absolute
// position, a refetch) runs the statement again and steps forward to it; the cost of a backward
// step is thereby proportional to the position. The row count is taken with a COUNT over the
// statement the first time it is needed, unless the cursor has already met the end.
// Reads may reuse the variants that `out` holds from an earlier block.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/variant.h"
#include "tsql/database.h"
#include "value_kind.h"

namespace rowsetcore {

// A statement without a closing semicolon, to stand inside another one.
std::string bareStatement(std::string sql);

class ResultStream {
 public:
  ResultStream(std::shared_ptr<tsql::Database> db, std::string tsqlStatement);
  ~ResultStream();
  ResultStream(const ResultStream&) = delete;
  ResultStream& operator=(const ResultStream&) = delete;

  const std::string& statement() const { return statement_; }
  const std::vector<tsql::Column>& columns() const { return cursor_->columns(); }
  int32_t columnCount() const { return static_cast<int32_t>(kinds_.size()); }
  ValueKind kind(int32_t column) const { return kinds_[static_cast<size_t>(column)]; }

  // Reads up to `max` rows from row `first` on, as values in (column, row) order, column fastest.
  // Returns the number of rows read (0 when the result has fewer than `first` rows).
  int32_t read(int32_t first, int32_t max, std::vector<com::Variant>& out);

  // Rows of the result.
  int32_t count();
  // The rows have changed (an insert, a delete, a rolled-back transaction): count again and
  // run the statement again before the next read, so that every position from then on counts
  // the rows as they now are (the caller keeps its own place by position).
  void invalidate();

  // Every open result of `db` whose statement stands inside its rows lets go of it: such a
  // statement holds a read of the database as it was when it began, and while it does, a write
  // on the same connection fails at once once another program has written since. The next read
  // of each runs its statement again and steps to its place. True when one let go.
  static bool letGoOfReads(const tsql::Database& db);

 private:
  bool advance();  // steps one row; false at the end
  void rerun();

  std::shared_ptr<tsql::Database> db_;
  std::string statement_;
  std::unique_ptr<tsql::Cursor> cursor_;
  std::vector<ValueKind> kinds_;
  int32_t row_ = 0;     // the row the cursor stands on; 0 before the first
  bool atEnd_ = false;  // the cursor has met the end
  bool stale_ = false;  // run again before the next read
  std::optional<int32_t> count_;
};

}  // namespace rowsetcore
