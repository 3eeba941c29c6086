#include "host_status.h"

#include "com/convert.h"
#include "com/error.h"
#include "updatehost/statusbar.h"

namespace dbupdate {

namespace {

// The source of the entry that ends a build, and the marker of a warning.
constexpr const char* kBuildSource = "Datenbankupdate";
constexpr const char* kWarningMarker = "--> WARNUNG";

std::string textOf(const com::Variant& v) {
  return v.isEmpty() || v.isNull() ? std::string() : com::toString(v);
}

}  // namespace

HostStatus::HostStatus(Display& display, UpdateLog* log)
    : display_(display), log_(log), mark_(std::chrono::steady_clock::now()) {}

double HostStatus::secondsSinceLastBuild() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - mark_).count();
}

void HostStatus::gSetStatusbar(int32_t eEvent, const com::Variant& vParam) {
  using namespace updatehost;
  switch (eEvent) {
    case kStatusRange:
      display_.startRange(com::toLong(vParam));
      break;
    case kStatusStep:
      display_.step();
      break;
    case kStatusInformation:
      information_ = textOf(vParam);
      display_.information(information_);
      break;
    case kStatusDetail:
      display_.detail(textOf(vParam));
      break;
    case kStatusLogEntry: {
      if (!vParam.isArray() || vParam.array().rank() != 1 || vParam.array().size() != 3)
        com::raise(com::err::TypeMismatch, "dbupdate.UpdateStatus.gSetStatusbar",
                   "A log entry is an array of source, text and result marker");
      const auto& e = vParam.array().elements();
      const std::string source = textOf(e[0]), text = textOf(e[1]), marker = textOf(e[2]);
      std::optional<double> seconds;
      const bool kept = source != kBuildSource || !buildEnd_ || buildEnd_();
      if (source == kBuildSource) {
        const auto now = std::chrono::steady_clock::now();
        seconds = std::chrono::duration<double>(now - mark_).count();
        mark_ = now;
      }
      if (marker == kWarningMarker) warnings_.push_back(text);
      held_ = HeldEntry{source, text, marker, seconds};
      if (kept) releaseHeldEntry();
      break;
    }
    default:
      com::raise(com::err::InvalidCall, "dbupdate.UpdateStatus.gSetStatusbar",
                 "Unknown status code " + std::to_string(eEvent));
  }
}

void HostStatus::releaseHeldEntry() {
  if (!held_) return;
  const HeldEntry e = std::move(*held_);
  held_.reset();
  if (e.source == kBuildSource) builds_.push_back(BuildReport{e.text, e.seconds.value_or(0)});
  if (log_) log_->entry(e.source, e.text, e.marker, e.seconds);
  display_.logEntry(e.source, e.text, e.marker, e.seconds);
}

}  // namespace dbupdate
