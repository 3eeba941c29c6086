// dbupdate: brings a suite database up to date with the update modules found.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tsql/kill_points.h"
#include "update_host.h"

int main(int argc, char** argv) {
  // The test hook that kills the run at a chosen statement or file write (tsql/kill_points.h),
  // so that tests can prove every kill point recoverable.
  if (const char* killPoint = std::getenv("TALVEX_TEST_KILL_POINT"); killPoint && *killPoint) {
    if (!tsql::armKillPointFrom(killPoint)) {
      std::fprintf(stderr,
                   "dbupdate: TALVEX_TEST_KILL_POINT is not statement:K, write:K or count\n");
      return 2;
    }
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  return dbupdate::runCommand(args, stdout, stderr);
}
