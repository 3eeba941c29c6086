#pragma once
// A table of cases for the tests of the layer's fidelity: each case is a T-SQL batch and SQL
// Server's answer to it, the one cell of its last result or the error it raises.
#include <gtest/gtest.h>

#include <vector>

#include "test_support.h"

namespace tsql::testing {

struct BatchCase {
  const char* batch;
  const char* answer;  // the one cell of the last result; empty when an error is expected
  int error = 0;
  const char* message = "";  // the start of the error's description, where it matters
};

// Runs the cases in order on `db` (a case may set up what the next one reads).
inline void checkBatchCases(Database& db, const std::vector<BatchCase>& cases) {
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.batch);
    if (c.error) {
      com::Error e = errorOf(db, c.batch);
      EXPECT_EQ(e.number(), c.error);
      EXPECT_EQ(e.description().rfind(c.message, 0), 0u) << e.description();
      continue;
    }
    Rows rows = query(db, c.batch);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 1u);
    EXPECT_EQ(rows[0][0], c.answer);
  }
}

}  // namespace tsql::testing
