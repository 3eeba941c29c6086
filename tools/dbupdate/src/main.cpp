// dbupdate: brings a suite database up to date with the update modules found.
#include <string>
#include <vector>

#include "update_host.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return dbupdate::runCommand(args, stdout, stderr);
}
