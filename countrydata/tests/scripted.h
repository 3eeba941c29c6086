#pragma once
// The scripted record set and trace object registered for one test, and late-bound helpers for
// the countrydata objects, which a test creates by program id from countrydata.so.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "com/members.h"
#include "com/registry.h"
#include "rowsetcore/oiinterface.h"
#include "service_doubles/services.h"

namespace countrydata::testing {

using service_doubles::Result;
using service_doubles::ScriptedRecordSet;
using service_doubles::ScriptedTrace;

// An empty result as wide as the row of the class whose statement it answers, as the service
// sets the column bound also when there are no rows.
inline Result emptyResultFor(const std::string& sql) {
  if (sql.find("tLandDBA") != std::string::npos) return Result{27, {}};
  if (sql.find("FROM Bundesland") != std::string::npos) return Result{2, {}};
  if (sql.find("FROM tLandDetails") != std::string::npos) return Result{3, {}};
  return Result{11, {}};
}

class ScriptedServices : public ::testing::Test {
 protected:
  ScriptedServices() {
    services.recordSets.setup([this](ScriptedRecordSet& rs) {
      if (results) rs.setResolver(results);
      if (openFailure) rs.log.failOn("glOpen", *openFailure);
    });
    services.traces.setup([this](ScriptedTrace& t) { t.flags = traceFlags; });
  }

  // What every record set created from now on serves, by statement.
  std::function<Result(const std::string& sql)> results = emptyResultFor;
  // Record sets created from now on fail their glOpen with this error.
  std::optional<com::Error> openFailure;
  int32_t traceFlags = 0;

  service_doubles::Services services;
  service_doubles::Installed<ScriptedRecordSet>& recordSets = services.recordSets;
  service_doubles::Installed<ScriptedTrace>& traces = services.traces;

  ScriptedRecordSet& recordSet() { return recordSets.last(); }
  // The statement the object handed to the record set with its last glOpen.
  std::string lastStatement() { return recordSet().log.last("glOpen").args.at(0).stringValue(); }
};

inline com::ObjectPtr create(const char* progId) { return com::createObject(progId); }

inline rowsetcore::OIInterfaceClass& oi(const com::ObjectPtr& o) {
  return *com::query<rowsetcore::OIInterfaceClass>(o);
}

inline void open(const com::ObjectPtr& o, bool read = true) { oi(o).gOpenSet(read); }

inline com::Variant get(const com::ObjectPtr& o, const char* member, std::vector<com::Variant> params = {}) {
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

// The version stamp of an error first caught in countrydata (release 21.2.0).
inline constexpr const char* kStamp = "002100020000|countrydata|";

}  // namespace countrydata::testing
