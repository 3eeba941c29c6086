#pragma once
// Late-bound helpers for the countrydata objects, which a test creates by program id from
// countrydata.so, and the error a call raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/members.h"
#include "com/registry.h"
#include "rowsetcore/oiinterface.h"
#include "test_support/error_of.h"

namespace countrydata::testing {

inline com::ObjectPtr create(const char* progId) { return com::createObject(progId); }

inline rowsetcore::OIInterfaceClass& oi(const com::ObjectPtr& o) {
  return *com::query<rowsetcore::OIInterfaceClass>(o);
}

inline void open(const com::ObjectPtr& o, bool read = true) { oi(o).gOpenSet(read); }

inline com::Variant get(const com::ObjectPtr& o, const char* member,
                        std::vector<com::Variant> params = {}) {
  return com::getProperty(*o, member, std::move(params));
}

inline void let(const com::ObjectPtr& o, const char* member, const com::Variant& value) {
  com::letProperty(*o, member, value);
}

inline void setFilter(const com::ObjectPtr& o, std::string filter, bool add = true) {
  oi(o).gSetFilter(filter, add);
}

inline void setOrder(const com::ObjectPtr& o, std::string order) { oi(o).gSetOrder(order); }

// The error a call raises; fails the test when it raises none.
using test_support::errorOf;

// The version stamp of an error first caught in countrydata (release 21.2.0).
inline constexpr const char* kStamp = "002100020000|countrydata|";

// The values of `member` on every row of the set, opened anew.
inline std::vector<std::string> walk(const com::ObjectPtr& o, const char* member) {
  std::vector<std::string> out;
  open(o);
  while (!oi(o).pbEOF()) {
    out.push_back(com::toString(get(o, member)));
    int32_t next = 3;
    bool read = true;
    oi(o).gMove(next, read);
  }
  return out;
}

}  // namespace countrydata::testing
