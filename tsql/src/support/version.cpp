// The versions of the layer and of the SQLite library it runs on.
#include "tsql/version.h"

#include <sqlite3.h>

namespace tsql {

std::string layerVersion() { return TSQL_LAYER_VERSION; }

std::string sqliteVersion() { return sqlite3_libversion(); }

}  // namespace tsql
