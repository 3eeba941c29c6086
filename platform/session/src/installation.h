#pragma once
// How the platform makes a database for the data objects: as an installation of release 21.2
// makes it. The 21.01 schema (and its demo data) first, then the update of release 21.2 run
// through the update host's services, as the update host runs it, then the demo rows that need
// the tables of 21.2.
#include <memory>

#include "tsql/database.h"

namespace session {

// The update module that brings a 21.01 database to the release of this installation.
inline constexpr const char* kReleaseUpdateProgId = "dbpatch2102.CDBUpdate";

// Runs the update of release 21.2 on `db`, a database built from the 21.01 schema, and adds the
// demo rows of 21.2's tables when `withDemoData`. While it runs, `db` is the process's database
// (the update host's database object works on that). An error of the update is raised with its
// number, source and description.
void installRelease(const std::shared_ptr<tsql::Database>& db, bool withDemoData);

}  // namespace session
