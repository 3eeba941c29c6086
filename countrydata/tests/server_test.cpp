// countrydata.so publishes its four classes under their program ids, class identifiers and
// default interfaces, and each is created by either name.
#include "com/registry.h"
#include "countrydata/oilandclass.h"
#include "identity.h"
#include "scripted.h"

namespace countrydata::testing {
namespace {

struct Published {
  const char* progId;
  const char* clsid;
  const char* interfaceId;
  const char* typeName;
};

TEST_F(ScriptedServices, ClassesArePublishedUnderTheirIdentities) {
  const Published published[] = {
      {kLandProgId, kLandClsid, kLandInterfaceId, "OILandClass"},
      {kDetailsProgId, kDetailsClsid, kDetailsInterfaceId, "OILandDetails"},
      {kDbaProgId, kDbaClsid, kDbaInterfaceId, "OILandDBAClass"},
      {kBundeslandProgId, kBundeslandClsid, kBundeslandInterfaceId, "OIBundeslandClass"},
  };
  for (const Published& p : published) {
    EXPECT_EQ(create(p.progId)->typeName(), p.typeName);
    // Class identifiers compare without regard to case.
    EXPECT_EQ(create(com::lowerCase(p.clsid).c_str())->typeName(), p.typeName);
    bool found = false;
    for (const com::ClassInfo& info : com::Registry::instance().classes())
      if (info.progId == p.progId) {
        found = true;
        EXPECT_EQ(info.clsid, p.clsid);
        EXPECT_EQ(info.interfaceId, p.interfaceId);
      }
    EXPECT_TRUE(found) << p.progId;
  }
}

TEST_F(ScriptedServices, CountryClassIsReachedThroughItsPublishedInterface) {
  auto land = com::createAs<OILandClassInterface>(kLandClsid);
  land->gInitRecord();
  EXPECT_EQ(land->weLandModus(), eDefault);
  EXPECT_TRUE(land->pbOssStichtagAktiv());
  // The same object serves OIInterfaceClass.
  rowsetcore::OIInterfaceClass& asInterface = *land;
  bool read = true;
  asInterface.gOpenSet(read);
  EXPECT_TRUE(land->pbNoRecord());
  land->gCloseSet();
}

}  // namespace
}  // namespace countrydata::testing
