#pragma once
// The release's own scripts on a fresh demo database at 21.01, with the update host's real
// services (loaded from the build's servers): the whole update run by the driver, and the SQL
// area at hand to run a build's script again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "area_sql.h"
#include "cdbupdate.h"
#include "com/registry.h"
#include "dump.h"
#include "session/testing.h"
#include "test_support.h"
#include "updatehost/dbudatabase.h"
#include "updatehost/updatestatus.h"

namespace dbpatch::testing {

using Rows = tsql::testing::Rows;

// The builds of the release that carry a script, with their statement counts.
struct ScriptedBuild {
  const char* version;
  int32_t statements;
};
inline constexpr ScriptedBuild kScriptedBuilds[] = {{"210201", 2}, {"210202", 2}, {"210203", 1},
                                                    {"210206", 2}, {"210207", 1}, {"210221", 8},
                                                    {"210222", 29}};

class IgnoredStatus final : public updatehost::UpdateStatus {
 public:
  void gSetStatusbar(int32_t, const com::Variant&) override {}
};

class ReleaseTest : public session::testing::FreshDemoDatabase {
 protected:
  ReleaseTest() : FreshDemoDatabase(session::Creation::BeforeUpdate) {}
  void SetUp() override {
    FreshDemoDatabase::SetUp();
    dbu = com::createAs<updatehost::DBUDatabase>(updatehost::kDBUDatabaseProgId);
    sql = std::make_shared<CDBUpdate_SQL>();
    sql->fConstructor(dbu);
  }
  void TearDown() override {
    sql->fDestructor();
    FreshDemoDatabase::TearDown();
  }

  // Every build of the release, as the host runs them, from the database's 21.01.
  void updateToRelease() {
    auto update = std::make_shared<CDBUpdate>();
    update->gConstructor(std::make_shared<IgnoredStatus>(), dbu);
    update->gDBU(210100, 210222);
    update->gDestructor();
  }
  // The script of one build, counted and run by the SQL area.
  int32_t runScript(const std::string& version) {
    const int32_t count = sql->plTasksBuild(version, false);
    sql->gUpdateBuild(version);
    return count;
  }

  Rows rows(const std::string& query) { return tsql::testing::query(*db, query); }
  std::string one(const std::string& query) {
    const Rows r = rows(query);
    return r.empty() || r.front().empty() ? std::string() : r.front().front();
  }
  // Schema, catalogue and rows of the database, without the row versions (new on every write
  // of a row, in SQL Server as well).
  std::string dump() {
    std::string out = tsql::testing::dump(*db);
    return out;
  }

  std::shared_ptr<updatehost::DBUDatabase> dbu;
  std::shared_ptr<CDBUpdate_SQL> sql;
};

}  // namespace dbpatch::testing
