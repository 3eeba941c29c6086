// Builds the demo database file named on the command line from the embedded schema and demo data.
#include <cstdio>

#include "com/error.h"
#include "schema/schema.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_database <file>\n");
    return 2;
  }
  try {
    auto db = tsql::Database::open(argv[1]);
    schema::create(*db, true);
  } catch (const com::Error& e) {
    std::fprintf(stderr, "make_demo_database: %s\n", e.what());
    return 1;
  }
  return 0;
}
