#pragma once
// A fresh in-memory database with the update host's tables and procedures, the host's database
// object on it, and a sink that records the object's detail lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/error.h"
#include "host_database.h"
#include "schema/schema.h"
#include "test_support/error_of.h"
#include "tsql/database.h"

namespace updatehost::testing {

// A column definition in the order the update modules write them: name, data-type code,
// attribute, size, default, description.
inline DBUColumnDef column(std::string name, int32_t type, int32_t attribute, int32_t size = 0,
                           std::string def = "", std::string description = "") {
  return DBUColumnDef{attribute,      type, size, std::move(def), std::move(description),
                      std::move(name)};
}

class DetailSink : public DBUDatabaseEvents {
 public:
  void StatusInitialize(int32_t) override { others.push_back("StatusInitialize"); }
  void StatusUpdate() override { others.push_back("StatusUpdate"); }
  void StatusInformation(const std::string& s) override { others.push_back(s); }
  void StatusDetailInformation(const std::string& s) override { details.push_back(s); }
  std::vector<std::string> details;
  std::vector<std::string> others;
};

class HostFixture : public ::testing::Test {
 protected:
  // Only the host's tables and procedures, or the whole demo database at 21.01.
  explicit HostFixture(bool demoDatabase = false) : db(tsql::Database::open(":memory:")) {
    if (demoDatabase) {
      schema::create(*db, true);
    } else {
      schema::create(*db, false, [](std::string_view path) {
        return path.starts_with("update/0") && path.find("_host_") != path.npos;
      });
    }
    dbu = std::make_shared<HostDatabase>(db);
    sink = std::make_shared<DetailSink>();
    dbu->events().advise(sink);
  }

  // The rows of a T-SQL query: the values of a row joined by "/", the rows by "," (NULL as "").
  std::string text(const std::string& sql) { return joined(db->execute(sql)); }
  int64_t number(const std::string& sql) {
    const std::string t = text(sql);
    return t.empty() ? 0 : std::stoll(t);
  }
  // The number of the com::Error that `f` raises (a call that raises none fails the test).
  template <class F>
  static int32_t errorOf(F&& f) {
    return test_support::errorOf(std::forward<F>(f)).number();
  }

  static std::string joined(const std::vector<tsql::ResultSet>& results) {
    std::string out;
    if (results.empty()) return out;
    for (const auto& row : results.back().rows) {
      if (&row != &results.back().rows.front()) out += ",";
      for (size_t c = 0; c < row.size(); ++c) {
        if (c) out += "/";
        const tsql::Value& v = row[c];
        if (v.kind == tsql::Value::Kind::Integer)
          out += std::to_string(v.i);
        else if (v.kind == tsql::Value::Kind::Real)
          out += std::to_string(v.r);
        else
          out += v.text;
      }
    }
    return out;
  }

  std::shared_ptr<tsql::Database> db;
  std::shared_ptr<HostDatabase> dbu;
  std::shared_ptr<DetailSink> sink;
};

}  // namespace updatehost::testing
