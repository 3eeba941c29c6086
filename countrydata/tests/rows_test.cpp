// Row reads of the four classes and their conversions, and that none of them writes typed
// properties back into the row it hands to the record set.
#include "com/convert.h"
#include "com/regional.h"
#include "countrydata/oilandclass.h"
#include "identity.h"
#include "scripted.h"

namespace countrydata::testing {
namespace {

using com::Variant;

class LandRows : public ScriptedServices {
 protected:
  std::shared_ptr<OILandClassInterface> openWith(std::vector<Variant> row) {
    results = [row](const std::string&) { return Result{11, {row}}; };
    auto land = com::createAs<OILandClassInterface>(kLandProgId);
    bool read = true;
    land->gOpenSet(read);
    return land;
  }
  void TearDown() override { com::setRegional(com::RegionalSettings::german()); }
};

TEST_F(LandRows, EveryColumnReachesItsProperty) {
  auto land = openWith(landRow(14, Variant(uint8_t{1}), Variant(1.0), Variant(int32_t{38})));
  EXPECT_EQ(land->plID(), 14);
  EXPECT_EQ(land->psBezeichnung(), "Österreich");
  EXPECT_EQ(land->pbyKZ(), 1);
  EXPECT_EQ(land->psWaehrungsBez(), "Euro");
  EXPECT_EQ(land->psWaehrungsKuerzel(), "EUR");
  EXPECT_EQ(land->pfEuroKurs(), 1.0f);
  EXPECT_EQ(land->pcLandtyp(), "PS");
  EXPECT_EQ(land->psKurzbezeichnung(), "A");
  EXPECT_EQ(land->psISO2(), "AT");
  EXPECT_EQ(land->plLaendernummer(), 38);
  EXPECT_EQ(land->psKurzbez(), "AUT");
}

TEST_F(LandRows, EuroRateIsReadUnderTheRegionalSetting) {
  // The rate goes through its text: a database text with a decimal comma reads under the German
  // setting, and a number reads under either setting.
  EXPECT_FLOAT_EQ(
      openWith(landRow(1, Variant(uint8_t{0}), Variant("7,4604"), Variant()))->pfEuroKurs(),
      7.4604f);
  EXPECT_FLOAT_EQ(
      openWith(landRow(1, Variant(uint8_t{0}), Variant(1.95583), Variant()))->pfEuroKurs(),
      1.95583f);
  com::setRegional(com::RegionalSettings::english());
  EXPECT_FLOAT_EQ(
      openWith(landRow(1, Variant(uint8_t{0}), Variant(1.95583), Variant()))->pfEuroKurs(),
      1.95583f);
  EXPECT_FLOAT_EQ(
      openWith(landRow(1, Variant(uint8_t{0}), Variant("7.4604"), Variant()))->pfEuroKurs(),
      7.4604f);
}

TEST_F(LandRows, EmptyRateAndNullNumberReadAsZero) {
  auto land = openWith(landRow(3, Variant::null(), Variant::null(), Variant::null()));
  EXPECT_EQ(land->pfEuroKurs(), 0.0f);
  EXPECT_EQ(land->plLaendernummer(), 0);
  EXPECT_EQ(land->pbyKZ(), 0);
  EXPECT_EQ(openWith(landRow(3, Variant(""), Variant(""), Variant("")))->pfEuroKurs(), 0.0f);
}

TEST_F(LandRows, IndicatorAndNumberTakeTheLeadingNumberOfTheirText) {
  auto land = openWith(landRow(3, Variant("12 Stück"), Variant(), Variant("040a")));
  EXPECT_EQ(land->pbyKZ(), 12);
  EXPECT_EQ(land->plLaendernummer(), 40);
}

TEST_F(LandRows, EmptySetClearsTheProperties) {
  auto empty = com::createAs<OILandClassInterface>(kLandProgId);
  empty->psBezeichnung("vorher");
  bool read = true;
  empty->gOpenSet(read);
  EXPECT_TRUE(empty->pbNoRecord());
  EXPECT_EQ(empty->psBezeichnung(), "");
  EXPECT_EQ(empty->plID(), 0);
  EXPECT_EQ(empty->pfEuroKurs(), 0.0f);
}

class DetailsRows : public ScriptedServices {
 protected:
  com::ObjectPtr openWith(Variant validFrom, Variant group, Variant rate) {
    std::vector<Variant> row{Variant(int32_t{7}), std::move(validFrom), std::move(group),
                             std::move(rate)};
    results = [row](const std::string&) { return Result{3, {row}}; };
    com::ObjectPtr details = create(kDetailsProgId);
    open(details);
    return details;
  }
};

TEST_F(DetailsRows, ValidFromIsTheDayNumberRoundedHalfToEven) {
  const double day = com::dateSerial(2021, 7, 1);  // 44378, an even day number
  EXPECT_EQ(
      get(openWith(Variant::date(day + 0.5), Variant(), Variant()), "pdtGueltigAb").longValue(),
      44378);
  EXPECT_EQ(
      get(openWith(Variant::date(day + 1.5), Variant(), Variant()), "pdtGueltigAb").longValue(),
      44380);
  EXPECT_EQ(
      get(openWith(Variant::date(day + 0.75), Variant(), Variant()), "pdtGueltigAb").longValue(),
      44379);
}

TEST_F(DetailsRows, RateIsCurrencyOrTheIntegerZero) {
  const Variant day = Variant::date(com::dateSerial(2020, 7, 1));
  Variant rate =
      get(openWith(day, Variant(int32_t{1}), Variant::currency(160000)), "pcMossSteuersatz");
  EXPECT_EQ(rate.type(), com::VarType::Currency);
  EXPECT_EQ(rate.currencyValue().scaled, 160000);
  for (const Variant& none : {Variant::null(), Variant(""), Variant()}) {
    rate = get(openWith(day, Variant(int32_t{1}), none), "pcMossSteuersatz");
    EXPECT_EQ(rate.type(), com::VarType::Integer);
    EXPECT_EQ(rate.integerValue(), 0);
  }
}

TEST_F(DetailsRows, GroupIsTheLeadingNumberOfItsText) {
  const Variant day = Variant::date(com::dateSerial(2020, 7, 1));
  EXPECT_EQ(get(openWith(day, Variant(int32_t{2}), Variant()), "plLaendergruppe").longValue(), 2);
  EXPECT_EQ(get(openWith(day, Variant::null(), Variant()), "plLaendergruppe").longValue(), 0);
}

TEST_F(DetailsRows, EmptySetReadsZeros) {
  com::ObjectPtr details = create(kDetailsProgId);
  open(details);
  EXPECT_EQ(get(details, "pdtGueltigAb").longValue(), 0);
  EXPECT_EQ(get(details, "plLaendergruppe").longValue(), 0);
  EXPECT_EQ(get(details, "pcMossSteuersatz").integerValue(), 0);
}

class DbaRows : public ScriptedServices {
 protected:
  // A row with every yes/no code False except those in `trueColumns`.
  com::ObjectPtr openWith(Variant shortCode, std::vector<int32_t> trueColumns = {}) {
    std::vector<Variant> row{Variant(int32_t{501}),  Variant(int32_t{3}),  std::move(shortCode),
                             Variant(int32_t{2016}), Variant(int32_t{11}), Variant(int32_t{12}),
                             Variant(int32_t{13})};
    for (int32_t c = 7; c <= 27; ++c)
      row.emplace_back(std::find(trueColumns.begin(), trueColumns.end(), c) != trueColumns.end());
    results = [row](const std::string&) { return Result{27, {row}}; };
    com::ObjectPtr dba = create(kDbaProgId);
    open(dba);
    return dba;
  }
};

TEST_F(DbaRows, NumbersAndCodesReachTheirProperties) {
  com::ObjectPtr dba = openWith(Variant("F"), {7, 16, 27});
  EXPECT_EQ(get(dba, "plID").longValue(), 501);
  EXPECT_EQ(get(dba, "plLand_Id").longValue(), 3);
  EXPECT_EQ(get(dba, "plSTADAT").longValue(), 2016);
  EXPECT_EQ(get(dba, "plSTABSJ").longValue(), 11);
  EXPECT_EQ(get(dba, "plSTABSS").longValue(), 12);
  EXPECT_EQ(get(dba, "plSTAFPR").longValue(), 13);
  EXPECT_TRUE(get(dba, "pbSTAFRE").boolValue());   // column 7
  EXPECT_TRUE(get(dba, "pbSTOKA").boolValue());    // column 16
  EXPECT_TRUE(get(dba, "pbSTAPRO").boolValue());   // column 27
  EXPECT_FALSE(get(dba, "pbSTAANR").boolValue());  // column 8
  EXPECT_FALSE(get(dba, "pbSTAVOK").boolValue());  // column 26
}

TEST_F(DbaRows, CodesConvertFromNumbers) {
  std::vector<Variant> row{
      Variant(int32_t{1}), Variant(int32_t{3}), Variant("F"), Variant(int32_t{2016}),
      Variant(),           Variant(),           Variant()};
  for (int32_t c = 7; c <= 27; ++c) row.emplace_back(int16_t(c == 8 ? -1 : c == 9 ? 2 : 0));
  results = [row](const std::string&) { return Result{27, {row}}; };
  com::ObjectPtr dba = create(kDbaProgId);
  open(dba);
  EXPECT_TRUE(get(dba, "pbSTAANR").boolValue());
  EXPECT_TRUE(get(dba, "pbSTADIV").boolValue());
  EXPECT_FALSE(get(dba, "pbSTAFRE").boolValue());
  EXPECT_EQ(get(dba, "plSTABSJ").longValue(), 0);
}

TEST_F(DbaRows, AfiOnlyForTheExactShortCodeF) {
  EXPECT_TRUE(get(openWith(Variant("F")), "pbSTAAFI").boolValue());
  for (const Variant& code : {Variant("f"), Variant("FR"), Variant(""), Variant::null()})
    EXPECT_FALSE(get(openWith(code), "pbSTAAFI").boolValue());
  results = emptyResultFor;
  com::ObjectPtr empty = create(kDbaProgId);
  open(empty);
  EXPECT_FALSE(get(empty, "pbSTAAFI").boolValue());
}

TEST_F(ScriptedServices, StateRowReachesNameAndKey) {
  results = [](const std::string&) {
    return Result{2, {{Variant(int32_t{6}), Variant("Hessen"), Variant("HE")}}};
  };
  com::ObjectPtr state = create(kBundeslandProgId);
  open(state);
  EXPECT_EQ(get(state, "plID").longValue(), 6);
  EXPECT_EQ(get(state, "psName").stringValue(), "Hessen");
  EXPECT_EQ(get(state, "psKey").stringValue(), "HE");
}

// OILandDetails and OILandDBAClass set their column bound at creation and so have one empty row
// before any open, as wide as their statement; the other two have no row until the first open.
TEST_F(ScriptedServices, RowBufferBeforeTheFirstOpen) {
  for (auto [progId, columns] :
       {std::pair{kDetailsProgId, size_t{4}}, std::pair{kDbaProgId, size_t{28}}}) {
    com::ObjectPtr o = create(progId);
    EXPECT_EQ(get(o, "plID").longValue(), 0) << progId;
    oi(o).gEdit();
    ASSERT_EQ(recordSet().updated.size(), 1u);
    EXPECT_EQ(recordSet().updated[0].size(), columns) << progId;
  }
  for (const char* progId : {kLandProgId, kBundeslandProgId}) {
    com::ObjectPtr o = create(progId);
    EXPECT_EQ(errorOf([&] { get(o, "plID"); }).number(), com::err::TypeMismatch) << progId;
  }
}

// gNew and gEdit hand the row as it was read: typed properties set afterwards are not stored.
struct NoWriteBackCase {
  const char* name;
  const char* progId;
  Result result;
  std::vector<std::pair<const char*, Variant>> changes;
};

void PrintTo(const NoWriteBackCase& c, std::ostream* os) { *os << c.name; }

std::vector<NoWriteBackCase> noWriteBackCases() {
  std::vector<Variant> dba{Variant(int32_t{501}),  Variant(int32_t{3}), Variant("F"),
                           Variant(int32_t{2016}), Variant(int32_t{1}), Variant(int32_t{2}),
                           Variant(int32_t{3})};
  for (int32_t c = 7; c <= 27; ++c) dba.emplace_back(false);
  return {
      {"land",
       kLandProgId,
       Result{11, {landRow(14, Variant(uint8_t{1}), Variant(1.0), Variant(int32_t{38}))}},
       {{"psBezeichnung", Variant("Anders")},
        {"pbyKZ", Variant(uint8_t{9})},
        {"plLaendernummer", Variant(int32_t{1})}}},
      {"details",
       kDetailsProgId,
       Result{3,
              {{Variant(int32_t{7}), Variant::date(44378), Variant(int32_t{1}),
                Variant::currency(200000)}}},
       {{"plLaendergruppe", Variant(int32_t{5})}, {"pcMossSteuersatz", Variant::currency(10000)}}},
      {"dba",
       kDbaProgId,
       Result{27, {dba}},
       {{"pbSTAFRE", Variant(true)}, {"plSTADAT", Variant(int32_t{1999})}}},
      {"states",
       kBundeslandProgId,
       Result{2, {{Variant(int32_t{6}), Variant("Hessen"), Variant("HE")}}},
       {{"psName", Variant("Anders")}, {"psKey", Variant("XX")}}},
  };
}

class NoWriteBack : public ScriptedServices,
                    public ::testing::WithParamInterface<NoWriteBackCase> {};

TEST_P(NoWriteBack, EditAndNewStoreTheRowAsRead) {
  const NoWriteBackCase& c = GetParam();
  results = [r = c.result](const std::string&) { return r; };
  com::ObjectPtr o = create(c.progId);
  open(o);
  for (const auto& [member, value] : c.changes) let(o, member, value);
  oi(o).gEdit();
  oi(o).gNew();
  ASSERT_EQ(recordSet().updated.size(), 1u);
  ASSERT_EQ(recordSet().inserted.size(), 1u);
  const std::vector<Variant>& read = c.result.rows.at(0);
  for (size_t col = 1; col < read.size(); ++col) {
    EXPECT_TRUE(com::equals(recordSet().updated[0].at(col), read[col])) << "update column " << col;
    EXPECT_TRUE(com::equals(recordSet().inserted[0].at(col), read[col])) << "insert column " << col;
  }
}

INSTANTIATE_TEST_SUITE_P(CountryData, NoWriteBack, ::testing::ValuesIn(noWriteBackCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace countrydata::testing
