#pragma once
// A database file seen from outside the layer's connections: what a file holds, found before the
// layer opens it for writing (a program that works on the suite's database must refuse a file
// that is not one, and leave it as it was), and a reader that looks at a file as another program
// would: for the checks, the backup and the copies a host makes of a database.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tsql/database.h"

namespace tsql {

enum class DatabaseFileKind {
  Missing,          // no file of that name
  Empty,            // a file of no bytes (SQLite would make a database of it)
  NotADatabase,     // no SQLite database (another kind of file), or one whose schema cannot be read
  ForeignDatabase,  // an SQLite database without the layer's catalogue (another program's)
  LayerDatabase,    // a database the layer made: it holds the layer's catalogue
  OnServer,         // no file: a connection string ("odbc:…") of a database on a server
};

// Looks at `path` without writing to it or creating a file beside it: the header first, and only
// for an SQLite database its schema, read through a DatabaseFileReader.
DatabaseFileKind inspectDatabaseFile(const std::string& path);

// A connection to a database file that only reads and leaves no file behind, also for a user who
// may only read the file and its folder. Without a write-ahead log beside the file, the file
// holds every committed row and is read as it stands (no lock, no -shm made); with one, a writer
// may be at work, so the file is read under SQLite's shared locks, and a -shm this reader made is
// taken away again when it may not stay (a reader without write access to the file or its
// folder). A log without its index (its writer is gone) is left alone by a reader that may not
// write the file, which reads the file as it stands. The layer's collation is known to it, so
// that it can read and check the layer's indexes. Failures are com::Error with source
// kErrorSource.
class DatabaseFileReader {
 public:
  // Throws com::Error 4060 when the file cannot be opened; a missing file is not made.
  explicit DatabaseFileReader(const std::string& path);
  ~DatabaseFileReader();
  DatabaseFileReader(const DatabaseFileReader&) = delete;
  DatabaseFileReader& operator=(const DatabaseFileReader&) = delete;

  // The rows of one statement of SQLite's own SQL, run as written (no T-SQL is translated): for
  // reading a file as any other program would. A statement that cannot be prepared or run throws
  // com::Error whose description is the database's message.
  std::vector<std::vector<Value>> rows(std::string_view sqliteSql);

  // SQLite's quick check of the pages and indexes: empty when the database is whole, else the
  // first finding, or why the check could not run.
  std::string damage();

  enum class CopyJournal {
    AsSource,  // the copy keeps the source's journal mode (a copy to work on in its place)
    Own,       // the copy keeps its journal in the file (a file of its own, nothing beside it)
  };
  // Copies every page of this file into `destination` (made when missing) through SQLite's
  // online backup: consistent even while another program writes, and one transaction of the
  // destination, so that a copy that does not finish leaves the destination as it was. Throws
  // com::Error when it fails; its description is the database's message, with " (the disk is
  // full)" when that is why.
  void copyInto(const std::string& destination, CopyJournal journal = CopyJournal::AsSource);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tsql
