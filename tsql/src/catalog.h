#pragma once
// SQL Server's catalogue on SQLite: the layer's object table (tsql_objects), the views
// sys.tables, sys.objects, sysobjects, syscolumns, ... as temporary views of each connection,
// and OBJECT_ID, COL_LENGTH and friends.
#include <string>

#include "session.h"

namespace tsql::detail {

// Creates the object table when missing, brings it in line with the tables of the database
// and creates the temporary catalogue views of this connection.
void installCatalog(Database::Impl& db);

}  // namespace tsql::detail
