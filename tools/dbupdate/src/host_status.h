#pragma once
// The host's UpdateStatus: everything a module reports goes to the display, and log entries to
// the update log as well. The end of a build is its "Datenbankupdate" log entry; the time since
// the previous one (or since the run began) is the time the build took, and goes with the entry.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "display.h"
#include "update_log.h"
#include "updatehost/updatestatus.h"

namespace dbupdate {

struct BuildReport {
  std::string text;  // "Datenbankupdate '21.02.1' abgeschlossen - 8 Aufgaben"
  double seconds = 0;
};

class HostStatus final : public updatehost::UpdateStatus {
 public:
  // `log` may be null (a dry run without --log).
  HostStatus(Display& display, UpdateLog* log);

  void gSetStatusbar(int32_t eEvent, const com::Variant& vParam) override;

  // Starts the clock of the first build (the run's builds begin now).
  void startBuilds() { mark_ = std::chrono::steady_clock::now(); }
  // Called at the end of every build, before its entry is logged or shown: a build is reported
  // done only once it is kept (build_transaction.h). An error it raises fails the build. When it
  // returns false the build is not kept yet: its entry waits for releaseHeldEntry(), and goes
  // when the run fails before that.
  void onBuildEnd(std::function<bool()> handler) { buildEnd_ = std::move(handler); }
  // Logs and shows the entry of the build that was kept since it ended.
  void releaseHeldEntry();
  // Seconds since the last build ended (or since startBuilds): the time of a build still running.
  double secondsSinceLastBuild() const;

  const std::vector<BuildReport>& builds() const { return builds_; }
  // The information line last shown ("Aktualisierung auf Build '21.02.3'").
  const std::string& lastInformation() const { return information_; }
  int32_t warnings() const { return static_cast<int32_t>(warnings_.size()); }
  // The texts of the warnings logged, in order.
  const std::vector<std::string>& warningTexts() const { return warnings_; }

 private:
  Display& display_;
  UpdateLog* log_;
  std::chrono::steady_clock::time_point mark_;
  std::vector<BuildReport> builds_;
  std::string information_;
  std::vector<std::string> warnings_;
  std::function<bool()> buildEnd_;
  struct HeldEntry {
    std::string source, text, marker;
    std::optional<double> seconds;
  };
  std::optional<HeldEntry> held_;
};

}  // namespace dbupdate
