#pragma once
// RecordSetClass700 on the T-SQL layer: runs a data object's statement and serves its rows in
// blocks. See README.md of rowsetcore for the action codes, positions and block size.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base_table.h"
#include "result_stream.h"
#include "rowsetcore/recordset.h"

namespace rowsetcore {

class RecordSet final : public RecordSetClass700 {
 public:
  RecordSet();

  int32_t glOpen(std::string& sSQL, com::Variant& vntRows, bool& bRead, int32_t& lColBound,
                 com::Variant* vntNullFlag) override;
  int32_t glInsert(com::Variant& vntRows, int32_t& lRow) override;
  int32_t glUpdate(com::Variant& vntRows, int32_t& lRow) override;
  void gDeleteByID(int32_t& lID) override;
  bool gbTransaction(int32_t& lAction) override;
  void gClose() override;
  int32_t glFind(int32_t& lAction, std::string& sCondition, com::Variant& vntRows, bool& bRead,
                 int32_t& lRow) override;
  int32_t glMove(int32_t& lAction, com::Variant& vntRows, bool& bRead) override;
  int32_t glMoveRelative(int32_t& lOffset, com::Variant& vntRows, bool& bRead) override;
  int32_t plRecordCount() override;
  int32_t plPosition() override;
  com::Variant pvDbInfo() override;

 private:
  enum class Where { Before, On, After };

  ResultStream& open();  // the open result; raises when none is open
  const BaseTable& base();
  const com::Array& rowBuffer(const com::Variant& vntRows, int32_t row) const;
  // Reads the block that starts at row `first` into vntRows; false (and nothing changed) when
  // the result has no such row.
  bool deliver(int32_t first, bool bRead, com::Variant& vntRows);
  void deliverNothing(com::Variant& vntRows);
  // Status for a move that found no row in its direction.
  int32_t before(com::Variant& vntRows);
  int32_t after(com::Variant& vntRows);
  int32_t moveTo(int32_t target, com::Variant& vntRows, bool bRead);
  int32_t find(int32_t action, const std::string& condition, int32_t current);
  // The values of the rows as read (or as this record set last wrote them), by key: an edit
  // succeeds only on a record that still holds them. Kept for the block delivered last.
  void remember(const com::Array& rows, int32_t row);
  const std::vector<com::Variant>* readValues(const com::Variant& key) const;
  // Runs an edit; when it fails at once on the lock because open results still read an older
  // state of the database, they let go of it and the edit runs again, waiting up to the busy
  // time-out for other programs. writingOn: the same on a database other than the set's own.
  template <typename F>
  auto writing(F&& edit) -> decltype(edit());
  template <typename F>
  static auto writingOn(const tsql::Database& db, F&& edit) -> decltype(edit());

  std::shared_ptr<tsql::Database> db_;
  std::unique_ptr<ResultStream> result_;
  std::optional<BaseTable> base_;
  Where where_ = Where::Before;
  int32_t first_ = 0;  // first row of the block delivered last
  int32_t last_ = 0;   // its last row: the record set's own position
  std::vector<com::Variant> scratch_;
  std::map<std::string, std::vector<com::Variant>> read_;
};

}  // namespace rowsetcore
