// What the template derives from a column table: the select list, the row read and write, the
// name markers, access by name and the key and property lists, with the irregular entries a
// table must express (a name in one direction only, a value by name that is not the typed
// property, a column read by no name, another table per mode, lists out of column order).
#include "sample_class.h"

namespace sample {
namespace {

// Two modes: 0 reads key, name, rate and a column no property reads; 1 reads key, rate and a
// flag, knows "Flag" by name only in this mode, and lists its properties in its own order.
class OIModalClass final : public dataobjects::DataObject {
 public:
  explicit OIModalClass(const ClassTraits& t = olderTraits()) : DataObject(t) {}
  const com::MemberTable& members() const override {
    static const com::MemberTable table = dataobjects::memberTable(
        "_OIModalClass", {dataobjects::interfaceProperties(), dataobjects::interfaceMethods()});
    return table;
  }

  int32_t weModus = 0;
  std::string psName;
  double pdRate = 0;
  bool pbFlag = false;
  int32_t wlSelector = 0;

 private:
  void initSQL() override {
    msSelect = selectList();
    msFrom = "M";
  }
  const dataobjects::ColumnTable* columnTable() const override {
    using dataobjects::column;
    using dataobjects::named;
    using M = OIModalClass;
    auto rate = [] {
      return column("M.Rate AS pdRate, ", &M::pdRate)
          .names({"pdRate", "Rate"})
          .readsAs(
              [](M& m) { return Variant(std::to_string(static_cast<int>(m.pdRate * 100)) + " %"); })
          .marker("M.Rate")
          .listed()
          .key("Rate");
    };
    static const dataobjects::ColumnTable mode0{
        .columns = {column("M.Id AS plID, ").markers({"plID", "ID"}, "M.Id"),
                    column("M.Name AS psName, ", &M::psName)
                        .names({"psName", "Name"})
                        .writes({"psName"})
                        .listed(),
                    rate(), column("M.Extra AS Extra").markers({"Extra"}, "M.Extra"),
                    named(&M::wlSelector).writes({"wlSelector"})},
        .writesRow = true};
    static const dataobjects::ColumnTable mode1{
        .columns = {column("M.Id AS plID, "), rate().notWritten(),
                    column("M.Flag AS pbFlag", &M::pbFlag).names({"Flag"}).listed()},
        .properties = std::vector<std::string>{"Flag", "pdRate"},
        .keysWithoutID = true,
        .writesRow = true,
        .markersIgnoreCase = true,
        .lookupRaisesUnknown = true};
    return weModus == 1 ? &mode1 : &mode0;
  }
};

class ColumnTableTest : public SampleTest {
 protected:
  std::shared_ptr<OIModalClass> openedIn(int32_t mode, std::vector<Variant> row) {
    services.recordSets.setup([row](service_doubles::ScriptedRecordSet& r) {
      r.setResult(service_doubles::Result{static_cast<int32_t>(row.size()) - 1, {row}});
    });
    auto o = std::make_shared<OIModalClass>();
    o->weModus = mode;
    o->openSet();
    return o;
  }
  static std::vector<std::string> names(const Variant& list) {
    std::vector<std::string> out;
    for (const Variant& v : list.array().elements()) out.push_back(v.stringValue());
    return out;
  }
};

TEST_F(ColumnTableTest, SelectListIsTheFragmentsOfTheModeInOrder) {
  auto o = openedIn(0, {Variant(1), Variant("a"), Variant("0.5"), Variant("x")});
  EXPECT_EQ(o->statement(),
            "Select M.Id AS plID, M.Name AS psName, M.Rate AS pdRate, M.Extra AS Extra FROM M");
  o = openedIn(1, {Variant(1), Variant("0.5"), Variant("1")});
  EXPECT_EQ(o->statement(), "Select M.Id AS plID, M.Rate AS pdRate, M.Flag AS pbFlag FROM M");
}

TEST_F(ColumnTableTest, RowReadFillsThePropertiesOfTheModeByTheirKind) {
  auto o = openedIn(0, {Variant(1), Variant("Erster"), Variant("0.25"), Variant("x")});
  EXPECT_EQ(o->psName, "Erster");
  EXPECT_DOUBLE_EQ(o->pdRate, 0.25);
  EXPECT_FALSE(o->pbFlag);
  o = openedIn(1, {Variant(1), Variant(""), Variant("2")});
  EXPECT_EQ(o->psName, "");  // not a column of this mode
  EXPECT_DOUBLE_EQ(o->pdRate, 0);
  EXPECT_TRUE(o->pbFlag);  // a Boolean is a number other than 0
}

TEST_F(ColumnTableTest, RowWriteSkipsTheKeyAndColumnsNotWritten) {
  auto o = openedIn(0, {Variant(7), Variant("a"), Variant("0.5"), Variant("x")});
  o->psName = "b";
  o->pdRate = 0.75;
  o->gEdit();
  ASSERT_EQ(rs().updated.size(), 1u);
  const auto& row = rs().updated[0];
  EXPECT_EQ(row[0].longValue(), 7);
  EXPECT_EQ(row[1].stringValue(), "b");
  EXPECT_EQ(row[2].type(), com::VarType::Double);
  EXPECT_EQ(row[3].stringValue(), "x");  // read by no property, so written by none

  o = openedIn(1, {Variant(7), Variant("0.5"), Variant("0")});
  o->pdRate = 0.75;
  o->pbFlag = true;
  o->gEdit();
  const auto& row1 = rs().updated.back();
  EXPECT_EQ(row1[1].stringValue(), "0.5");
  EXPECT_EQ(row1[2].type(), com::VarType::Boolean);
}

TEST_F(ColumnTableTest, ByNameFollowsEachDirectionsNamesAndTheModesTable) {
  auto o = openedIn(0, {Variant(1), Variant("a"), Variant("0.5"), Variant("x")});
  std::string name = "Name";
  EXPECT_EQ(o->pvProperty(name).stringValue(), "a");
  o->pvProperty(name = "psName", Variant("b"));
  EXPECT_EQ(o->psName, "b");
  // Read under its short name, written only under the property's.
  EXPECT_EQ(errorOf([&] { o->pvProperty(name = "Name", Variant("c")); }).number(), 50099);
  // The value by name differs from the typed property.
  EXPECT_EQ(o->pvProperty(name = "Rate").stringValue(), "50 %");
  o->pvProperty(name = "pdRate", Variant("0,125"));  // converted under the regional settings
  EXPECT_DOUBLE_EQ(o->pdRate, 0.125);
  // A column read by no name, a selector written but not read.
  EXPECT_EQ(errorOf([&] { o->pvProperty(name = "Extra"); }).number(), 50099);
  o->pvProperty(name = "wlSelector", Variant(5));
  EXPECT_EQ(o->wlSelector, 5);
  EXPECT_EQ(errorOf([&] { o->pvProperty(name = "wlSelector"); }).number(), 50099);
  // A name of one mode only.
  EXPECT_EQ(errorOf([&] { o->pvProperty(name = "Flag"); }).number(), 50099);
  o = openedIn(1, {Variant(1), Variant("0.5"), Variant("1")});
  EXPECT_EQ(o->pvProperty(name = "Flag").type(), com::VarType::Boolean);
}

TEST_F(ColumnTableTest, MarkersFollowTheModesTableAndItsCase) {
  auto o = openedIn(0, {Variant(1), Variant("a"), Variant("0.5"), Variant("x")});
  o->setFilter("#Rate# > 1 AND #Extra# = 'x'", true);
  o->openSet();
  EXPECT_EQ(o->statement(),
            "Select M.Id AS plID, M.Name AS psName, M.Rate AS pdRate, M.Extra AS Extra FROM M "
            "WHERE M.Rate > 1 AND M.Extra = 'x'");
  // Names compare with case in mode 0; its unknown name gets the remapping's line only.
  com::Error e = errorOf([&] { o->setFilter("#rate# > 1", true); });
  EXPECT_EQ(e.description(), "unbekannte Property [rate]");
  EXPECT_EQ(e.source(),
            stamp() +
                "sampledata\r\nOISampleClass.msRemapProperty\r\nOISampleClass.msRemapProperties"
                "\r\nOISampleClass.gSetFilter");

  o->weModus = 1;
  o->setOrder("#RATE#");
  o->openSet();
  EXPECT_EQ(o->statement(),
            "Select M.Id AS plID, M.Rate AS pdRate, M.Flag AS pbFlag FROM M ORDER BY M.Rate");
  // Mode 1's look-up raises the error itself: one line of its own before the remapping's.
  e = errorOf([&] { o->setFilter("#Name# = 'a'", true); });
  EXPECT_EQ(e.source(),
            stamp() +
                "sampledata\r\nOISampleClass.msRemapProperty\r\nOISampleClass.msRemapProperty"
                "\r\nOISampleClass.msRemapProperties\r\nOISampleClass.gSetFilter");
}

TEST_F(ColumnTableTest, ListsFollowTheColumnsOrTheTablesOwnOrder) {
  auto o = std::make_shared<OIModalClass>();
  EXPECT_EQ(names(o->pvGetKeys()), (std::vector<std::string>{"ID", "Rate"}));
  EXPECT_EQ(names(o->pvGetProperties()), (std::vector<std::string>{"plID", "psName", "pdRate"}));
  o->weModus = 1;
  EXPECT_EQ(names(o->pvGetKeys()), (std::vector<std::string>{"Rate"}));
  EXPECT_EQ(names(o->pvGetProperties()), (std::vector<std::string>{"plID", "Flag", "pdRate"}));
}

}  // namespace
}  // namespace sample
