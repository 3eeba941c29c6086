#pragma once
// The servers the ODBC backend's tests run against: SQLite's ODBC driver on a file of the test
// (no server at all) and a PostgreSQL server the test program starts once for all its tests.
// A backend whose driver or server programs are missing is skipped with the reason.
#include <memory>
#include <string>

#include "local_postgres.h"

namespace tsql::odbc::testing {

struct ServerBackend {
  std::string label;  // "SQLite", "PostgreSQL": the test's name suffix
};

// A fresh database of the backend and its connection name, or empty with `whyNot`.
// SQLite: a new file; PostgreSQL: a new database on the shared server.
std::string freshDatabase(const ServerBackend& backend, std::string& whyNot);

// The shared PostgreSQL server of the test program, started on first use (null: whyNot).
LocalPostgres* sharedPostgres(std::string& whyNot);

}  // namespace tsql::odbc::testing
