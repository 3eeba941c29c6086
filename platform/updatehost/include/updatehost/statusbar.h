#pragma once
// The status codes that an update module sends to its host, and the sink of the evSetStatusbar
// event that the host's service object and the module's own objects raise with them.
#include <cstdint>

#include "com/variant.h"

namespace updatehost {

// eEvent of UpdateStatus::gSetStatusbar and of evSetStatusbar, with the vParam each takes.
inline constexpr int32_t kStatusRange = 0;        // Long: start a progress range of that many steps
inline constexpr int32_t kStatusStep = 1;         // Empty (or a null string): advance one step
inline constexpr int32_t kStatusInformation = 2;  // String: information line
inline constexpr int32_t kStatusDetail = 3;       // String: detail line; an empty string clears it
inline constexpr int32_t kStatusLogEntry =
    5;  // array (0 To 2) of String: source, text, result marker

// Receives evSetStatusbar(eEvent, vParam). The source holds the sink weakly (com::EventSource).
class StatusbarEvents {
 public:
  virtual ~StatusbarEvents() = default;
  virtual void evSetStatusbar(int32_t eEvent, const com::Variant& vParam) = 0;
};

}  // namespace updatehost
