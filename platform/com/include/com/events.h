#pragma once
// Events: the receiver hands the source a sink interface; the source calls it. The source keeps
// only a weak reference, so it never keeps its receiver alive.
#include <memory>
#include <vector>

namespace com {

template <class Sink>
class EventSource {
 public:
  void advise(const std::shared_ptr<Sink>& sink) { sinks_.push_back(sink); }
  void unadvise(const std::shared_ptr<Sink>& sink) {
    std::erase_if(sinks_, [&](const std::weak_ptr<Sink>& w) {
      auto s = w.lock();
      return !s || s == sink;
    });
  }
  // Calls fn(sink) on every live sink, in the order they were handed over.
  template <class Fn>
  void fire(Fn&& fn) {
    auto copy = sinks_;
    for (auto& w : copy)
      if (auto s = w.lock()) fn(*s);
  }
  bool empty() const { return sinks_.empty(); }

 private:
  std::vector<std::weak_ptr<Sink>> sinks_;
};

}  // namespace com
