#pragma once
// Small helpers of the tsql tests: a fresh in-memory database and readable result rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/error.h"
#include "run/session.h"
#include "tsql/database.h"

namespace tsql::testing {

// The engine's own connection, for tests that look below the layer.
inline sqlite3* connectionOf(Database& db) { return detail::DatabaseAccess::impl(db).db; }

// The rows of a result as text cells ("NULL" for null), for comparisons with expected tables.
inline std::vector<std::vector<std::string>> cells(const ResultSet& rs) {
  std::vector<std::vector<std::string>> out;
  for (const auto& row : rs.rows) {
    std::vector<std::string> r;
    for (const auto& v : row) {
      switch (v.kind) {
        case Value::Kind::Null:
          r.push_back("NULL");
          break;
        case Value::Kind::Integer:
          r.push_back(std::to_string(v.i));
          break;
        case Value::Kind::Real: {
          std::string s = std::to_string(v.r);
          while (!s.empty() && s.back() == '0') s.pop_back();
          if (!s.empty() && s.back() == '.') s.pop_back();
          r.push_back(s);
          break;
        }
        default:
          r.push_back(v.text);
          break;
      }
    }
    out.push_back(std::move(r));
  }
  return out;
}

using Rows = std::vector<std::vector<std::string>>;

inline Rows query(Database& db, std::string_view sql) {
  auto results = db.execute(sql);
  if (results.empty()) return {};
  return cells(results.back());
}

// The error a call raises (a call that raises none fails the test).
template <class F>
com::Error errorOfCall(F&& f) {
  try {
    f();
  } catch (const com::Error& e) {
    return e;
  }
  ADD_FAILURE() << "no error";
  return com::Error(0, "", "");
}

// The number and description of the error a statement raises.
inline com::Error errorOf(Database& db, std::string_view sql) {
  try {
    db.execute(sql);
  } catch (const com::Error& e) {
    return e;
  }
  ADD_FAILURE() << "no error from: " << sql;
  return com::Error(0, "", "");
}

// A statement and the error SQL Server answers it with, for tables of cases.
struct ErrorCase {
  const char* statement;
  int32_t number;       // 0: the statement is accepted
  const char* message;  // SQL Server's text, the start of the description
};

inline void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.statement; }

// `c.statement` on `db` raises c.number with c.message (or runs, for number 0).
inline void expectAnswer(Database& db, const ErrorCase& c) {
  if (c.number == 0) {
    EXPECT_NO_THROW(db.execute(c.statement));
    return;
  }
  com::Error e = errorOf(db, c.statement);
  EXPECT_EQ(e.number(), c.number);
  EXPECT_EQ(e.description().rfind(c.message, 0), 0u) << e.description();
}

}  // namespace tsql::testing

#include <sqlite3.h>

namespace tsql::testing {
// SQLite SQL straight on the connection, for looking at how values are stored.
inline Rows rawQuery(Database& db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  Rows out;
  if (sqlite3_prepare_v2(connectionOf(db), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(connectionOf(db));
    return out;
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::vector<std::string> r;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      auto t = sqlite3_column_text(st, i);
      r.push_back(t ? reinterpret_cast<const char*>(t) : "NULL");
    }
    out.push_back(r);
  }
  sqlite3_finalize(st);
  return out;
}
}  // namespace tsql::testing
