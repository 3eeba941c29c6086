// USE and ALTER DATABASE … SET: the layer holds one database, so USE names it or raises 911, and
// of the database options only those that describe what the embedded file does are accepted.
// Every other option is refused with SQL Server's 5058 rather than taken silently, so that a
// script that relies on it learns that it did not happen.
#include <string>

#include "run/interpreter.h"
#include "schema/catalog.h"
#include "support/ascii_case.h"
#include "support/errors.h"

namespace tsql::detail {

namespace {

bool namesThisDatabase(const std::string& name) {
  return iequals(name, kDatabaseName) || iequals(name, "CURRENT");
}

// Whether `option` set to `value` describes the database as it is; false when it is refused.
bool accepted(const std::string& option, const std::string& value) {
  // Readers see the last committed state and never wait for a writer (the write-ahead log).
  if (option == "READ_COMMITTED_SNAPSHOT" || option == "ALLOW_SNAPSHOT_ISOLATION")
    return value == "ON";
  // No log is kept for backups: the write-ahead log goes into the file at each checkpoint.
  if (option == "RECOVERY") return value == "SIMPLE";
  // Several programs share the file, which stays writable and open.
  if (option == "MULTI_USER" || option == "READ_WRITE" || option == "ONLINE") return value.empty();
  // Defaults of sessions that do not set them; the layer's sessions are ODBC ones, which set them
  // ON at login, as SQL Server's ODBC driver does, so the database's value changes nothing.
  if (option == "ANSI_NULLS" || option == "ANSI_WARNINGS" || option == "ANSI_PADDING" ||
      option == "ANSI_NULL_DEFAULT" || option == "QUOTED_IDENTIFIER" ||
      option == "CONCAT_NULL_YIELDS_NULL" || option == "ARITHABORT")
    return value == "ON" || value == "OFF";
  return false;
}

}  // namespace

void Interpreter::runUse(const Statement& s) {
  if (!iequals(s.option, kDatabaseName))
    throwSql(911, "Database '" + s.option +
                      "' does not exist. Make sure that the name is entered correctly.");
  db_.rowCount = 0;
}

void Interpreter::runAlterDatabase(const Statement& s) {
  if (!namesThisDatabase(s.name2))
    throwSql(5011, "User does not have permission to alter database '" + s.name2 +
                       "', the database does not exist, or the database is not in a state that "
                       "allows access checks.");
  for (const auto& [option, value] : s.databaseOptions) {
    if (option == "COMPATIBILITY_LEVEL") {
      // the layer follows the level 130; SQL Server 2016 knows the levels 100 to 130
      if (value == "130") continue;
      if (value != "100" && value != "110" && value != "120")
        throwSql(15048,
                 "Valid values of the database compatibility level are 100, 110, 120, or 130.");
    } else if (accepted(option, value)) {
      continue;
    }
    throwSql(5058, "Option '" + option + "' cannot be set in database '" +
                       std::string(kDatabaseName) + "'.");
  }
  db_.rowCount = 0;
}

}  // namespace tsql::detail
