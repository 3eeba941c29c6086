// Error chains exactly as callers receive them.
#include "errorhandling/errorhandling.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace bs {
namespace {

const ProgramFile kTaxkeydata{"taxkeydata", 21, 2, 0};
const std::string kStamp = "002100020000|taxkeydata|";

com::Error caught(const std::function<void()>& f) {
  try {
    f();
  } catch (const com::Error& e) {
    return e;
  }
  ADD_FAILURE() << "no error raised";
  return com::Error(0, {}, {});
}

[[noreturn]] void serviceFails() {
  throw com::Error(91, "rowsetcore.RecordSetClass700", "Objektvariable nicht festgelegt");
}

// A class of the older generation: its private step is called from a public operation.
struct OlderClass {
  ErrorRoutine routine = ErrorRoutine::olderClass(kTaxkeydata, "OIStSchlClass");
  void mUpdateProperties() {
    routine.run("mUpdateProperties", [] { serviceFails(); });
  }
  void gMove() {
    routine.run("gMove", [&] { mUpdateProperties(); });
  }
};

TEST(ErrorChainTest, StampFirstSourceAndOneLinePerHandler) {
  OlderClass c;
  com::Error e = caught([&] { c.gMove(); });
  EXPECT_EQ(e.number(), 91);
  EXPECT_EQ(e.description(), "Objektvariable nicht festgelegt");
  EXPECT_EQ(
      e.source(),
      kStamp +
          "rowsetcore.RecordSetClass700\r\nOIStSchlClass.mUpdateProperties\r\nOIStSchlClass.gMove");
}

TEST(ErrorChainTest, NewerClassNamesTheProgramFileInEveryLine) {
  ErrorRoutine r = ErrorRoutine::newerClass({"countrydata", 21, 2, 0}, "OILandClass");
  com::Error e = caught([&] { r.run("gOpenSet", [] { com::raise(com::err::TypeMismatch); }); });
  EXPECT_EQ(e.number(), 13);
  EXPECT_EQ(e.source(), "002100020000|countrydata|Runtime\r\ncountrydata.OILandClass.gOpenSet");
  EXPECT_EQ(e.description(), "Type mismatch");
}

TEST(ErrorChainTest, NoSecondStampAcrossProgramFiles) {
  // The error passes a countrydata object first, then a taxkeydata object.
  ErrorRoutine inner = ErrorRoutine::newerClass({"countrydata", 1, 0, 3}, "OILandClass");
  ErrorRoutine outer = ErrorRoutine::newerClass(kTaxkeydata, "OISteuerSatzClass");
  com::Error e = caught([&] {
    outer.run("pvMossLaender", [&] { inner.run("pvMossLaender", [] { serviceFails(); }); });
  });
  EXPECT_EQ(e.source(),
            "000100000003|countrydata|rowsetcore.RecordSetClass700\r\ncountrydata.OILandClass."
            "pvMossLaender"
            "\r\ntaxkeydata.OISteuerSatzClass.pvMossLaender");
}

TEST(ErrorChainTest, SourceStampedOutsideGetsNoSecondStamp) {
  com::Error e(5, "000700080009|basicsvc|Global", "x");
  BS_gStampVersion(e, kTaxkeydata);
  EXPECT_EQ(e.source(), "000700080009|basicsvc|Global");
  com::Error fresh(5, "a|b", "x");  // a "|" elsewhere is no stamp
  BS_gStampVersion(fresh, kTaxkeydata);
  EXPECT_EQ(fresh.source(), kStamp + "a|b");
}

TEST(ErrorChainTest, AddContextWithInfoAndLine) {
  com::Error e = caught([] {
    try {
      throw com::Error(-2147217900, "tsql", "Falsche Syntax");
    } catch (...) {
      BS_gAddContext(kTaxkeydata, "mOpenRecordset", "OISteuerSatzClass", true,
                     "Set moTLRecordSet = New sqlbridge.CRecordset", 120);
    }
  });
  EXPECT_EQ(e.number(), -2147217900);
  EXPECT_EQ(e.source(), kStamp + "tsql\r\ntaxkeydata.OISteuerSatzClass.mOpenRecordset (Zeile 120)");
  EXPECT_EQ(e.description(), "Falsche Syntax\r\n\r\nSet moTLRecordSet = New sqlbridge.CRecordset");
}

TEST(ErrorChainTest, AddContextWithoutInfoOrLineLeavesDescription) {
  com::Error e = caught([] {
    try {
      com::raise(com::err::Overflow);
    } catch (...) {
      BS_gAddContext(kTaxkeydata, "gNew", "OIStSchlFremdClass");
    }
  });
  EXPECT_EQ(e.source(), kStamp + "Runtime\r\ntaxkeydata.OIStSchlFremdClass.gNew");
  EXPECT_EQ(e.description(), "Overflow");
  com::Error returned(0, {}, {});
  try {
    com::raise(com::err::Overflow);
  } catch (...) {
    returned = BS_gAddContext(kTaxkeydata, "gNew", "OIStSchlFremdClass", false);
  }
  EXPECT_EQ(returned.source(), e.source());
}

TEST(ErrorChainTest, ModuleRoutine) {
  ErrorRoutine convert = ErrorRoutine::module(kTaxkeydata, "BSConvertierung.");
  ErrorRoutine service = ErrorRoutine::module(kTaxkeydata, "OIServiceBas.");
  EXPECT_EQ(convert.contextLine("BS_gsTPFormat"), "BSConvertierung.BS_gsTPFormat");
  com::Error e = caught(
      [&] { service.run("OI_gbValueInList", [] { com::raise(com::err::SubscriptOutOfRange); }); });
  EXPECT_EQ(e.source(), kStamp + "Runtime\r\nOIServiceBas.OI_gbValueInList");
}

TEST(ErrorChainTest, HandlerStepRunsFirstAndMayExtendTheDescription) {
  ErrorRoutine r = ErrorRoutine::newerClass(kTaxkeydata, "OIStSchlZuordClass");
  bool cleanedUp = false;
  com::Error e = caught([&] {
    r.run(
        "gOpenSet", [] { com::raise(13); },
        [&](com::Error& err) {
          cleanedUp = true;
          err.setDescription(err.description() + "\r\n\r\nSELECT 1");
        });
  });
  EXPECT_TRUE(cleanedUp);
  EXPECT_EQ(e.description(), "Type mismatch\r\n\r\nSELECT 1");
  EXPECT_EQ(e.source(), kStamp + "Runtime\r\ntaxkeydata.OIStSchlZuordClass.gOpenSet");
}

TEST(ErrorChainTest, ErrorInsideTheHandlerReplacesTheFirst) {
  ErrorRoutine r = ErrorRoutine::newerClass(kTaxkeydata, "X");
  com::Error e = caught([&] {
    r.run(
        "gEdit", [] { com::raise(13); }, [](com::Error&) { com::raise(91); });
  });
  EXPECT_EQ(e.number(), 91);
  EXPECT_EQ(e.source(), "Runtime");
}

TEST(ErrorChainTest, OtherExceptionsBecomeErrors) {
  ErrorRoutine r = ErrorRoutine::olderClass(kTaxkeydata, "OIStSchlClass");
  com::Error e = caught([&] { r.run("gFind", [] { throw std::runtime_error("kaputt"); }); });
  EXPECT_EQ(e.number(), com::err::InternalError);
  EXPECT_EQ(e.description(), "kaputt");
  EXPECT_EQ(e.source(), kStamp + "Runtime\r\nOIStSchlClass.gFind");
  com::Error m = caught([&] { r.run("gFind", [] { throw std::bad_alloc(); }); });
  EXPECT_EQ(m.number(), com::err::OutOfMemory);
}

TEST(ErrorChainTest, ResultPassesThroughWhenNothingFails) {
  ErrorRoutine r = ErrorRoutine::olderClass(kTaxkeydata, "OIStSchlClass");
  EXPECT_EQ(r.run("plCount", [] { return 7; }), 7);
}

TEST(ProgramFileTest, ThisProgramFileComesFromTheBuild) {
  ProgramFile p = BS_THIS_PROGRAM_FILE;
  EXPECT_EQ(versionStamp(p), "002100020007|bstest|");
  EXPECT_TRUE(hasVersionStamp(versionStamp(p)));
}

}  // namespace
}  // namespace bs
