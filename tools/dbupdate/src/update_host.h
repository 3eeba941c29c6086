#pragma once
// The dbupdate command: reads the options, then reports the database's state ("status") or
// brings the database up to date (see README, "dbupdate").
#include <cstdio>
#include <string>
#include <vector>

namespace dbupdate {

// Runs the command and returns its exit status (exit_codes.h). Progress and results go to
// `out`, errors to `err`.
int runCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace dbupdate
