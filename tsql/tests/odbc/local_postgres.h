#pragma once
// A PostgreSQL server of a test's own: made with initdb in a fresh temporary folder, started with
// pg_ctl, reached through a socket in that folder only (no TCP), run as an unprivileged user
// (nobody, when the tests run as root), stopped and removed at the end. Nothing is installed
// or started system-wide. When the server's programs or the ODBC driver are missing, start()
// says why and the test is skipped.
#include <memory>
#include <string>

namespace tsql::odbc::testing {

class LocalPostgres {
 public:
  // The superuser's password: the server asks for it (scram-sha-256) on every connection.
  static constexpr const char* kPassword = "Geheim-7;}x";

  // A started server, or null with `whyNot` saying what is missing.
  static std::unique_ptr<LocalPostgres> start(std::string& whyNot);
  ~LocalPostgres();

  // "odbc:DRIVER={PostgreSQL Unicode};Servername=<folder>;…" with the password from PWDENV.
  std::string connectionName(const std::string& database = "postgres") const;
  const std::string& folder() const { return folder_; }
  // Runs `sql` through psql as the superuser (for set-up that the layer does not do).
  void psql(const std::string& sql, const std::string& database = "postgres") const;
  // The server ends at once, as by a crash (its sessions are cut off).
  void crash();
  void restart();

 private:
  LocalPostgres() = default;
  int run(const std::string& program, const std::string& arguments) const;
  std::string bin_;     // the folder of initdb, pg_ctl, psql
  std::string folder_;  // the temporary folder: data/, the socket, the log
  bool root_ = false;
};

// True when unixODBC knows a driver of that name (odbcinst.ini).
bool driverInstalled(const std::string& name);

// A fresh temporary folder of the test (mkdtemp), removed by the caller.
std::string temporaryFolder(const std::string& stem);

}  // namespace tsql::odbc::testing
