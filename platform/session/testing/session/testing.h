#pragma once
// For tests: a fresh demo database of the test's own, handed to the process's session, and the
// session reset when the test ends. Made as installed (21.2), or at 21.01 for a test of the update
// (a fixture passes Creation::BeforeUpdate).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "session/session.h"
#include "tsql/database.h"

namespace session::testing {

class FreshDemoDatabase : public ::testing::Test {
 protected:
  explicit FreshDemoDatabase(session::Creation how = session::Creation::Installed) : how_(how) {}
  void SetUp() override {
    session::reset();
    db = session::createDatabase(":memory:", true, how_);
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

 private:
  session::Creation how_;
};

// An in-memory demo database made as installed, with the T-SQL of the file `fixtures` run on
// it: the test rows of a suite that shares one database between its tests.
inline std::shared_ptr<tsql::Database> demoDatabaseWith(const std::string& fixtures) {
  std::ifstream in(fixtures);
  EXPECT_TRUE(in) << fixtures;
  std::stringstream text;
  text << in.rdbuf();
  std::shared_ptr<tsql::Database> db = session::createDatabase(":memory:", true);
  db->execute(text.str());
  return db;
}

}  // namespace session::testing
