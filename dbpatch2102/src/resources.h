#pragma once
// Named resources embedded in the program file at build time (the update scripts, type "CUSTOM",
// named "DBU" and the version number). Each program file links one generated resource table.
#include <cstddef>
#include <span>
#include <string_view>

namespace dbpatch {

struct EmbeddedResource {
  const char* type;
  const char* name;
  const unsigned char* data;
  size_t size;
};

// The resource table of the program file (generated, see cmake/EmbedResources.cmake).
std::span<const EmbeddedResource> embeddedResources();

// The bytes of the resource `name` of `type` (names and types compare without regard to case);
// error 326 when the program file has no such resource.
std::string_view loadResData(std::string_view name, std::string_view type);

}  // namespace dbpatch
