#pragma once
// For tests: a fresh demo database of the test's own, handed to the process's session, and the
// session reset when the test ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "session/session.h"
#include "tsql/database.h"

namespace session::testing {

class FreshDemoDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    session::reset();
    db = session::createDatabase(":memory:", true);
    session::useDatabase(db);
  }
  void TearDown() override { session::reset(); }

  // The first value of the first row of a query (Null when there is no row).
  tsql::Value scalar(const std::string& query) {
    auto results = db->execute(query);
    if (results.empty() || results.front().rows.empty()) return tsql::Value::null();
    return results.front().rows.front().front();
  }
  int64_t number(const std::string& query) { return scalar(query).i; }
  std::string text(const std::string& query) { return scalar(query).text; }

  std::shared_ptr<tsql::Database> db;
};

}  // namespace session::testing
