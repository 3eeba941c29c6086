// Starting and stopping a test's own PostgreSQL server in a temporary folder.
#include "local_postgres.h"

#include <grp.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace tsql::odbc::testing {

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

std::string newestServerBin() {
  std::string best;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const fs::path bin = e.path() / "bin";
    if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && bin.string() > best)
      best = bin.string();
  }
  return best;
}

}  // namespace

std::string temporaryFolder(const std::string& stem) {
  std::string pattern = "/tmp/" + stem + ".XXXXXX";  // short: a socket path has 107 bytes
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

bool driverInstalled(const std::string& name) {
  SQLHENV env = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return false;
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  bool found = false;
  SQLCHAR driver[256], attributes[1024];
  SQLSMALLINT driverLength = 0, attributesLength = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  while (SQL_SUCCEEDED(SQLDriversA(env, direction, driver, sizeof driver, &driverLength, attributes,
                                   sizeof attributes, &attributesLength))) {
    direction = SQL_FETCH_NEXT;
    if (name == reinterpret_cast<const char*>(driver)) found = true;
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return found;
}

int LocalPostgres::run(const std::string& program, const std::string& arguments) const {
  const std::string command =
      bin_ + "/" + program + " " + arguments + " >>" + folder_ + "/commands.log 2>&1";
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (root_) {
      // the server refuses to run as root: the programs run as nobody
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0)
        ::_exit(126);
    }
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::unique_ptr<LocalPostgres> LocalPostgres::start(std::string& whyNot) {
  std::unique_ptr<LocalPostgres> pg(new LocalPostgres());
  pg->bin_ = newestServerBin();
  if (pg->bin_.empty()) {
    whyNot =
        "no PostgreSQL server programs (initdb, pg_ctl) under /usr/lib/postgresql; install "
        "the Debian package postgresql";
    return nullptr;
  }
  if (!driverInstalled("PostgreSQL Unicode")) {
    whyNot =
        "the ODBC driver \"PostgreSQL Unicode\" is not installed (Debian package "
        "odbc-postgresql)";
    return nullptr;
  }
  pg->root_ = ::geteuid() == 0;
  pg->folder_ = temporaryFolder("talvex-pg");
  if (pg->root_ && ::chown(pg->folder_.c_str(), kNobody, kNoGroup) != 0) {
    whyNot = "the temporary folder cannot be given to the user nobody";
    return nullptr;
  }
  {
    const std::string pwfile = pg->folder_ + "/pw";
    std::ofstream(pwfile) << kPassword << "\n";
    ::chmod(pwfile.c_str(), 0600);
    if (pg->root_ && ::chown(pwfile.c_str(), kNobody, kNoGroup) != 0) return nullptr;
  }
  if (pg->run("initdb", "-D " + pg->folder_ +
                            "/data -U talvex -E UTF8 --no-locale "
                            "--auth-local=scram-sha-256 --auth-host=reject --pwfile=" +
                            pg->folder_ + "/pw") != 0) {
    whyNot = "initdb failed (see " + pg->folder_ + "/commands.log)";
    return nullptr;
  }
  fs::remove(pg->folder_ + "/pw");
  pg->restart();
  return pg;
}

void LocalPostgres::restart() {
  if (run("pg_ctl", "-D " + folder_ + "/data -l " + folder_ +
                        "/server.log -w -o \"-c "
                        "listen_addresses='' -c unix_socket_directories='" +
                        folder_ +
                        "' -p 5432\" "
                        "start") != 0)
    throw std::runtime_error("pg_ctl start failed (see " + folder_ + "/commands.log)");
}

void LocalPostgres::crash() { run("pg_ctl", "-D " + folder_ + "/data -m immediate -w stop"); }

LocalPostgres::~LocalPostgres() {
  run("pg_ctl", "-D " + folder_ + "/data -m fast -w stop");
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

std::string LocalPostgres::connectionName(const std::string& database) const {
  ::setenv("TALVEX_TEST_PG_PASSWORD", kPassword, 1);
  return "odbc:DRIVER={PostgreSQL Unicode};Servername=" + folder_ +
         ";Port=5432;Database=" + database + ";Username=talvex;PWDENV=TALVEX_TEST_PG_PASSWORD";
}

void LocalPostgres::psql(const std::string& sql, const std::string& database) const {
  const std::string script = folder_ + "/script.sql";
  std::ofstream(script) << sql << "\n";
  if (root_ && ::chown(script.c_str(), kNobody, kNoGroup) != 0)
    throw std::runtime_error("cannot hand the script to nobody");
  const std::string pass = folder_ + "/pgpass";
  std::ofstream(pass) << "*:*:*:talvex:" << kPassword << "\n";
  ::chmod(pass.c_str(), 0600);
  if (root_ && ::chown(pass.c_str(), kNobody, kNoGroup) != 0)
    throw std::runtime_error("cannot hand the password file to nobody");
  ::setenv("PGPASSFILE", pass.c_str(), 1);
  if (run("psql", "-X -q -v ON_ERROR_STOP=1 -h " + folder_ + " -p 5432 -U talvex -d " + database +
                      " -f " + script) != 0)
    throw std::runtime_error("psql failed (see " + folder_ + "/commands.log)");
}

}  // namespace tsql::odbc::testing
