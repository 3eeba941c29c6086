#pragma once
// The error a call raises, for tests that check number, source and description of a
// com::Error. A call that raises nothing fails the test.
#include <gtest/gtest.h>

#include "com/error.h"

namespace test_support {

template <class F>
com::Error errorOf(F&& call) {
  try {
    call();
  } catch (const com::Error& e) {
    return e;
  }
  ADD_FAILURE() << "no error raised";
  return com::Error(0, "", "");
}

}  // namespace test_support
