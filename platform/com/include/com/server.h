#pragma once
// What a component server library exports: one entry point that registers its classes.
#include "com/registry.h"

#define TALVEX_SERVER_ENTRY_NAME "talvex_register_server"

// In a server's source: TALVEX_SERVER(registry) { registry.registerClass(...); }
#define TALVEX_SERVER(registryParam)                                             \
  extern "C" __attribute__((visibility("default"))) void talvex_register_server( \
      ::com::Registry& registryParam)
