// OIStSchlClass created by name from taxkeydata.so and used late bound.
#include "com/registry.h"

#include <gtest/gtest.h>

#include "rowsetcore/oiinterface.h"
#include "service_doubles/services.h"

namespace {

using com::Variant;

TEST(TaxkeydataServer, CreatesTheTaxKeyClassByProgramIdAndClassIdentifier) {
  service_doubles::Services services;
  services.recordSets.setup([](service_doubles::ScriptedRecordSet& r) {
    service_doubles::Result result;
    result.colBound = 6;
    result.rows.push_back({Variant(int32_t(8)), Variant(int32_t(3)), Variant(uint8_t(1)),
                           Variant(int32_t(40)), Variant("Umsatzsteuer 19 %"), Variant::null(),
                           Variant(int32_t(1))});
    r.setResult(result);
  });
  com::ObjectPtr byName = com::createObject("taxkeydata.OIStSchlClass");
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName->typeName(), "OIStSchlClass");
  com::letProperty(*byName, "wlKr_ID", Variant(int32_t(3)));
  auto oi = com::query<rowsetcore::OIInterfaceClass>(byName);
  bool read = true;
  oi->gOpenSet(read);
  EXPECT_EQ(services.recordSets.last().log.last("glOpen").args[0].stringValue().substr(0, 7),
            "Select ");
  EXPECT_EQ(com::getProperty(*byName, "plNr").longValue(), 40);
  EXPECT_EQ(com::getProperty(*byName, "pvProperty", {Variant("Steuerart")}).stringValue(),
            "Umsatzsteuer");
  EXPECT_EQ(com::getProperty(*byName, "OIInterfaceClass_plCount").longValue(), 1);

  com::ObjectPtr byClsid = com::createObject("{83037431-95e4-11d3-ae90-0080c88addb7}");
  EXPECT_EQ(byClsid->typeName(), "OIStSchlClass");
  EXPECT_EQ(services.recordSets.created().size(), 2u);  // each object owns its record set
}

TEST(TaxkeydataServer, PublishesTheForeignKeyAndMappingClassesByProgramIdAndClassIdentifier) {
  service_doubles::Services services;
  struct Published {
    const char* progId;
    const char* clsid;
    const char* type;
  };
  for (const Published& p :
       {Published{"taxkeydata.OIStSchlFremdClass", "{83037434-95e4-11d3-ae90-0080c88addb7}",
                  "OIStSchlFremdClass"},
        Published{"taxkeydata.OIStSchlZuordClass", "{8303742E-95E4-11D3-AE90-0080C88ADDB7}",
                  "OIStSchlZuordClass"}}) {
    EXPECT_EQ(com::createObject(p.progId)->typeName(), p.type);
    com::ObjectPtr byClsid = com::createObject(p.clsid);
    EXPECT_EQ(byClsid->typeName(), p.type);
    EXPECT_TRUE(com::query<rowsetcore::OIInterfaceClass>(byClsid));
  }
}

}  // namespace
