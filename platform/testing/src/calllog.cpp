#include "service_doubles/calllog.h"

namespace service_doubles {

void CallLog::record(std::string name, std::vector<com::Variant> args) {
  calls_.push_back(Call{name, std::move(args)});
  auto range = armed_.equal_range(name);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second.skip-- > 0) continue;
    com::Error e = it->second.error;
    armed_.erase(it);
    throw e;
  }
}

std::vector<std::string> CallLog::names() const {
  std::vector<std::string> out;
  for (const Call& c : calls_) out.push_back(c.name);
  return out;
}

size_t CallLog::count(std::string_view name) const {
  size_t n = 0;
  for (const Call& c : calls_) n += c.name == name;
  return n;
}

const Call& CallLog::last(std::string_view name) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->name == name) return *it;
  com::raise(com::err::InvalidCall, "CallLog", "no call of " + std::string(name));
}

void CallLog::failOn(std::string name, com::Error error, int skip) {
  armed_.emplace(std::move(name), Armed{std::move(error), skip});
}

}  // namespace service_doubles
