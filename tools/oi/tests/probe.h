#pragma once
// A small class for the shell's tests, registered in-process as "oitest.Probe": a by-reference
// text argument that a member rewrites, optional arguments, a raised error with a chain of
// contexts, arrays, and an open set of rows walked as a data object walks it.
#include <string>
#include <vector>

#include "com/object.h"

namespace oi::test {

inline constexpr const char* kProbeProgId = "oitest.Probe";
inline constexpr const char* kProbeClsid = "{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}";

// The number and texts of the error that Fail raises.
inline constexpr int32_t kProbeErrorNumber = static_cast<int32_t>(0x80040240);
inline constexpr const char* kProbeErrorSource =
    "0021|0002|0000|oitest|Runtime\r\nProbe.mStep\r\nProbe.gFail";
inline constexpr const char* kProbeErrorDescription = "In diesem Modus nicht verfügbar [gFail]";

class Probe : public com::Object {
 public:
  Probe();
  ~Probe() override;
  std::string typeName() const override { return "Probe"; }
  const com::MemberTable& members() const override;

  static int liveCount();  // objects not yet released
  static void registerClass();

  struct Row {
    int32_t id;
    std::string name;
  };
  std::vector<Row> rows{{1, "eins"}, {2, "zwei"}, {3, "drei"}};
  size_t current = 0;
};

}  // namespace oi::test
