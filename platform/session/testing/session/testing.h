#pragma once
// For tests: a fresh demo database of the test's own, handed to the process's session, and the
// session reset when the test ends. Made as installed (21.2), or at 21.01 for a test of the update
// (a fixture passes Creation::BeforeUpdate). SharedDemoDatabase makes one installed demo
// database for a whole suite of tests that only read.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "session/demo_copy.h"
#include "session/session.h"
#include "tsql/database.h"

namespace session::testing {

class FreshDemoDatabase : public ::testing::Test {
 protected:
  explicit FreshDemoDatabase(session::Creation how = session::Creation::Installed) : how_(how) {}
  void SetUp() override {
    session::reset();
    db = copyOfDemoDatabase(how_);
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
  std::shared_ptr<tsql::Database> db = copyOfDemoDatabase();
  db->execute(text.str());
  return db;
}

// One installed demo database for all tests of a suite (making it is the slow part), with the
// test rows of a fixtures file where the suite has one; the tests only read. A suite calls
// createShared from its SetUpTestSuite.
class SharedDemoDatabase : public ::testing::Test {
 protected:
  static void createShared(const std::string& fixtures = "") {
    session::reset();
    shared = fixtures.empty() ? copyOfDemoDatabase() : demoDatabaseWith(fixtures);
    session::useDatabase(shared);
  }
  static void TearDownTestSuite() {
    shared.reset();
    session::reset();
  }
  void SetUp() override { session::useDatabase(shared); }

  // The first value of the first row of a query, as a whole number.
  static int32_t number(const std::string& query) {
    return static_cast<int32_t>(shared->execute(query).at(0).rows.at(0).at(0).i);
  }
  // Ids of demo rows by their natural keys: a country by its ISO code, an OSS rate by country,
  // valid-from day and percentage.
  static int32_t countryId(const std::string& iso2) {
    return number("SELECT La_Id FROM dbo.Land WHERE dcISO2 = N'" + iso2 + "'");
  }
  static int32_t ossRateId(const std::string& iso2, const std::string& validFrom,
                           const std::string& percentage) {
    return number(
        "SELECT r.REt_MossSteuersaetze_Id FROM dbo.REt_MossSteuersaetze r INNER JOIN dbo.Land l "
        "ON l.La_Id = r.La_Id WHERE l.dcISO2 = N'" +
        iso2 + "' AND r.GueltigAb = '" + validFrom + "' AND r.Steuersatz = " + percentage);
  }

  static inline std::shared_ptr<tsql::Database> shared;
};

}  // namespace session::testing
