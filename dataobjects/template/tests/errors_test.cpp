// The error routine of both generations: stamp once, one context line per handler, the statement
// added to a failing open where the generation does so.
#include "sample_class.h"

namespace sample {
namespace {

TEST_F(SampleTest, ServiceErrorInsideMoveCarriesStampSourceAndOneLine) {
  auto o = opened(20, 8);
  rs().log.failOn(
      "glMove", com::Error(91, "rowsetcore.RecordSetClass700", "Objektvariable nicht festgelegt"));
  com::Error e = errorOf([&] { o->move(rowsetcore::action::Last); });
  EXPECT_EQ(e.number(), 91);
  EXPECT_EQ(e.description(), "Objektvariable nicht festgelegt");
  EXPECT_EQ(e.source(), stamp() + "rowsetcore.RecordSetClass700\r\nOISampleClass.gMove");
}

TEST_F(SampleTest, NewerGenerationNamesTheProgramFileInEveryLine) {
  services.recordSets.setup([](service_doubles::ScriptedRecordSet& r) { r.setResult(rows(20)); });
  auto o = make(newerTraits());
  o->openSet();
  rs().log.failOn("glMove", com::Error(5, "x", "y"));
  com::Error e = errorOf([&] { o->move(rowsetcore::action::Last); });
  EXPECT_EQ(e.source(), stamp() + "x\r\nsampledata.OISampleClass.gMove");
}

TEST_F(SampleTest, AnErrorWithAStampGetsNoSecondOne) {
  auto o = opened(20, 8);
  rs().log.failOn("glMove", com::Error(5, "000100020003|other|src\r\nOther.gX", "y"));
  com::Error e = errorOf([&] { o->move(rowsetcore::action::Last); });
  EXPECT_EQ(e.source(), "000100020003|other|src\r\nOther.gX\r\nOISampleClass.gMove");
}

TEST_F(SampleTest, ErrorInTheRowReadCarriesItsOwnLineFirst) {
  service_doubles::Result r = rows(10);
  r.rows[8][2] = Variant(1e12);  // no Long: the first row of the second block fails to read
  services.recordSets.setup([r](service_doubles::ScriptedRecordSet& s) { s.setResult(r); });
  auto o = make();
  o->openSet();
  for (int i = 0; i < 7; ++i) o->move(rowsetcore::action::Next);
  com::Error e = errorOf([&] { o->move(rowsetcore::action::Next); });
  EXPECT_EQ(e.number(), com::err::Overflow);
  EXPECT_EQ(e.source(), stamp() + std::string(com::kRuntimeSource) +
                            "\r\nOISampleClass.mUpdateProperties\r\nOISampleClass.gMove");
}

TEST_F(SampleTest, FailingOpenAddsTheStatementOnlyInTheNewerGeneration) {
  auto older = opened(1, 8);
  rs().log.failOn("glOpen", com::Error(-2147217900, "tsql", "Syntaxfehler"));
  com::Error e = errorOf([&] { older->openSet(); });
  EXPECT_EQ(e.description(), "Syntaxfehler");
  EXPECT_EQ(e.source(), stamp() + "tsql\r\nOISampleClass.gOpenSet");

  auto newer = make(newerTraits());
  rs().log.failOn("glOpen", com::Error(-2147217900, "tsql", "Syntaxfehler"));
  e = errorOf([&] { newer->openSet(); });
  EXPECT_EQ(e.description(),
            "Syntaxfehler\r\n\r\nSELECT S.Id AS plID, S.Name AS psName, S.Nr AS plNumber FROM "
            "Sample S ORDER BY S.Name");
  EXPECT_EQ(e.source(), stamp() + "tsql\r\nsampledata.OISampleClass.gOpenSet");
}

TEST_F(SampleTest, FailingCreationOfTheRecordSetFailsTheObject) {
  services.recordSets.failCreation(com::Error(429, "com", "Komponente"));
  com::Error e = errorOf([&] { make(); });
  EXPECT_EQ(e.number(), 429);
}

}  // namespace
}  // namespace sample
