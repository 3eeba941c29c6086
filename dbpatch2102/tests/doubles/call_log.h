#pragma once
// The shared record of a recording host: every call on a double and every event a double raises,
// in the order they happened, across all doubles of one host.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "com/variant.h"

namespace dbpatch::testing {

struct Call {
  std::string object;  // the double's name ("DBUDatabase", "UpdateStatus", "UpdatePublics#2")
  std::string member;  // the operation or event name
  std::vector<com::Variant> args;  // an object argument as the text of its type name
  bool event = false;              // raised by the double rather than called on it
};

// A call as readable text: UpdateStatus.gSetStatusbar(3, "x"); arrays as {a, b}; Empty as Empty.
std::string describe(const Call& call);
std::string describe(const com::Variant& value);

class CallLog {
 public:
  void add(Call call) { calls_.push_back(std::move(call)); }
  const std::vector<Call>& calls() const { return calls_; }
  // The calls on or events of one double, or of every double whose name begins with `object`.
  std::vector<Call> of(std::string_view object) const;
  // The calls and events of that name.
  std::vector<Call> named(std::string_view member) const;
  // Every call as text, one per entry, in order.
  std::vector<std::string> lines() const;
  void clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
};

}  // namespace dbpatch::testing
