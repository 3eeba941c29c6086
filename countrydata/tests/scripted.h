#pragma once
// The scripted record set and trace object registered for one test.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "late_bound.h"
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

// A row of OILandClass's statement: Austria with the given key, indicator, euro rate and
// country number.
inline std::vector<com::Variant> landRow(int32_t id, com::Variant kz, com::Variant euroRate,
                                         com::Variant number) {
  using com::Variant;
  return {Variant(id),     Variant("A"),   Variant("Österreich"), std::move(kz),
          Variant("Euro"), Variant("EUR"), std::move(euroRate),   Variant("PS"),
          Variant("A"),    Variant("AT"),  std::move(number),     Variant("AUT")};
}

class ScriptedServices : public ::testing::Test {
 protected:
  ScriptedServices() {
    services.recordSets.setup([this](ScriptedRecordSet& rs) {
      if (results) rs.setResolver(results);
      if (openFailure) rs.log.failOn("glOpen", *openFailure);
      if (dbInfo) rs.setDbInfo(*dbInfo);
    });
    services.traces.setup([this](ScriptedTrace& t) { t.flags = traceFlags; });
  }

  // What every record set created from now on serves, by statement.
  std::function<Result(const std::string& sql)> results = emptyResultFor;
  // Record sets created from now on fail their glOpen with this error.
  std::optional<com::Error> openFailure;
  int32_t traceFlags = 0;
  // The settings array that record sets created from now on hand out.
  std::optional<com::Variant> dbInfo;

  service_doubles::Services services;
  service_doubles::Installed<ScriptedRecordSet>& recordSets = services.recordSets;
  service_doubles::Installed<ScriptedTrace>& traces = services.traces;

  ScriptedRecordSet& recordSet() { return recordSets.last(); }
  // The statement the object handed to the record set with its last glOpen.
  std::string lastStatement() { return recordSet().log.last("glOpen").args.at(0).stringValue(); }
};

}  // namespace countrydata::testing
