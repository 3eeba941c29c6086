// Whole-database copies between a connection and a file: an in-memory database loaded from a
// prepared file, and a database saved to a file, both through SQLite's online backup.
#include <sqlite3.h>

#include <cstdio>
#include <memory>

#include "com/error.h"
#include "run/session.h"
#include "schema/schema_cache.h"
#include "tsql/database.h"

namespace tsql {

namespace {

using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

Connection openFile(const std::string& file, int flags) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  Connection db(raw, sqlite3_close_v2);
  if (rc != SQLITE_OK)
    throw com::Error(4060, std::string(kErrorSource),
                     "Cannot open database \"" + file +
                         "\": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
  return db;
}

// Copies every page of `from` into `to`; returns SQLite's error text, empty when it worked.
std::string copyPages(sqlite3* to, sqlite3* from) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  const int stepped = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
  if (backup) sqlite3_backup_finish(backup);
  return stepped == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(to));
}

}  // namespace

std::shared_ptr<Database> Database::openInMemoryCopy(const std::string& file) {
  auto copy = open(":memory:");
  const Connection source = openFile(file, SQLITE_OPEN_READONLY);
  Impl& impl = *copy->impl_;
  // Statements prepared while the empty database was made name its old schema.
  impl.statementPool.clear();
  impl.cursorPlans.clear();
  if (const std::string why = copyPages(impl.db, source.get()); !why.empty())
    throw com::Error(4060, std::string(kErrorSource),
                     "Cannot copy database \"" + file + "\": " + why);
  impl.schema->invalidate();
  return copy;
}

void Database::copyTo(const std::string& file) {
  if (server_)
    throw com::Error(5, std::string(kErrorSource),
                     "A database on a server is not copied to a file here: the server backs it "
                     "up itself (BACKUP DATABASE).");
  if (server_)
    throw com::Error(com::err::InvalidCall, std::string(kErrorSource),
                     "A database on a server is copied by the server's own backup (BACKUP "
                     "DATABASE), not by the layer.");
  Connection target = openFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (const std::string why = copyPages(target.get(), impl_->db); !why.empty()) {
    target.reset();
    std::remove(file.c_str());
    throw com::Error(-2147467259, std::string(kErrorSource), why);
  }
}

}  // namespace tsql
