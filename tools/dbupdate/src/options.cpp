#include "options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <sstream>

#include "exit_codes.h"

namespace dbupdate {

namespace {

std::optional<int32_t> parseNumber(const std::string& text) {
  int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 0) return std::nullopt;
  return v;
}

}  // namespace

std::optional<int32_t> parseVersion(const std::string& text) {
  if (text.find('.') == std::string::npos) return parseNumber(text);
  // major.minor.build, each a plain number: 21.02.22 -> 210222
  std::vector<int32_t> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, '.');) {
    auto n = parseNumber(part);
    if (!n) return std::nullopt;
    parts.push_back(*n);
  }
  if (parts.size() != 3 || parts[1] > 99 || parts[2] > 99 || parts[0] > 21474) return std::nullopt;
  return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  CLI::App app{"Brings a suite database up to date with the update modules found.", "dbupdate"};
  app.fallthrough();  // options of the main command may follow "status"
  std::string target;
  // The texts are those of the manual (dbupdate.1), where each option is told more fully.
  auto* database = app.add_option("--database", o.database,
                                  "Database file, which must exist (default: $TALVEX_DATABASE, "
                                  "else the demo database, created when missing)")
                       ->option_text("FILE");
  app.add_option("--target", target,
                 "Version to record up to, 210222 or 21.02.22 (default: the last build)")
      ->option_text("VERSION");
  app.add_option(
         "--modules", o.modulesDir,
         "Folder of the update modules (default: the folders component servers are found in)")
      ->option_text("DIR");
  app.add_option("--log", o.logFile, "Update log file (default: beside the database)")
      ->option_text("FILE");
  app.add_option(
         "--installation-type", o.installationType,
         "Installation type of this installation (default: $TALVEX_INSTALLATION_TYPE, else 0)")
      ->option_text("N");
  app.add_flag("--no-backup", o.noBackup, "Do not copy the database before updating it");
  app.add_flag("--dry-run", o.dryRun,
               "Run the update on a temporary copy; the database stays as it is");
  app.add_flag("--version", o.version,
               "Show the release, the builds of the update modules found and the versions of the "
               "T-SQL layer and SQLite");
  auto* status = app.add_subcommand(
      "status", "Show the database's version and the builds each module would run");
  status->add_flag("--json", o.json, "One JSON object, for monitoring");
  auto* history =
      app.add_subcommand("history", "List the builds recorded in the database, with their dates");
  auto* create =
      app.add_subcommand("create", "Create a database at 21.01 (the release before 21.2)");
  create->add_flag("--no-demo-data", o.noDemoData, "Without the demo data");
  auto* restore =
      app.add_subcommand("restore", "Put a backup back in the database's place (under the lock)");
  restore->add_option("--from", o.from, "The backup")->required();
  app.require_subcommand(0, 1);

  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
  try {
    app.parse(reversed);
    if (!target.empty()) {
      o.target = parseVersion(target);
      if (!o.target) throw CLI::ValidationError("--target", "not a version: " + target);
    }
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    int code = app.exit(e, out, err);
    result.output = out.str() + err.str();
    result.exitCode = code == 0 ? exitcode::Ok : exitcode::Usage;
    return result;
  }
  o.status = status->parsed();  // it changes nothing, so --dry-run and --no-backup do not matter
  o.history = history->parsed();
  o.create = create->parsed();
  o.restore = restore->parsed();
  o.databaseNamed = database->count() > 0;
  return result;
}

}  // namespace dbupdate
