#pragma once
// Auxiliary data objects of a class: one made for a single call (created, used and released on
// every path) and one kept for the object's life (its set closed quietly when the owner goes).
//
//   int32_t OIExampleClass::groupOfDetails() {
//     return dataobjects::withAuxiliary(std::make_shared<OIDetailsClass>(), [&](OIDetailsClass& d)
//     {
//       d.wlId = plID();
//       d.openSet();
//       int32_t group = d.plGroup;
//       d.gCloseSet();
//       return group;
//     });
//   }
//
//   dataobjects::Kept<OIRateClass> moRate;   // member: closed and released with the object
#include <memory>
#include <utility>

#include "rowsetcore/oiinterface.h"

namespace dataobjects {

// Closes the set of `o`. An error of the close is dropped: it comes on a path that already
// carries its own error, or from a destructor, which cannot raise.
void closeQuietly(rowsetcore::OIInterfaceClass& o) noexcept;

// Hands `object` to `use` and releases it when the call ends, also when `use` fails (the error
// goes on to the caller; the object's set is left to its own release, as the template's
// destruction does). `use` closes the set itself where it succeeds.
template <class T, class F>
decltype(auto) withAuxiliary(std::shared_ptr<T> object, F&& use) {
  std::shared_ptr<T> released = std::move(object);  // dropped on every way out of this call
  return use(*released);
}

// An auxiliary object a class keeps and hands out: created on first use, closed quietly and
// released with its owner.
template <class T>
class Kept {
 public:
  Kept() = default;
  Kept(const Kept&) = delete;
  Kept& operator=(const Kept&) = delete;
  ~Kept() {
    if (object_) closeQuietly(*object_);
  }
  explicit operator bool() const { return object_ != nullptr; }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_.get(); }
  const std::shared_ptr<T>& shared() const { return object_; }
  void reset(std::shared_ptr<T> object) { object_ = std::move(object); }

 private:
  std::shared_ptr<T> object_;
};

}  // namespace dataobjects
