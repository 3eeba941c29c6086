// The value readers and helpers under the German setting.
#include "conversion/conversion.h"

#include <gtest/gtest.h>

#include "com/convert.h"
#include "com/regional.h"

namespace bs {
namespace {

const ProgramFile kTaxkeydata{"taxkeydata", 21, 2, 0};

class ConversionTest : public ::testing::Test {
 protected:
  void SetUp() override { com::setRegional(com::RegionalSettings::german()); }
};

TEST_F(ConversionTest, DateReaderGivesZeroDateForUnsetAndUnreadableValues) {
  for (const com::Variant& v :
       {com::Variant::null(), com::Variant(""), com::Variant(), com::Variant("abc")})
    EXPECT_EQ(BS_gdtConvertDate(v, kTaxkeydata), 0);
  EXPECT_EQ(BS_gdtConvertDate(com::Variant("01.07.2021"), kTaxkeydata),
            com::dateSerial(2021, 7, 1));
  EXPECT_EQ(BS_gdtConvertDate(com::Variant::date(44378.5), kTaxkeydata), 44378.5);
  EXPECT_EQ(BS_gdtConvertDate(com::Variant("2021-07-01 12:00:00"), kTaxkeydata), 44378.5);
  // Numbers are dates by their value; what no date can be is the zero date (13 absorbed).
  EXPECT_EQ(BS_gdtConvertDate(com::Variant(44378.25), kTaxkeydata), 44378.25);
  EXPECT_EQ(BS_gdtConvertDate(com::Variant(int32_t{1}), kTaxkeydata), 1);
  EXPECT_EQ(BS_gdtConvertDate(com::Variant(com::Array::of({com::Variant("x")})), kTaxkeydata), 0);
  EXPECT_EQ(BS_gdtConvertDate(com::Variant(com::ObjectPtr()), kTaxkeydata), 0);
}

TEST_F(ConversionTest, DateReaderPassesOtherErrorsOnWithItsContextLine) {
  try {
    BS_gdtConvertDate(com::Variant(1e10), kTaxkeydata);
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), com::err::Overflow);
    EXPECT_EQ(e.source(), "002100020000|taxkeydata|Runtime\r\nBSConvertierung.BS_gdtConvertDate");
    EXPECT_EQ(e.description(), "Overflow");
  }
}

TEST_F(ConversionTest, CurrencyReader) {
  EXPECT_EQ(BS_gcConvertCurrency(com::Variant::null(), kTaxkeydata).scaled, 0);
  EXPECT_EQ(BS_gcConvertCurrency(com::Variant(""), kTaxkeydata).scaled, 0);
  EXPECT_EQ(BS_gcConvertCurrency(com::Variant("abc"), kTaxkeydata).scaled, 0);
  EXPECT_EQ(BS_gcConvertCurrency(com::Variant::currency(190000), kTaxkeydata).scaled, 190000);
  EXPECT_EQ(BS_gcConvertCurrency(com::Variant("7,5"), kTaxkeydata).scaled, 75000);
  EXPECT_EQ(BS_gcConvertCurrency(com::Variant(int32_t{0}), kTaxkeydata).scaled, 0);
  try {
    BS_gcConvertCurrency(com::Variant(1e300), kTaxkeydata);
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), com::err::Overflow);
    EXPECT_EQ(e.source(),
              "002100020000|taxkeydata|Runtime\r\nBSConvertierung.BS_gcConvertCurrency");
  }
}

// What a row shows as text reads back as the value it was: amounts of either sign and every
// magnitude (between -1 and 0 the sign is all that tells them from positive amounts), dates
// with and without time, before and after the zero date, and numbers.
TEST_F(ConversionTest, TextsOfAmountsDatesAndNumbersReadBackAsTheirValues) {
  const struct {
    int64_t scaled;
    const char* text;
  } amounts[] = {{-5000, "-0,5"},
                 {-1, "-0,0001"},
                 {-9999, "-0,9999"},
                 {-10000, "-1"},
                 {0, "0"},
                 {1, "0,0001"},
                 {190000, "19"},
                 {-12345678, "-1234,5678"},
                 {INT64_MAX, "922337203685477,5807"},
                 {INT64_MIN, "-922337203685477,5808"}};
  for (const auto& a : amounts) {
    const std::string text = com::toString(com::Variant::currency(a.scaled));
    EXPECT_EQ(text, a.text);
    EXPECT_EQ(BS_gcConvertCurrency(com::Variant(text), kTaxkeydata).scaled, a.scaled) << text;
  }
  const struct {
    double date;
    const char* text;
  } dates[] = {{com::dateSerial(2021, 7, 1), "01.07.2021"},
               {com::dateSerial(2021, 7, 1) + com::timeSerial(13, 45, 30), "01.07.2021 13:45:30"},
               {com::dateSerial(1899, 12, 31), "31.12.1899"},
               {com::dateSerial(1899, 12, 29), "29.12.1899"},
               {com::dateSerial(1753, 1, 1), "01.01.1753"},
               {com::dateSerial(9999, 12, 31), "31.12.9999"},
               {com::dateSerial(2024, 2, 29), "29.02.2024"}};
  for (const auto& d : dates) {
    const std::string text = com::toString(com::Variant::date(d.date));
    EXPECT_EQ(text, d.text);
    EXPECT_EQ(BS_gdtConvertDate(com::Variant(text), kTaxkeydata), d.date) << text;
  }
  for (double number : {-0.5, -0.0001, 0.0, 7.25, -1234.5678, 1e14, -922337203685477.0}) {
    const std::string text = com::toString(com::Variant(number));
    EXPECT_EQ(com::toDouble(com::Variant(text)), number) << text;
    EXPECT_EQ(BS_gcConvertCurrency(com::Variant(text), kTaxkeydata),
              com::toCurrency(com::Variant(number)))
        << text;
  }
}

TEST_F(ConversionTest, PercentFormatReplacesALonePointOrCommaByZero) {
  for (const char* lone : {",", "."}) {
    com::Variant v(lone);
    EXPECT_EQ(BS_gsTPFormat(v, kTaxkeydata), "0,00");
    EXPECT_EQ(v.type(), com::VarType::Integer) << "the caller's variable holds 0";
    EXPECT_EQ(com::toLong(v), 0);
  }
  com::Variant rate = com::Variant::currency(190000);
  EXPECT_EQ(BS_gsTPFormat(rate, kTaxkeydata), "19,00");
  EXPECT_EQ(rate.currencyValue().scaled, 190000) << "other values stay as they are";
  com::Variant big(1234.5);
  EXPECT_EQ(BS_gsTPFormat(big, kTaxkeydata), "1.234,50");
  com::Variant text("7,25");
  EXPECT_EQ(BS_gsTPFormat(text, kTaxkeydata), "7,25");
  com::Variant null = com::Variant::null();
  try {
    BS_gsTPFormat(null, kTaxkeydata);
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), com::err::InvalidUseOfNull);
    EXPECT_EQ(e.source(), "002100020000|taxkeydata|Runtime\r\nBSConvertierung.BS_gsTPFormat");
  }
}

com::Variant taxTypeTable() {
  return com::Variant(com::Array::of({
      com::Variant(com::Array::of({com::Variant(uint8_t{1}), com::Variant("Umsatzsteuer")})),
      com::Variant(com::Array::of({com::Variant(uint8_t{2}), com::Variant("Vorsteuer")})),
  }));
}

TEST_F(ConversionTest, ValueInListComparesAcrossKinds) {
  com::Variant table = taxTypeTable();
  EXPECT_TRUE(OI_gbValueInList(com::Variant(int16_t{2}), table));
  EXPECT_TRUE(OI_gbValueInList(com::Variant(uint8_t{1}), table));
  EXPECT_TRUE(OI_gbValueInList(com::Variant("2"), table));
  EXPECT_FALSE(OI_gbValueInList(com::Variant(int16_t{3}), table));
  EXPECT_FALSE(OI_gbValueInList(com::Variant::null(), table));
  EXPECT_FALSE(OI_gbValueInList(com::Variant(int16_t{1}), com::Variant(com::Array::of({}))));
}

TEST_F(ConversionTest, ValueInListRaisesForAListThatIsNoArrayOfArrays) {
  EXPECT_THROW(OI_gbValueInList(com::Variant(int16_t{1}), com::Variant(int16_t{1})), com::Error);
  com::Variant flat(com::Array::of({com::Variant(int16_t{1})}));
  try {
    OI_gbValueInList(com::Variant(int16_t{1}), flat);
    FAIL() << "no error";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), com::err::TypeMismatch);
    EXPECT_EQ(e.source(), "Runtime") << "no handler: no stamp, no context";
  }
}

}  // namespace
}  // namespace bs
