#pragma once
// The commands around an update: "dbupdate create" makes a database at 21.01 on purpose,
// "dbupdate restore" puts a backup back in the database's place under the host lock, and
// "dbupdate history" lists the builds recorded in the database.
#include <cstdio>

#include "host_setup.h"
#include "options.h"

namespace dbupdate {

// A new database file at 21.01, with the demo data unless --no-demo-data; the file must not
// exist and its folder must.
int createCommand(const Options& options, const HostPaths& paths, std::FILE* out);

// The backup must be an intact suite database; the database's lock must be free (exit status
// 3 otherwise). The backup's pages go into the database in one transaction.
int restoreCommand(const Options& options, const HostPaths& paths, std::FILE* out);

// The recorded builds with their tags and dates, oldest first. Only reads.
int historyCommand(const HostPaths& paths, std::FILE* out);

}  // namespace dbupdate
