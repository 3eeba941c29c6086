#pragma once
// Which layer and which SQLite a program runs on, for its --version.
#include <string>

namespace tsql {

// The release this layer was built for ("21.2.0").
std::string layerVersion();

// The version of the SQLite library loaded at run time ("3.40.1"), which may be newer than the
// one the layer was built against.
std::string sqliteVersion();

}  // namespace tsql
