// Builds the demo database file named on the command line as an installation makes it: the
// embedded 21.01 schema and demo data, the update of release 21.2 (the update module and the
// update host's services, loaded as component servers), the demo rows of 21.2's tables.
#include <cstdio>

#include "com/error.h"
#include "session/session.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_database <file>\n");
    return 2;
  }
  try {
    session::createDatabase(argv[1], true);
  } catch (const com::Error& e) {
    std::fprintf(stderr, "make_demo_database: %s\n", e.what());
    return 1;
  }
  return 0;
}
