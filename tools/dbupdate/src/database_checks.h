#pragma once
// What a run checks before it changes anything, so that a mistyped path, a file that is no
// database, a read-only database or a log in the database's place end it with a clear message
// (HostError) and leave every file as it was.
#include <filesystem>

#include "host_setup.h"

namespace dbupdate {

// A named database must stand in a folder that exists: a missing one is taken for a mistyped
// path, not as a place to make. The demo database's folder belongs to the build and may be
// missing; the run makes it.
void requireDatabaseFolder(const HostPaths& paths);

// An existing database must be a regular file; with `forWriting`, one that this process may
// write (a file without any write permission counts as read-only for root too) in a folder it
// may write (the backup, the log and the database's journal go there). A missing file is fine.
void requireDatabaseFile(const std::filesystem::path& database, bool forWriting);

// An existing file must be a suite database (one that holds a version): any other file must not
// reach the T-SQL layer, which gives every SQLite file it opens its catalogue. Only reads it.
// The message names the file as `shownAs` (a dry run checks its copy of the database).
void requireSuiteDatabase(const std::filesystem::path& database,
                          const std::filesystem::path& shownAs);

// A database named (on the command line or by TALVEX_DATABASE) must exist: a mistyped name must
// not create and update another database.
void requireExistingDatabase(const HostPaths& paths);

// The database's pages and indexes must be whole (SQLite's quick check) before anything is
// written; a damaged one is refused with the finding. Only reads it.
void requireIntactDatabase(const std::filesystem::path& database,
                           const std::filesystem::path& shownAs);

// The update log must be a file of its own, never the database or a file kept beside it, in a
// folder that exists.
void requireSeparateLog(const std::filesystem::path& log, const std::filesystem::path& database);

}  // namespace dbupdate
