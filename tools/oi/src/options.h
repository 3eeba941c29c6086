#pragma once
// The command line of oi.
#include <optional>
#include <string>

namespace oi {

struct Options {
  std::string database;      // empty: the demo database
  bool demoData = true;      // for a database file that oi creates
  std::string statementLog;  // empty: no log
  std::string script;        // empty: standard input
  bool version = false;      // --version: print the versions and end
  double timeout = 0;        // seconds an Execute batch may run; 0: no limit
};

// Exit statuses of oi.
namespace exit_status {
inline constexpr int Ok = 0;
inline constexpr int StatementFailed = 1;  // a statement raised an error; the others still ran
inline constexpr int NotRun = 2;           // syntax errors, an unreadable script, no database
}  // namespace exit_status

// Parses the command line. On --help or a usage error it prints what CLI11 prints and gives the
// exit status to end with.
struct ParsedOptions {
  Options options;
  std::optional<int> exitNow;
};
ParsedOptions parseOptions(int argc, const char* const* argv);

}  // namespace oi
