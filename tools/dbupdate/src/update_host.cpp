#include "update_host.h"

#include <fmt/format.h>

#include <filesystem>

#include "com/error.h"
#include "display.h"
#include "exit_codes.h"
#include "host_lock.h"
#include "host_setup.h"
#include "maintenance_commands.h"
#include "options.h"
#include "status_report.h"
#include "update_log.h"
#include "update_run.h"
#include "version_text.h"

namespace dbupdate {

int runCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  ParseResult parsed = parseOptions(args);
  if (parsed.exitCode) {
    fmt::print(*parsed.exitCode == exitcode::Ok ? out : err, "{}", parsed.output);
    return *parsed.exitCode;
  }
  const Options& options = parsed.options;
  if (options.version) {
    if (!options.modulesDir.empty() && !std::filesystem::is_directory(options.modulesDir)) {
      fmt::print(err, "dbupdate: no such folder of update modules: {}\n", options.modulesDir);
      return exitcode::HostFailure;
    }
    fmt::print(
        out, "{}",
        versionText("dbupdate", options.modulesDir.empty()
                                    ? serverFolders()
                                    : std::vector<std::filesystem::path>{options.modulesDir}));
    return exitcode::Ok;
  }
  auto display = makeDisplay(out);
  try {
    const HostPaths paths = resolvePaths(options);
    if (options.status) return reportStatus(options, paths, out);
    if (options.history) return historyCommand(paths, out);
    if (options.create) return createCommand(options, paths, out);
    if (options.restore) return restoreCommand(options, paths, out);
    return runUpdate(options, paths, *display, err);
  } catch (const UsageError& e) {
    display->finish();
    fmt::print(err, "dbupdate: {}\n", e.what());
    return exitcode::Usage;
  } catch (const DatabaseLocked& e) {
    display->finish();
    fmt::print(err, "dbupdate: {}\n", e.what());
    return exitcode::Locked;
  } catch (const com::Error& e) {
    display->finish();
    fmt::print(err, "dbupdate: error {}\nSource: {}\nDescription: {}\n", e.number(),
               withLineBreaks(e.source(), "        "),
               withLineBreaks(e.description(), "             "));
    return exitcode::HostFailure;
  } catch (const std::exception& e) {
    display->finish();
    fmt::print(err, "dbupdate: {}\n", e.what());
    return exitcode::HostFailure;
  }
}

}  // namespace dbupdate
