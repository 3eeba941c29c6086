#include "options.h"

#include <CLI/CLI.hpp>

namespace oi {

ParsedOptions parseOptions(int argc, const char* const* argv) {
  ParsedOptions out;
  Options& o = out.options;
  CLI::App app{
      "oi, the component shell: creates objects by program id or class identifier, sets and reads "
      "their properties and calls their members, from SCRIPT, from standard input, or at a "
      "prompt.",
      "oi"};
  // The texts are those of the manual (oi.1), where each option is told more fully.
  auto* database =
      app.add_option("--database", o.database,
                     "Database file; a file that does not exist is created with the suite schema "
                     "(and the demo data). Default: $TALVEX_DATABASE, else the demo database.")
          ->option_text("FILE");
  bool noDemoData = false;
  app.add_flag("--no-demo-data", noDemoData, "Create the --database file without the demo data")
      ->needs(database);
  app.add_option("--sql-log", o.statementLog,
                 "Append every statement that reaches the database to this file")
      ->option_text("FILE");
  app.add_option("--timeout", o.timeout,
                 "Stop a batch (Execute) that runs longer than SECONDS with error -2147217871, "
                 "query timeout expired; its open transaction is rolled back")
      ->option_text("SECONDS")
      ->check(CLI::PositiveNumber);
  app.add_option(
         "SCRIPT", o.script,
         "Script to run; without it oi reads standard input, at a prompt when that is a terminal")
      ->type_name("");
  app.add_flag("--version", o.version,
               "Show the release, the builds of the update modules found and the versions of the "
               "T-SQL layer and SQLite");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int status = app.exit(e);
    out.exitNow = status == 0 ? exit_status::Ok : exit_status::NotRun;
  }
  o.demoData = !noDemoData;
  return out;
}

}  // namespace oi
