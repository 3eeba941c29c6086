#pragma once
// The process's settings of the platform: which database the services work on, the statement
// log, the trace switch and target, the record-set block size and the installation type.
//
// Hosts set them (from their command line); when a host does not, the platform reads the
// environment once, on first use: TALVEX_DATABASE, TALVEX_SQL_LOG, TALVEX_TRACE_FLAGS,
// TALVEX_TRACE_FILE, TALVEX_BLOCK_SIZE, TALVEX_INSTALLATION_TYPE. Servers never read any of them
// themselves; they reach the database only through the platform services.
#include <cstdint>
#include <memory>
#include <string>

#include "tsql/database.h"

namespace session {

// How far a database that the platform creates is brought.
enum class Creation {
  // As an installation of release 21.2 makes it: the 21.01 schema (and demo data), then the
  // update of release 21.2 run through the update host's services (the component servers
  // updatehost and dbpatch2102), then the demo rows that need the tables of 21.2.
  Installed,
  // The 21.01 schema (and demo data) only: a database for an update host to update.
  BeforeUpdate,
};

// The database of the process, opened on first use: the one a host named (openDatabase or
// useDatabase), else the file named by TALVEX_DATABASE, else the demo database at
// <folder of the running program>/../demo/demo.sqlite. A file that does not exist yet is
// created as installed: the demo database with demo data, any other without.
std::shared_ptr<tsql::Database> database();

// Names the database of the process (a missing file is created as installed, without demo
// data). Replaces a database opened before.
void openDatabase(const std::string& path);
// Hands the process a database opened by the caller (a test's in-memory database).
void useDatabase(std::shared_ptr<tsql::Database> db);
// Forgets the database; the next database() opens it again as described above.
void closeDatabase();

// Creates a database file (with or without demo data) and returns it opened; error when the
// file exists already, so that nothing is overwritten. A failure leaves no file behind.
std::shared_ptr<tsql::Database> createDatabase(const std::string& path, bool withDemoData,
                                               Creation how = Creation::Installed);
// Opens the file, creating it when it is missing. A file that is no database of the suite (empty,
// no SQLite database, another program's database without the layer's catalogue) is refused with
// error 4060 and left as it was.
std::shared_ptr<tsql::Database> openOrCreate(const std::string& path, bool withDemoData,
                                             Creation how = Creation::Installed);

// Where the demo database is looked for.
std::string demoDatabasePath();

// Every statement that reaches the database is appended to this file, one per line, as it was
// composed (before translation). Empty switches it off. Applies to the open database and to
// every one opened later.
void setStatementLog(const std::string& path);
std::string statementLog();

// The trace flag word that trace objects hand out, and the file trace lines go to (empty:
// standard error).
void setTraceFlags(int32_t flags);
int32_t traceFlags();
void setTraceFile(const std::string& path);
std::string traceFile();

// Rows per block that a record set delivers (at least 1).
inline constexpr int32_t kDefaultBlockSize = 64;
void setBlockSize(int32_t rows);
int32_t blockSize();

// The installation type that the global service object reports.
void setInstallationType(int32_t type);
int32_t installationType();

// Back to the state before any setting (for tests): no database, settings from the environment.
void reset();

}  // namespace session
