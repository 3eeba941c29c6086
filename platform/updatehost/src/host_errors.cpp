#include "host_errors.h"

#include "com/error.h"

namespace updatehost::hosterr {

void raise(int32_t number, const std::string& object, const std::string& operation,
           const std::string& description) {
  com::raise(number, "updatehost." + object + "." + operation, description);
}

}  // namespace updatehost::hosterr
