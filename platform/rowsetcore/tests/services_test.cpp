// The trace object and the system list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "com/registry.h"
#include "rowsetcore/oiinterface.h"
#include "rowsetcore/systemlist.h"
#include "rowsetcore/trace.h"
#include "session/session.h"

namespace rowsetcore {
namespace {

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session::reset();
    file = std::filesystem::temp_directory_path() /
           ("rowsetcore_trace_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(file);
  }
  void TearDown() override {
    std::filesystem::remove(file);
    session::reset();
  }
  std::string contents() const {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path file;
};

TEST_F(TraceTest, FlagsComeFromTheSessionSetting) {
  auto trace = com::createAs<Trace>(kTraceProgId);
  EXPECT_EQ(trace->plTraceFlags(), 0);
  session::setTraceFlags(kTraceDataObjects);
  EXPECT_EQ(trace->plTraceFlags(), 0x40);
}

TEST_F(TraceTest, EachCallWritesOneLineWithSourceAndText) {
  session::setTraceFile(file.string());
  auto trace = com::createAs<Trace>(kTraceProgId);
  int32_t level = 64;
  std::string source = "taxkeydata.OISteuerSatzClass", text = "gOpenSet\r\nSELECT 1\r\n";
  trace->gTrace(level, source, text);
  std::string second = "gCloseSet";
  trace->gTrace(level, source, second);
  const std::string out = contents();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
  EXPECT_NE(out.find("[64] taxkeydata.OISteuerSatzClass: gOpenSet  SELECT 1"), std::string::npos)
      << out;
  EXPECT_NE(out.find("taxkeydata.OISteuerSatzClass: gCloseSet\n"), std::string::npos) << out;
}

TEST(SystemListTest, ListsEveryForeignSystemOfTheEnumerationByValue) {
  auto list = com::createAs<SystemList>(kSystemListProgId);
  com::Variant v = list->pvSystems();
  const com::Array& a = v.array();
  EXPECT_EQ(a.lbound(), 0);
  ASSERT_EQ(a.ubound(), eSystem_Foreign8 - eSystem_Foreign1);
  for (int32_t i = 0; i <= a.ubound(); ++i) {
    const com::Array& entry = a.at({i}).array();
    EXPECT_EQ(entry.at({0}).longValue(), eSystem_Foreign1 + i);
    EXPECT_EQ(entry.at({1}).stringValue(), "Fremdsystem " + std::to_string(eSystem_Foreign1 + i));
  }
}

}  // namespace
}  // namespace rowsetcore
