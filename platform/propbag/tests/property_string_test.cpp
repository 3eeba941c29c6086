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

// Every sign and magnitude of the numeric types, and every character the string escapes, reads
// back as it was written: the written text and the value read back are both checked.
TEST(PropertyString, SignsMagnitudesAndEscapesSurviveARoundTrip) {
  struct Case {
    int32_t varType;
    com::Variant value;
    const char* written;
  };
  const Case cases[] = {
      {6, com::Variant::currency(-5000), "-0.5000"},
      {6, com::Variant::currency(-1), "-0.0001"},
      {6, com::Variant::currency(-9999), "-0.9999"},
      {6, com::Variant::currency(-10000), "-1.0000"},
      {6, com::Variant::currency(0), "0.0000"},
      {6, com::Variant::currency(1), "0.0001"},
      {6, com::Variant::currency(5000), "0.5000"},
      {6, com::Variant::currency(INT64_MAX), "922337203685477.5807"},
      {6, com::Variant::currency(INT64_MIN), "-922337203685477.5808"},
      {2, com::Variant(int16_t{-32768}), "-32768"},
      {2, com::Variant(int16_t{32767}), "32767"},
      {3, com::Variant(int32_t{INT32_MIN}), "-2147483648"},
      {3, com::Variant(int32_t{0}), "0"},
      {17, com::Variant(uint8_t{0}), "0"},
      {17, com::Variant(uint8_t{255}), "255"},
      {5, com::Variant(-0.5), "-0.5"},
      {5, com::Variant(-1e-300), "-1e-300"},
      {5, com::Variant(1.7976931348623157e308), "1.7976931348623157e+308"},
      {4, com::Variant(-0.25f), "-0.25"},
      {7, com::Variant::date(com::dateSerial(1899, 12, 30)), "1899-12-30 00:00:00"},
      {7, com::Variant::date(com::dateSerial(1753, 1, 1)), "1753-01-01 00:00:00"},
      {7, com::Variant::date(com::dateSerial(9999, 12, 31) + com::timeSerial(23, 59, 59)),
       "9999-12-31 23:59:59"},
      {11, com::Variant(false), "0"},
      {8, com::Variant("\\;;\r\r\n\n"), "\\\\\\;\\;\\r\\r\\n\\n"},
      {8, com::Variant("\\r ist kein CR; \\n kein LF"), "\\\\r ist kein CR\\; \\\\n kein LF"},
      {8, com::Variant("-0.5=8:x"), "-0.5=8:x"},
  };
  for (const Case& c : cases) {
    const std::string text = writePropertyString({{"p", c.varType, c.value}});
    EXPECT_EQ(text, "p=" + std::to_string(c.varType) + ":" + c.written);
    const auto back = parsePropertyString(text + ";q=3:1");
    ASSERT_EQ(back.size(), 2u) << text;
    EXPECT_EQ(back[0].value.type(), c.value.type()) << text;
    EXPECT_TRUE(com::equals(back[0].value, c.value)) << text;
    EXPECT_EQ(com::toLong(back[1].value), 1) << text << ": the next entry read whole";
  }
}

// The place is the 1-based position of the entry, the type or the value found wrong (for a
// bad escape, of its backslash); a value too big for its type raises the overflow (6) of the
// conversion.
TEST(PropertyString, MalformedTextsRaiseError5WithThePlace) {
  struct Case {
    const char* text;
    int32_t number;
    size_t place;
  };
  const Case cases[] = {
      {"Nachrichtenart", 5, 1},
      {"Nachrichtenart=8", 5, 1},
      {"1x=8:a", 5, 1},
      {"a=99:b", 5, 3},
      {"a=x:b", 5, 3},
      {"a=3:zwölf", 5, 5},
      {"a=8:end\\", 5, 8},
      {"a=8:\\t", 5, 5},
      {"a=7:gestern", 5, 5},
      {"a=3:1;b=2:x", 5, 11},
      {"a=3:1;;1b=3:2", 5, 8},
      {"a=8:x\\;y;b=6:1.5.", 5, 14},
      {"a=3:99999999999", 6, 0},
      {"a=2:32768", 6, 0},
      {"a=17:-1", 6, 0},
      {"a=6:922337203685477.5808", 6, 0},
      {"a=6:-922337203685477.5809", 6, 0},
  };
  for (const Case& c : cases) {
    try {
      parsePropertyString(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const com::Error& e) {
      EXPECT_EQ(e.number(), c.number) << c.text;
      if (c.number == com::err::InvalidCall) {
        EXPECT_EQ(e.description().rfind("Ungültige Eigenschaftszeichenfolge an Stelle " +
                                            std::to_string(c.place) + ": ",
                                        0),
                  0u)
            << c.text << ": " << e.description();
      }
    }
  }
}

}  // namespace
}  // namespace propbag
