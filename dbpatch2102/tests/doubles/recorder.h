#pragma once
// What every recording double shares: it writes each call into the host's log, runs the actions
// a test attached to a call (to raise an event from inside it, say), and raises the error a test
// asked for.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "call_log.h"

namespace dbpatch::testing {

class Recorder {
 public:
  Recorder(std::string name, std::shared_ptr<CallLog> log)
      : name_(std::move(name)), log_(std::move(log)) {}

  const std::string& name() const { return name_; }

  // The next calls of `member` whose text arguments contain `argContains` (any call when empty)
  // raise com::Error(number, <double's name>, description); `times` calls, or all when -1.
  void failOn(std::string member, int32_t number, std::string description = {},
              std::string argContains = {}, int times = -1);
  // Runs `action` at each such call, after recording it and before answering.
  void onCall(std::string member, std::function<void()> action, std::string argContains = {});

 protected:
  // Records the call, runs its actions, raises its failure.
  void record(std::string member, std::vector<com::Variant> args);
  void recordEvent(std::string member, std::vector<com::Variant> args);

 private:
  struct Rule {
    std::string member;
    std::string argContains;
    int32_t number = 0;
    std::string description;
    int times = -1;
    std::function<void()> action;
  };
  static bool matches(const Rule& rule, const std::string& member,
                      const std::vector<com::Variant>& args);

  std::string name_;
  std::shared_ptr<CallLog> log_;
  std::vector<Rule> failures_;
  std::vector<Rule> actions_;
};

}  // namespace dbpatch::testing
