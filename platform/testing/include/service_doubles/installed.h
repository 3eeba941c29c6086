#pragma once
// Registers a double under a service's program id for the life of a test, and keeps every
// instance it created so that the test can script and inspect them.
//
//   service_doubles::Installed<ScriptedRecordSet> recordSets(rowsetcore::kRecordSetProgId,
//       [](ScriptedRecordSet& rs) { rs.setBlockSize(8); });
//   auto object = ...;                        // creates its record set through the registry
//   ScriptedRecordSet& rs = recordSets.last();
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/registry.h"

namespace service_doubles {

template <class T>
class Installed {
 public:
  explicit Installed(std::string progId, std::function<void(T&)> setup = {})
      : progId_(std::move(progId)), setup_(std::move(setup)) {
    com::Registry::instance().registerClass(
        com::ClassInfo{progId_, T::kClsid, [this] { return make(); }, {}});
  }
  ~Installed() { com::Registry::instance().unregisterClass(progId_); }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

  // The most recently created instance; error 91 when none was created.
  T& last() const {
    if (created_.empty()) com::raise(com::err::ObjectVariableNotSet, "Installed");
    return *created_.back();
  }
  const std::vector<std::shared_ptr<T>>& created() const { return created_; }
  // Runs on every instance created from now on, before the creator sees it.
  void setup(std::function<void(T&)> fn) { setup_ = std::move(fn); }
  // Creation fails with `error` from now on (std::nullopt: it works again).
  void failCreation(std::optional<com::Error> error) { failure_ = std::move(error); }

 private:
  com::ObjectPtr make() {
    if (failure_) throw *failure_;
    auto object = std::make_shared<T>();
    if (setup_) setup_(*object);
    created_.push_back(object);
    return object;
  }
  std::string progId_;
  std::function<void(T&)> setup_;
  std::vector<std::shared_ptr<T>> created_;
  std::optional<com::Error> failure_;
};

}  // namespace service_doubles
