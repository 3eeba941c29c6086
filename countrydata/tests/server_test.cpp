// countrydata.so publishes its four classes under their program ids, class identifiers and
// default interfaces, and each is created by either name.
#include "com/registry.h"
#include "countrydata/oilandclass.h"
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
  // Written out rather than taken from the server's constants, so that a mistyped identifier
  // there is caught here.
  const Published published[] = {
      {"countrydata.OILandClass", "{F0636D4E-ADC7-11D1-8546-00600888C1FF}",
       "{0B60C9D3-705B-404A-804B-79D01D564585}", "OILandClass"},
      {"countrydata.OILandDetails", "{3F7C8245-4145-4AAD-9005-00B33A19B3EF}",
       "{35A47109-E76D-42B2-99D4-BC071BD2B5E7}", "OILandDetails"},
      {"countrydata.OILandDBAClass", "{B115298B-AACD-4A5F-9C00-492772694A91}",
       "{6E3ADAA4-B84C-424B-A84E-7EBD2F44769F}", "OILandDBAClass"},
      {"countrydata.OIBundeslandClass", "{231C1476-1581-4D5E-AC7E-9E0909171052}",
       "{4E4799E9-C315-4521-A2DA-9AF36ADC66E8}", "OIBundeslandClass"},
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
  // The identities the published header gives callers in other servers.
  EXPECT_STREQ(kLandProgId, "countrydata.OILandClass");
  EXPECT_STREQ(kLandClsid, "{F0636D4E-ADC7-11D1-8546-00600888C1FF}");
  EXPECT_STREQ(kLandInterfaceName, "_OILandClass");
  EXPECT_STREQ(kLandInterfaceId, "{0B60C9D3-705B-404A-804B-79D01D564585}");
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
