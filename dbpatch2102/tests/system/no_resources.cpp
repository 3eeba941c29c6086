// The System area's tests run no build script: their program file embeds no resource.
#include "resources.h"

std::span<const dbpatch::EmbeddedResource> dbpatch::embeddedResources() { return {}; }
