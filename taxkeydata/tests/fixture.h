#pragma once
// OIStSchlClass over the scripted platform services.
#include <gtest/gtest.h>

#include "com/convert.h"
#include "service_doubles/services.h"
#include "taxkeydata/oistschlclass.h"
#include "test_support/error_of.h"

namespace taxkeydata::test {

using com::Variant;

// A row of the default-mode select list (columns 0..6).
inline std::vector<Variant> keyRow(int32_t id, int32_t kr, uint8_t art, int32_t nr,
                                   std::string text) {
  return {Variant(id),
          Variant(kr),
          Variant(art),
          Variant(nr),
          Variant(std::move(text)),
          Variant::date(com::dateSerial(2020, 3, 1)),
          Variant(int32_t(7))};
}

inline service_doubles::Result keys(int n) {
  service_doubles::Result r;
  r.colBound = 7;  // the relation modes' pbyZuordExist; Empty in the default mode's rows
  for (int i = 1; i <= n; ++i)
    r.rows.push_back(keyRow(10 + i, 3, uint8_t(i % 2 + 1), i, "Schluessel " + std::to_string(i)));
  return r;
}

class StSchlTest : public ::testing::Test {
 protected:
  StSchlTest() {
    services.recordSets.setup([](service_doubles::ScriptedRecordSet& r) { r.setResult(keys(0)); });
  }
  service_doubles::Services services;
  service_doubles::ScriptedRecordSet& rs() { return services.recordSets.last(); }
  std::shared_ptr<OIStSchlClass> make() { return std::make_shared<OIStSchlClass>(); }
  std::shared_ptr<OIStSchlClass> opened(int n, int block) {
    services.recordSets.setup([n, block](service_doubles::ScriptedRecordSet& r) {
      r.setResult(keys(n));
      r.setBlockSize(block);
    });
    auto o = make();
    o->openSet();
    return o;
  }
};

// The texts of a key or property list.
inline std::vector<std::string> textsOf(const Variant& list) {
  std::vector<std::string> out;
  for (const auto& v : list.array().elements()) out.push_back(v.stringValue());
  return out;
}

inline const std::string kStamp = "002100020000|taxkeydata|";

using test_support::errorOf;

}  // namespace taxkeydata::test
