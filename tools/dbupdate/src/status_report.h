#pragma once
// "dbupdate status": the database's version and recorded builds, whether an update is running,
// and the builds each update module would run. It changes nothing: the database is read through
// a read-only connection, a missing one is not created, and no lock is taken.
#include <cstdio>

#include "host_setup.h"

namespace dbupdate {

int reportStatus(const HostPaths& paths, std::FILE* out);

}  // namespace dbupdate
