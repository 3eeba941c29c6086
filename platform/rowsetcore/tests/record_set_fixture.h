#pragma once
// A record set of the service on a fresh demo database, with blocks of three rows, and helpers
// that read its row buffer.
#include <string>
#include <vector>

#include "caught.h"
#include "com/convert.h"
#include "com/registry.h"
#include "rowsetcore/recordset.h"
#include "session/testing.h"

namespace rowsetcore::testing {

// The federal states of the demo data have the ids 1 to 16 in the order of their names.
inline const std::string kStates =
    "Select Bul_Id as plID, Bul_Name as psName, dcKey as psKey FROM Bundesland ORDER BY Bul_Name";

class RecordSetTest : public session::testing::FreshDemoDatabase {
 protected:
  void SetUp() override {
    FreshDemoDatabase::SetUp();
    session::setBlockSize(3);
    rs = com::createAs<RecordSetClass700>(kRecordSetProgId);
  }
  void TearDown() override {
    rs.reset();
    FreshDemoDatabase::TearDown();
  }

  int32_t open(std::string sql, bool read = true) {
    colBound = 0;
    return rs->glOpen(sql, rows, read, colBound, nullptr);
  }
  int32_t move(int32_t action, bool read = true) { return rs->glMove(action, rows, read); }
  int32_t moveRelative(int32_t offset, bool read = true) {
    return rs->glMoveRelative(offset, rows, read);
  }
  int32_t find(int32_t action, std::string condition, int32_t row = 0) {
    bool read = true;
    return rs->glFind(action, condition, rows, read, row);
  }

  int32_t rowCount() const { return rows.array().ubound(2) + 1; }
  const com::Variant& cell(int32_t c, int32_t r) const { return rows.array().at({c, r}); }
  // Column 0 of every row of the buffer.
  std::vector<int32_t> keys() const {
    std::vector<int32_t> k;
    for (int32_t r = 0; r < rowCount(); ++r)
      k.push_back(cell(0, r).isEmpty() ? 0 : com::toLong(cell(0, r)));
    return k;
  }

  std::shared_ptr<RecordSetClass700> rs;
  com::Variant rows;
  int32_t colBound = 0;
};

}  // namespace rowsetcore::testing
