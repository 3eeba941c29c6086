#pragma once
// The table that the edits of a record set write to: the table column 0 (the key) comes from,
// according to the result's column origins. Only columns that come from that table are
// written, and of those only the ones whose value is set (not Empty).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/variant.h"
#include "result_stream.h"
#include "tsql/database.h"

namespace rowsetcore {

// The database client's error for an edit of a row that another program changed since it was read.
inline constexpr int32_t kRowChanged = -2147217864;

class BaseTable {
 public:
  // Raises when column 0 comes from no table or is not that table's one-column primary key:
  // writing "by key" over such a column could change many rows.
  BaseTable(tsql::Database& db, const ResultStream& result);

  // Inserts the columns of row `row` of `rows` and returns the new key (of column 0's kind). A
  // key that the database does not generate is taken from column 0 of row `keyRow`.
  com::Variant insert(tsql::Database& db, const com::Array& rows, int32_t row,
                      int32_t keyRow) const;
  // Writes row `row` over the record with that row's key, when the record still holds the values
  // `read` (the row as it was read, by result column; null: the key alone decides). Raises 3021
  // when there is no record with the key, and kRowChanged when another program has changed it
  // since; then nothing is written.
  void update(tsql::Database& db, const com::Array& rows, int32_t row,
              const std::vector<com::Variant>* read) const;
  // Deletes the record with the key, under the same condition as update.
  void remove(tsql::Database& db, const com::Variant& key,
              const std::vector<com::Variant>* read) const;

 private:
  struct Target {
    int32_t column;    // result column
    std::string name;  // column of the table
    ValueKind kind;
  };
  std::vector<const Target*> setColumns(const com::Array& rows, int32_t row) const;
  std::string keyCondition(const com::Variant& key) const;
  // The key condition and, with `read`, one condition per written column that it still holds
  // the value read.
  std::string rowCondition(const com::Variant& key, const std::vector<com::Variant>* read) const;
  // After an edit that changed no row: 3021 when the key is gone, else kRowChanged.
  [[noreturn]] void raiseUnchanged(tsql::Database& db, const com::Variant& key) const;

  std::string table_;
  std::string key_;
  ValueKind keyKind_;
  bool keyIsRowid_ = false;    // the key is SQLite's row id: the new key is the last insert id
  bool keyGenerated_ = false;  // an identity: the insert leaves it to the database
  std::vector<Target> targets_;
};

}  // namespace rowsetcore
