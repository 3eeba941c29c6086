#pragma once
// The command line of dbupdate.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dbupdate {

struct Options {
  std::string database;                     // empty: the demo database
  bool databaseNamed = false;               // --database given (an empty name is refused)
  std::optional<int32_t> target;            // version to record up to; empty: the last build found
  std::string modulesDir;                   // empty: the folder the component servers are in
  std::string logFile;                      // empty: beside the database
  std::optional<int32_t> installationType;  // empty: the platform's setting (environment, else 0)
  bool noBackup = false;
  bool dryRun = false;
  bool status = false;   // "dbupdate status": report only
  bool version = false;  // "--version": the versions only
  bool json = false;     // status --json: one JSON object for monitoring
  bool history = false;  // "dbupdate history": the recorded builds
  bool create = false;   // "dbupdate create": a new database at 21.01
  bool noDemoData = false;
  bool restore = false;  // "dbupdate restore --from BACKUP"
  std::string from;      // the backup to restore
};

struct ParseResult {
  Options options;
  std::optional<int> exitCode;  // set when the program ends right away (help, bad usage)
  std::string output;           // what to print then (help text or the error)
};

// Reads the arguments (without the program name). Options may stand before or after "status".
ParseResult parseOptions(const std::vector<std::string>& args);

// "210222" or "21.02.22" -> 210222; nullopt when the text is neither.
std::optional<int32_t> parseVersion(const std::string& text);

}  // namespace dbupdate
