#include "recording_host.h"

#include "com/registry.h"

namespace dbpatch::testing {

RecordingHost::RecordingHost() {
  auto& registry = com::Registry::instance();
  registry.registerClass(
      com::ClassInfo{updatehost::kUpdatePublicsProgId,
                     "",
                     [this]() -> com::ObjectPtr {
                       auto p = std::make_shared<RecordingPublics>(
                           "UpdatePublics#" + std::to_string(publics_.size() + 1), log);
                       if (preparePublics) preparePublics(*p);
                       publics_.push_back(p);
                       return p;
                     },
                     {}});
  registry.registerClass(com::ClassInfo{basicsvc::kGlobalProgId,
                                        "",
                                        [this]() -> com::ObjectPtr {
                                          return std::make_shared<RecordingGlobal>(
                                              log, installationType, commandContext);
                                        },
                                        {}});
  registry.registerClass(com::ClassInfo{
      propbag::kPropertyColProgId,
      "",
      [this]() -> com::ObjectPtr { return std::make_shared<RecordingPropertyBag>(log); },
      {}});
}

RecordingHost::~RecordingHost() {
  auto& registry = com::Registry::instance();
  registry.unregisterClass(updatehost::kUpdatePublicsProgId);
  registry.unregisterClass(basicsvc::kGlobalProgId);
  registry.unregisterClass(propbag::kPropertyColProgId);
}

std::vector<std::shared_ptr<RecordingPublics>> RecordingHost::livePublics() const {
  std::vector<std::shared_ptr<RecordingPublics>> out;
  for (const auto& w : publics_)
    if (auto p = w.lock()) out.push_back(p);
  return out;
}

std::vector<std::string> RecordingHost::statusLines() const {
  std::vector<std::string> out;
  for (const Call& c : log->of("UpdateStatus"))
    if (c.member == "gSetStatusbar") out.push_back(describe(c.args[0]) + " " + describe(c.args[1]));
  return out;
}

}  // namespace dbpatch::testing
