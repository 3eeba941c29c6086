// Which backend a database's name chooses: "odbc:" and a connection string is a server reached
// over ODBC; anything else is a file of the embedded engine.
#include "odbc/connection_name.h"
#include "odbc/odbc_database.h"
#include "odbc/server_database.h"

namespace tsql::detail {

bool isServerName(std::string_view name) { return name.rfind(odbc::kServerPrefix, 0) == 0; }

std::unique_ptr<ServerDatabase> openServerDatabase(const std::string& name) {
  return std::make_unique<odbc::OdbcDatabase>(odbc::readConnectionName(name));
}

}  // namespace tsql::detail
