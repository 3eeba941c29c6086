// Recognising a database file of the layer without writing to it: its header, and, read-only,
// whether it holds the layer's object table.
#include "tsql/database_file.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <optional>

#include "com/error.h"
#include "odbc/server_database.h"
#include "schema/catalog.h"

namespace tsql {

namespace {

// Whether the schema holds the layer's object table; nothing when it cannot be read.
std::optional<bool> hasObjectTable(const std::string& path) {
  try {
    DatabaseFileReader reader(path);
    return !reader
                .rows(std::string("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = '") +
                      detail::kObjectTable + "'")
                .empty();
  } catch (const com::Error&) {
    return std::nullopt;
  }
}

}  // namespace

DatabaseFileKind inspectDatabaseFile(const std::string& path) {
  if (detail::isServerName(path)) return DatabaseFileKind::OnServer;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return DatabaseFileKind::Missing;
  if (!S_ISREG(st.st_mode)) return DatabaseFileKind::NotADatabase;
  if (st.st_size == 0) return DatabaseFileKind::Empty;
  char header[16] = {};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(header, sizeof header) || std::memcmp(header, "SQLite format 3", sizeof header) != 0)
    return DatabaseFileKind::NotADatabase;
  const auto layers = hasObjectTable(path);
  if (!layers) return DatabaseFileKind::NotADatabase;
  return *layers ? DatabaseFileKind::LayerDatabase : DatabaseFileKind::ForeignDatabase;
}

}  // namespace tsql
