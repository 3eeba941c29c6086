#pragma once
// "dbupdate status": the database's version and recorded builds, whether an update is running,
// and the builds each update module would run. It changes nothing: the database is only read
// (database_reader.h: no file is left behind, also for a user who may only read), a missing one
// is not created, and no lock is taken; the lock's holder is asked of the kernel. The modules are
// only asked for their build counts, which needs no database, so they are not constructed.
#include <cstdio>

#include "host_setup.h"
#include "options.h"

namespace dbupdate {

// With --target: what a run to that target would do. With --json: one JSON object.
int reportStatus(const Options& options, const HostPaths& paths, std::FILE* out);

}  // namespace dbupdate
