#pragma once
// "dbupdate": brings the database up to date.
//
// 0. Checks its input before it touches any file (database_checks.h): modules found, the
//    database's folder, an existing database a writable regular file (a dry run only reads it),
//    the log not in the database's place. Any failure: exit status 4, nothing changed.
// 1. Takes the host lock of the database (a second dbupdate fails at once, exit status 3).
// 2. A dry run copies the database into a temporary folder and works on the copy only.
// 3. An existing file that is no suite database is refused before it is opened; a database
//    that does not exist is created from the schema with the demo data (21.01.0).
// 4. Asks every update module, in release order, how many builds are due from the database's
//    version (a module whose builds all lie above the target does not count and does not run);
//    nothing due ends the run (exit status 0).
// 5. Copies the database to a backup beside it (not in a dry run, not with --no-backup).
// 6. Runs each module with builds due (gConstructor, gDBU, gDestructor). The driver records the
//    builds below the target; the host records the target build itself when a module reached it
//    (through UpdatePublics.gSetDBVersion and, unless the installation type is 1,
//    DBUDatabase.gRecordBuild with the tag "2x3"). The target is --target, else the last build
//    of the last module.
// 7. A failing build ends the run (exit status 1): the error goes to the display, to the error
//    stream and to the log; the builds before it stay recorded, so a run after the cause is
//    removed goes on from there.
#include <cstdio>

#include "display.h"
#include "host_setup.h"
#include "options.h"

namespace dbupdate {

int runUpdate(const Options& options, const HostPaths& paths, Display& display, std::FILE* err);

}  // namespace dbupdate
