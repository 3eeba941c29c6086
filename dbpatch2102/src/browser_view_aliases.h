#pragma once
// The aliases and captions of the employee-responsibility fields in a browser view's
// configuration: release 21.2 calls the responsible employee the main responsible one. A field
// is renamed only where the configuration holds both its field name and its old alias (the user
// has not chosen an alias of their own); the field names stay. Tags and texts compare without
// regard to case, German letters included.
#include <optional>
#include <string>
#include <string_view>

namespace dbpatch {

// The configuration with the aliases and captions renamed; nullopt when no field qualifies.
std::optional<std::string> renamedResponsibilityAliases(std::string_view configuration);

}  // namespace dbpatch
