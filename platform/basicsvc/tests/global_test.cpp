// The global object: the context text of an object creation and the installation type.
#include "basicsvc/global.h"

#include <gtest/gtest.h>

#include "com/registry.h"
#include "session/session.h"

namespace basicsvc {
namespace {

class GlobalTest : public ::testing::Test {
 protected:
  void SetUp() override { session::reset(); }
  void TearDown() override { session::reset(); }
};

TEST_F(GlobalTest, CommandContextNamesTheLibraryAndTheStatement) {
  auto g = com::createAs<Global>(kGlobalProgId);
  std::string library = "sqlbridge.dll", statement = "Set moTLRecordSet = New sqlbridge.CRecordset";
  const std::string text = g->gsGetCommandContext(library, statement);
  EXPECT_NE(text.find("sqlbridge.dll"), std::string::npos) << text;
  EXPECT_NE(text.find("Set moTLRecordSet = New sqlbridge.CRecordset"), std::string::npos) << text;
}

TEST_F(GlobalTest, InstallationTypeIsTheSessionSettingUnderBothNames) {
  auto g = com::createAs<Global>(kGlobalProgId);
  EXPECT_EQ(g->plInstallationType(), 0);
  session::setInstallationType(1);
  EXPECT_EQ(g->plInstallationType(), 1);
  EXPECT_EQ(com::getProperty(*g, "plInstallationType").longValue(), 1);
  EXPECT_EQ(com::call(*g, "glInstallationType").longValue(), 1);
}

}  // namespace
}  // namespace basicsvc
