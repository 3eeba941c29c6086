// An installed tree works on its own: the tree is installed to a fresh prefix, and the installed
// component shell, started outside the build tree and without TALVEX_SERVER_PATH, creates server
// objects by program id and by class identifier from the servers installed beside it. Servers
// built only for tests are not installed, so no installed host can load them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_support/shell.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBuild = TALVEX_BUILD_DIR;

// One install for all checks: the tree is large, and each test runs in a process of its own.
TEST(InstalledTree, WorksWithoutAnySettingAndHoldsNoTestServer) {
  if (!fs::exists(kBuild / "bin" / "oi")) GTEST_SKIP() << "needs the whole tree built";
  const fs::path prefix =
      fs::temp_directory_path() / ("talvex-install-" + std::to_string(getpid()));
  fs::remove_all(prefix);
  struct RemovedAtEnd {
    fs::path p;
    ~RemovedAtEnd() { fs::remove_all(p); }
  } removed{prefix};  // also when a check fails
  auto installed = test_support::shell("'" TALVEX_CMAKE_COMMAND "' --install '" + kBuild.string() +
                                       "' --prefix '" + prefix.string() + "' 2>&1");
  ASSERT_EQ(installed.status, 0) << installed.out;

  fs::path script = prefix / "create.oi";
  std::ofstream(script)
      << "Print TypeName(CreateObject(\"dbpatch2102.CDBUpdate\"))\n"
         "Print TypeName(CreateObject(\"{f8f923db-210a-457f-a07d-a1d51fdcb034}\"))\n";
  auto created =
      test_support::shell("cd / && env -u TALVEX_SERVER_PATH '" + (prefix / "bin" / "oi").string() +
                          "' '" + script.string() + "' 2>&1");
  EXPECT_EQ(created.status, 0) << created.out;
  EXPECT_EQ(created.out, "CDBUpdate\nCDBUpdate\n");

  EXPECT_TRUE(fs::exists(prefix / "lib" / "libcom.so"));
  EXPECT_TRUE(fs::exists(prefix / "lib" / "dbpatch2102.so"));
  for (const auto& e : fs::directory_iterator(prefix / "lib")) {
    std::string name = e.path().filename().string();
    EXPECT_FALSE(name.starts_with("comtest") || name.starts_with("notaserver") ||
                 name.starts_with("dbpatch99"))
        << name << " is a test server";
  }
}

}  // namespace
