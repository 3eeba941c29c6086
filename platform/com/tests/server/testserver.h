#pragma once
// The typed interface of the test server's class, as a published interface header would give
// it to early-bound callers in another library.
#include <memory>
#include <string>

#include "com/events.h"
#include "com/object.h"

namespace comtest {

inline constexpr const char* kCalcProgId = "comtestserver.TestCalc";
inline constexpr const char* kCalcClsid = "{6B1F3C2A-0E4D-4F7A-9B21-5C3D2E1F0A01}";
// A class of a second server that is reached only by its class identifier.
inline constexpr const char* kOtherClsid = "{6B1F3C2A-0E4D-4F7A-9B21-5C3D2E1F0A02}";

// The events of TestCalc.
class CalcEvents {
 public:
  virtual ~CalcEvents() = default;
  virtual void changed(const std::string& what) = 0;
};

class ICalc : public com::Object {
 public:
  // Doubles `n` in place and gives its old value.
  virtual int32_t twice(int32_t& n) = 0;
  virtual void advise(const std::shared_ptr<CalcEvents>& sink) = 0;
};

}  // namespace comtest
