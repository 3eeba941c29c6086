#pragma once
// The "file:" URI of a path, for opening a database file with URI parameters (read-only,
// immutable) whatever characters its name holds.
#include <string>

namespace tsql::detail {

// Every byte but letters, digits and "/._-" is written as %XX, so that no character of the
// name is read as part of the URI.
std::string fileUri(const std::string& path);

}  // namespace tsql::detail
