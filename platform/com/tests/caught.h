#pragma once
// The com::Error a call raises, for tests that check numbers, sources and descriptions.
#include <functional>

#include "com/error.h"

namespace com::testing {

// The error `f` raised; number 0 when it raised none.
inline Error caught(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e;
  }
  return Error(0, {}, {});
}

inline int errorNumberOf(const std::function<void()>& f) { return caught(f).number(); }

}  // namespace com::testing
