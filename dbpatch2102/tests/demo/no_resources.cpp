// The tests of the areas on the demo database run no build script: their programs embed no
// resource.
#include "resources.h"

std::span<const dbpatch::EmbeddedResource> dbpatch::embeddedResources() { return {}; }
