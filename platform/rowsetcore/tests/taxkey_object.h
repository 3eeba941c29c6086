#pragma once
// The tax-key data object (OIStSchlClass of taxkeydata.so) as its callers use it, for the tests
// that walk it on a database: created by program id, its properties set and read by name, its
// set opened, moved through and walked.
#include <cstdint>
#include <memory>
#include <vector>

#include "com/convert.h"
#include "com/registry.h"
#include "rowsetcore/oiinterface.h"
#include "rowsetcore/recordset.h"

namespace rowsetcore::test {

class TaxKeyObject {
 protected:
  using V = std::vector<int32_t>;

  void createKeys() {
    object = com::createObject("taxkeydata.OIStSchlClass");
    keys = com::query<OIInterfaceClass>(object);
  }
  void releaseKeys() {
    keys.reset();
    object.reset();
  }
  void let(const char* name, com::Variant v) { com::letProperty(*object, name, v); }
  com::Variant get(const char* name) { return com::getProperty(*object, name); }
  int32_t id() { return com::toLong(get("plID")); }
  void select(int32_t mode, int32_t kr, int32_t system = 0, const char* chart = "") {
    let("weModus", com::Variant(mode));
    let("wlKr_ID", com::Variant(kr));
    let("weSystem", com::Variant(system));
    let("wsKontenrahmen", com::Variant(chart));
  }
  void openSet() {
    bool read = true;
    keys->gOpenSet(read);
  }
  void move(int32_t to) {
    bool read = true;
    keys->gMove(to, read);
  }
  // Opens and walks forward: the column given by name of every row.
  V walk(const char* property = "plID") {
    openSet();
    V out;
    while (!keys->pbEOF()) {
      out.push_back(com::toLong(get(property)));
      move(action::Next);
    }
    return out;
  }
  void transaction(int32_t action) { keys->gTransaction(action); }

  com::ObjectPtr object;
  std::shared_ptr<OIInterfaceClass> keys;
};

}  // namespace rowsetcore::test
