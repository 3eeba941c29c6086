#pragma once
// A fresh in-memory demo database, made as an installation makes it (21.01 and the update of
// release 21.2), with the test rows of fixtures.sql, handed to the platform for one test; the
// objects reach it through the real record-set service of rowsetcore.so.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/members.h"
#include "rowsetcore/oiinterface.h"
#include "session/session.h"
#include "session/testing.h"
#include "tsql/database.h"

namespace countrydata::testing {

class DemoDatabase : public ::testing::Test {
 protected:
  // One database for all tests of a suite: building it is the slow part, and the tests only
  // read (an edit writes the row back as it was read).
  static std::shared_ptr<tsql::Database> shared;
  std::shared_ptr<tsql::Database> db;

  static void SetUpTestSuite() {
    shared = session::testing::demoDatabaseWith(COUNTRYDATA_TEST_FIXTURES);
  }
  static void TearDownTestSuite() { shared.reset(); }

  void SetUp() override {
    session::reset();
    db = shared;
    session::useDatabase(db);
  }
  void TearDown() override { session::reset(); }

  // The id of the country with this ISO code.
  int32_t countryId(const std::string& iso2) {
    auto results = db->execute("SELECT La_Id FROM dbo.Land WHERE dcISO2 = N'" + iso2 + "'");
    return static_cast<int32_t>(results.at(0).rows.at(0).at(0).i);
  }
};

inline std::shared_ptr<tsql::Database> DemoDatabase::shared;

}  // namespace countrydata::testing
