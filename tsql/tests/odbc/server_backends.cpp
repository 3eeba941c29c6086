// Fresh databases on the test backends.
#include "server_backends.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

namespace tsql::odbc::testing {

namespace {

struct Shared {
  std::unique_ptr<LocalPostgres> server;
  std::string whyNot;
  bool tried = false;
  std::vector<std::string> folders;
  ~Shared() {
    std::error_code ec;
    for (const auto& f : folders) std::filesystem::remove_all(f, ec);
  }
};

Shared& shared() {
  static Shared s;
  return s;
}

std::atomic<int> counter{0};

}  // namespace

LocalPostgres* sharedPostgres(std::string& whyNot) {
  Shared& s = shared();
  if (!s.tried) {
    s.tried = true;
    s.server = LocalPostgres::start(s.whyNot);
  }
  whyNot = s.whyNot;
  return s.server.get();
}

std::string freshDatabase(const ServerBackend& backend, std::string& whyNot) {
  const int n = ++counter;
  if (backend.label == "SQLite") {
    if (!driverInstalled("SQLite3")) {
      whyNot = "the ODBC driver \"SQLite3\" is not installed (Debian package libsqliteodbc)";
      return {};
    }
    const std::string folder = temporaryFolder("talvex-odbc");
    shared().folders.push_back(folder);
    return "odbc:DRIVER={SQLite3};Database=" + folder + "/test" + std::to_string(n) + ".sqlite";
  }
  LocalPostgres* pg = sharedPostgres(whyNot);
  if (!pg) return {};
  const std::string name = "test" + std::to_string(n);
  pg->psql("CREATE DATABASE " + name);
  return pg->connectionName(name);
}

}  // namespace tsql::odbc::testing
