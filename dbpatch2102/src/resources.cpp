#include "resources.h"

#include <string>

#include "com/convert.h"
#include "com/error.h"

namespace dbpatch {

std::string_view loadResData(std::string_view name, std::string_view type) {
  for (const EmbeddedResource& r : embeddedResources())
    if (com::equalsNoCase(r.name, name) && com::equalsNoCase(r.type, type))
      return {reinterpret_cast<const char*>(r.data), r.size};
  com::raise(com::err::ResourceNotFound, {},
             "Resource with identifier '" + std::string(name) + "' not found");
}

}  // namespace dbpatch
