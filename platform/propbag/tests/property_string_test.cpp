#include "property_string.h"

#include <gtest/gtest.h>

#include "com/convert.h"
#include "com/error.h"

namespace propbag {
namespace {

TEST(PropertyString, EveryTypeSurvivesARoundTrip) {
  std::vector<PropertyEntry> entries = {
      {"sText", 8, com::Variant("a;b\\c\r\nd=e:f")},
      {"iSmall", 2, com::Variant(int16_t{-7})},
      {"lLong", 3, com::Variant(int32_t{2005})},
      {"sgSingle", 4, com::Variant(1.5f)},
      {"dDouble", 5, com::Variant(0.1)},
      {"cAmount", 6, com::Variant::currency(-12345)},
      {"dtDay", 7, com::Variant::date(com::dateSerial(2021, 7, 1) + com::timeSerial(13, 45, 0))},
      {"bFlag", 11, com::Variant(true)},
      {"byByte", 17, com::Variant(uint8_t{200})},
  };
  const std::string text = writePropertyString(entries);
  EXPECT_EQ(text,
            "sText=8:a\\;b\\\\c\\r\\nd=e:f;iSmall=2:-7;lLong=3:2005;sgSingle=4:1.5;dDouble=5:0.1;"
            "cAmount=6:-1.2345;"
            "dtDay=7:2021-07-01 13:45:00;bFlag=11:-1;byByte=17:200");
  const auto back = parsePropertyString(text);
  ASSERT_EQ(back.size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(back[i].name, entries[i].name);
    EXPECT_EQ(back[i].varType, entries[i].varType);
    EXPECT_EQ(back[i].value.type(), entries[i].value.type()) << entries[i].name;
    EXPECT_TRUE(com::equals(back[i].value, entries[i].value)) << entries[i].name;
  }
}

TEST(PropertyString, EmptyTextAndEmptyEntriesHoldNothing) {
  EXPECT_TRUE(parsePropertyString("").empty());
  auto e = parsePropertyString(";;Nachrichtenart=8:;");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].value.stringValue(), "");
}

TEST(PropertyString, MalformedTextsRaiseError5WithThePlace) {
  const char* cases[] = {"Nachrichtenart", "Nachrichtenart=8", "1x=8:a",    "a=99:b",
                         "a=x:b",          "a=3:zwölf",        "a=8:end\\", "a=8:\\t",
                         "a=7:gestern",    "a=3:99999999999"};
  for (const char* text : cases) {
    try {
      parsePropertyString(text);
      ADD_FAILURE() << "no error for " << text;
    } catch (const com::Error& e) {
      EXPECT_TRUE(e.number() == com::err::InvalidCall || e.number() == com::err::Overflow) << text;
      if (e.number() == com::err::InvalidCall) {
        EXPECT_NE(e.description().find("Ungültige Eigenschaftszeichenfolge an Stelle"),
                  std::string::npos)
            << text;
      }
    }
  }
}

}  // namespace
}  // namespace propbag
