#include "recorder.h"

#include "com/error.h"
#include "com/object.h"

namespace dbpatch::testing {

void Recorder::failOn(std::string member, int32_t number, std::string description,
                      std::string argContains, int times) {
  if (description.empty()) description = "Fehler " + std::to_string(number) + " in " + member;
  failures_.push_back(
      Rule{std::move(member), std::move(argContains), number, std::move(description), times, {}});
}

void Recorder::onCall(std::string member, std::function<void()> action, std::string argContains) {
  actions_.push_back(Rule{std::move(member), std::move(argContains), 0, {}, -1, std::move(action)});
}

bool Recorder::matches(const Rule& rule, const std::string& member,
                       const std::vector<com::Variant>& args) {
  if (rule.member != member || rule.times == 0) return false;
  if (rule.argContains.empty()) return true;
  for (const com::Variant& a : args)
    if (a.isString() && a.stringValue().find(rule.argContains) != std::string::npos) return true;
  return false;
}

namespace {
// Objects are recorded by their type name, so that the log keeps no object alive.
std::vector<com::Variant> recordable(std::vector<com::Variant> args) {
  for (com::Variant& a : args)
    if (a.isObject())
      a = com::Variant(a.objectValue() ? a.objectValue()->typeName() : std::string("Nothing"));
  return args;
}
}  // namespace

void Recorder::record(std::string member, std::vector<com::Variant> args) {
  log_->add(Call{name_, member, recordable(args), false});
  for (const Rule& rule : actions_)
    if (matches(rule, member, args)) rule.action();
  for (Rule& rule : failures_) {
    if (!matches(rule, member, args)) continue;
    if (rule.times > 0) --rule.times;
    throw com::Error(rule.number, name_, rule.description);
  }
}

void Recorder::recordEvent(std::string member, std::vector<com::Variant> args) {
  log_->add(Call{name_, std::move(member), recordable(std::move(args)), true});
}

}  // namespace dbpatch::testing
