#pragma once
// The error routine of the driver and the area classes, written once: a failing procedure's
// error gets the version stamp of this program file (unless it has one), CR LF and the
// procedure's extra text (typically the SQL that failed) on its description when there is one,
// and CR LF and the context line "<program file>.<class>.<procedure>" on its source, and is
// raised again with its number. Built on the error-handling module that every server carries.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "com/error.h"
#include "errorhandling/errorhandling.h"

namespace dbpatch {

[[noreturn]] void raiseWithContext(com::Error error, std::string_view className,
                                   std::string_view procedure, std::string_view info = {});

// Runs fn; an error leaves through raiseWithContext.
template <class Fn>
decltype(auto) withContext(std::string_view className, std::string_view procedure, Fn&& fn) {
  try {
    return std::forward<Fn>(fn)();
  } catch (...) {
    raiseWithContext(bs::currentError(), className, procedure);
  }
}

// The same, with the text `info` (read when the error arrives, so a step can keep its last SQL
// there) added to the description.
template <class Fn>
decltype(auto) withContext(std::string_view className, std::string_view procedure,
                           const std::string& info, Fn&& fn) {
  try {
    return std::forward<Fn>(fn)();
  } catch (...) {
    raiseWithContext(bs::currentError(), className, procedure, info);
  }
}

// Runs fn and passes over an error with one of the numbers `tolerated` (the failing call is
// skipped and the caller goes on); true when fn completed.
template <class Fn>
bool passingOver(std::initializer_list<int32_t> tolerated, Fn&& fn) {
  try {
    std::forward<Fn>(fn)();
    return true;
  } catch (com::Error& e) {
    if (std::find(tolerated.begin(), tolerated.end(), e.number()) == tolerated.end()) throw;
    return false;
  }
}

}  // namespace dbpatch
