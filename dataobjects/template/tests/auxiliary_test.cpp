// The helpers of the classes: an object opened by a filter and closed on every path, auxiliary
// objects made for one call or kept for the object's life, and the (code, text) tables.
#include "dataobjects/auxiliary.h"

#include "dataobjects/codetable.h"
#include "sample_class.h"

namespace sample {
namespace {

TEST_F(SampleTest, WithSetClosesTheSetAfterTheBodyAndAfterEachFailure) {
  services.recordSets.setup([](service_doubles::ScriptedRecordSet& r) { r.setResult(rows(3)); });
  auto o = make();
  o->wlNumber = 4;
  EXPECT_EQ(o->withSet("#psName# = 'x'", false, [&] { return o->psName; }), "Name1");
  EXPECT_EQ(com::toString(rs().log.last("glOpen").args[0]),
            "Select S.Id AS plID, S.Name AS psName, S.Nr AS plNumber FROM Sample S WHERE S.Name = "
            "'x' ORDER BY S.Name");
  EXPECT_FALSE(rs().isOpen());

  // The body fails; then the close itself fails as well: the body's error is the one that comes.
  rs().log.failOn("gClose", com::Error(7, "test", "close failed"));
  com::Error e = errorOf(
      [&] { o->withSet("", true, [&]() -> int { com::raise(5, "test", "body failed"); }); });
  EXPECT_EQ(e.description(), "body failed");
  EXPECT_EQ(rs().log.count("gClose"), 2u);  // after the first body, and on the failing path

  // A filter that does not translate: nothing is opened, nothing is left open.
  rs().log.clear();
  EXPECT_EQ(errorOf([&] { o->withSet("#Nix# = 1", true, [] { return 0; }); }).number(), 50099);
  EXPECT_EQ(rs().log.count("glOpen"), 0u);
}

TEST_F(SampleTest, AnAuxiliaryObjectIsReleasedAlsoWhenItsUseFails) {
  std::weak_ptr<OISampleClass> seen;
  com::Error e = errorOf([&] {
    dataobjects::withAuxiliary(make(), [&](OISampleClass& helper) -> int {
      seen = std::static_pointer_cast<OISampleClass>(helper.shared_from_this());
      helper.openSet();
      com::raise(5, "test", "use failed");
    });
  });
  EXPECT_EQ(e.description(), "use failed");
  EXPECT_TRUE(seen.expired());
  EXPECT_EQ(rs().log.count("gClose"), 0u);  // left to the object's own release
}

TEST_F(SampleTest, AKeptObjectIsClosedQuietlyWithItsOwner) {
  {
    dataobjects::Kept<OISampleClass> kept;
    kept.reset(make());
    kept->openSet();
    rs().log.failOn("gClose", com::Error(7, "test", "close failed"));
  }
  EXPECT_EQ(rs().log.count("gClose"), 1u);
  { dataobjects::Kept<OISampleClass> never; }  // nothing created, nothing to close
}

TEST(CodeTable, TextOfACodeAndTheCheckOfASetter) {
  using com::Variant;
  const Variant table =
      dataobjects::codeTable({{Variant(uint8_t{1}), "eins"}, {Variant(uint8_t{4}), "vier"}});
  EXPECT_EQ(table.array().ubound(1), 1);
  EXPECT_EQ(table.array().at({1}).array().at({0}).type(), com::VarType::Byte);
  EXPECT_EQ(dataobjects::textOfCode(table, Variant(int16_t{4}))->stringValue(), "vier");
  EXPECT_FALSE(dataobjects::textOfCode(table, Variant(int16_t{2})));
  EXPECT_FALSE(dataobjects::textOfCode(Variant("no table"), Variant(int16_t{1})));

  const bs::ProgramFile program{"sampledata", 21, 2, 0};
  dataobjects::checkCode(table, Variant(uint8_t{1}), program, "pbyArt");
  com::Error e =
      errorOf([&] { dataobjects::checkCode(table, Variant(uint8_t{3}), program, "pbyArt"); });
  EXPECT_EQ(e.number(), dataobjects::errnum::InvalidValue);
  EXPECT_EQ(e.description(), "Ungültiger Wert für Property [pbyArt]");
}

}  // namespace
}  // namespace sample
