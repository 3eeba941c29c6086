#pragma once
// OIStSchlFremdClass and OIStSchlZuordClass over the scripted platform services.
#include <gtest/gtest.h>

#include "com/convert.h"
#include "service_doubles/services.h"
#include "taxkeydata/oistschlfremdclass.h"
#include "taxkeydata/oistschlzuordclass.h"
#include "test_support/error_of.h"

namespace taxkeydata::test {

using com::Variant;
using test_support::errorOf;

inline const std::string kStamp = "002100020000|taxkeydata|";

// A row of the foreign keys' select list (columns 0..6), with the mapping flag as column 7.
inline std::vector<Variant> foreignRow(int32_t id, std::string kr, uint8_t art, int32_t nr,
                                       std::string text, int32_t system, int32_t case13b,
                                       Variant flag = Variant("1")) {
  return {Variant(id),      Variant(std::move(kr)),   Variant(art),
          Variant(nr),      Variant(std::move(text)), Variant(system),
          Variant(case13b), std::move(flag)};
}

// A row of the mapping's select list (columns 0..12).
inline std::vector<Variant> mappingRow(int32_t id, int32_t talvex, int32_t foreign,
                                       int32_t foreignNr, uint8_t foreignArt, int32_t case13b,
                                       int32_t system = 1) {
  return {Variant(id),         Variant(talvex),     Variant(foreign),     Variant(int16_t(1)),
          Variant(uint8_t(2)), Variant(int32_t(9)), Variant("Vorsteuer"), Variant("KR1"),
          Variant(foreignArt), Variant(foreignNr),  Variant("VSt"),       Variant(system),
          Variant(case13b)};
}

// An empty result has as many columns as the widest select list of the two classes.
inline service_doubles::Result resultOf(std::vector<std::vector<Variant>> rows) {
  service_doubles::Result r;
  r.colBound = rows.empty() ? 12 : static_cast<int32_t>(rows[0].size()) - 1;
  r.rows = std::move(rows);
  return r;
}

class ForeignTest : public ::testing::Test {
 protected:
  ForeignTest() {
    serve({});
    services.systemLists.setup([](service_doubles::ScriptedSystemList& s) {
      s.systems = service_doubles::ScriptedSystemList::pairs(
          {{1, "Fremdsystem 1"}, {2, "Fremdsystem 2"}, {5, "Fremdsystem 5"}});
    });
  }
  void serve(std::vector<std::vector<Variant>> rows, int32_t block = 8) {
    services.recordSets.setup(
        [r = resultOf(std::move(rows)), block](service_doubles::ScriptedRecordSet& s) {
          s.setResult(r);
          s.setBlockSize(block);
        });
  }
  service_doubles::Services services;
  // The record set of the object created last: the first one its creation made (the tax-key
  // object that lends its tax-type table makes another after it).
  service_doubles::ScriptedRecordSet& rs() {
    return *services.recordSets.created().at(ownRecordSet_);
  }
  std::shared_ptr<OIStSchlFremdClass> fremd() {
    ownRecordSet_ = services.recordSets.created().size();
    return std::make_shared<OIStSchlFremdClass>();
  }
  std::shared_ptr<OIStSchlZuordClass> zuord() {
    ownRecordSet_ = services.recordSets.created().size();
    return std::make_shared<OIStSchlZuordClass>();
  }

 private:
  size_t ownRecordSet_ = 0;
};

// A name of pvProperty and the value, of its own type, that it reads.
struct Named {
  std::string name;
  Variant expected;
};
template <class O>
void expectReads(O& o, const std::vector<Named>& names) {
  for (const auto& n : names) {
    std::string name = n.name;
    Variant v = o.pvProperty(name);
    EXPECT_EQ(v.type(), n.expected.type()) << n.name;
    EXPECT_TRUE(com::equals(v, n.expected)) << n.name;
  }
}

inline std::vector<std::string> textsOf(const Variant& list) {
  std::vector<std::string> out;
  for (const auto& v : list.array().elements()) out.push_back(com::toString(v));
  return out;
}

}  // namespace taxkeydata::test
