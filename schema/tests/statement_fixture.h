#pragma once
// Runs a statement on a fresh demo database and gives the leading columns of its rows as text.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "session/testing.h"

namespace schema::testing {

using Rows = std::vector<std::vector<std::string>>;
using K = std::vector<std::string>;  // the keys of the rows

class StatementTest : public session::testing::FreshDemoDatabase {
 protected:
  static std::string textOf(const tsql::Value& v) {
    switch (v.kind) {
      case tsql::Value::Kind::Null:
        return "NULL";
      case tsql::Value::Kind::Integer:
        return std::to_string(v.i);
      case tsql::Value::Kind::Real: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", v.r);
        std::string s = buf;
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
      }
      default:
        return v.text;
    }
  }
  // The first `columns` columns of every row, in the statement's order.
  Rows rows(const std::string& sql, size_t columns = 1) {
    Rows out;
    auto cursor = db->openCursor(sql);
    while (cursor->step()) {
      std::vector<std::string> row;
      for (size_t c = 0; c < columns; ++c)
        row.push_back(textOf(cursor->value(static_cast<int>(c))));
      out.push_back(std::move(row));
    }
    return out;
  }
  // Column 0 of every row.
  std::vector<std::string> keys(const std::string& sql) {
    std::vector<std::string> k;
    for (auto& r : rows(sql)) k.push_back(r.front());
    return k;
  }
  std::string id(const std::string& query) { return std::to_string(number(query)); }
  std::string countryId(const std::string& iso2) {
    return id("SELECT La_Id FROM Land WHERE dcISO2 = '" + iso2 + "'");
  }
};

}  // namespace schema::testing
