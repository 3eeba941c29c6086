#pragma once
// What a scripted double records: every call with its arguments, and errors on demand.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "com/error.h"
#include "com/variant.h"

namespace service_doubles {

struct Call {
  std::string name;
  std::vector<com::Variant> args;  // the arguments as they came in
};

class CallLog {
 public:
  // Records the call, then raises the error armed for it, if any.
  void record(std::string name, std::vector<com::Variant> args = {});

  const std::vector<Call>& calls() const { return calls_; }
  std::vector<std::string> names() const;
  size_t count(std::string_view name) const;
  // The last call of `name`; error 5 when there was none.
  const Call& last(std::string_view name) const;
  void clear() { calls_.clear(); }

  // The call of `name` after `skip` further calls of it raises `error`, once.
  void failOn(std::string name, com::Error error, int skip = 0);

 private:
  struct Armed {
    com::Error error;
    int skip;
  };
  std::vector<Call> calls_;
  std::multimap<std::string, Armed> armed_;
};

}  // namespace service_doubles
