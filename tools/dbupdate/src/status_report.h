#pragma once
// "dbupdate status": the database's version and recorded builds, whether an update is running,
// and the builds each update module would run. It changes nothing: the database is only read
// (database_state.h), a missing one is not created, and no lock is taken. The modules are only
// asked for their build counts, which needs no database, so they are not constructed.
#include <cstdio>

#include "host_setup.h"

namespace dbupdate {

int reportStatus(const HostPaths& paths, std::FILE* out);

}  // namespace dbupdate
