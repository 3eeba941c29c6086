#pragma once
// What a database file holds, found before the layer opens it for writing: a program that works
// on the suite's database must refuse a file that is not one, and leave it as it was.
#include <string>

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
// for an SQLite database its schema, read-only (without locking when no write-ahead log is
// there, so that a file the reader may not write is read too).
DatabaseFileKind inspectDatabaseFile(const std::string& path);

}  // namespace tsql
