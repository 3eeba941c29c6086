#pragma once
// The scripts of schema/ as the build embedded them, in the order of their paths.
#include <string_view>
#include <vector>

namespace schema::detail {

struct EmbeddedScript {
  std::string_view path;  // relative to schema/, e.g. "tables/010_Land.sql"
  std::string_view text;
};

const std::vector<EmbeddedScript>& embeddedScripts();

}  // namespace schema::detail
