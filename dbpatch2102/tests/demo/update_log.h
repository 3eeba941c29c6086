#pragma once
// A status interface for driver tests: keeps the progress ranges the driver opens and the texts
// of the "--> OK" entries of the update log, in order.
#include <string>
#include <vector>

#include "com/convert.h"
#include "updatehost/statusbar.h"
#include "updatehost/updatestatus.h"

namespace dbpatch::testing {

class LogEntries : public updatehost::UpdateStatus {
 public:
  void gSetStatusbar(int32_t eEvent, const com::Variant& vParam) override {
    if (eEvent == updatehost::kStatusRange) ranges.push_back(com::toLong(vParam));
    if (eEvent == updatehost::kStatusLogEntry && com::toString(vParam.array().at({2})) == "--> OK")
      ok.push_back(com::toString(vParam.array().at({1})));
  }
  std::vector<int32_t> ranges;
  std::vector<std::string> ok;
};

}  // namespace dbpatch::testing
