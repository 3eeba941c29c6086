// The CMake package of an installed tree: the example host (examples/taxkey_host) configures with
// find_package(TalvexComponents 21.2) against a tree installed to a temporary prefix, builds, and
// creates a tax-key object by program id from the servers installed there; a host asking for
// another release is refused at configure time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support/shell.h"

namespace {

namespace fs = std::filesystem;
using test_support::quoted;
using test_support::shell;

const fs::path kBuild = TALVEX_BUILD_DIR;

// Configures the host project in `source` against `prefix` and builds it in `build`; the output
// of both steps.
test_support::ShellResult buildHost(const fs::path& source, const fs::path& build,
                                    const fs::path& prefix) {
  return shell("'" TALVEX_CMAKE_COMMAND "' -S " + quoted(source) + " -B " + quoted(build) +
               " -G '" TALVEX_GENERATOR "' -DCMAKE_CXX_COMPILER='" TALVEX_CXX_COMPILER
               "' -DCMAKE_CXX_FLAGS='" TALVEX_HOST_FLAGS "' -DCMAKE_PREFIX_PATH=" +
               quoted(prefix) + " 2>&1 && '" TALVEX_CMAKE_COMMAND "' --build " + quoted(build) +
               " 2>&1");
}

TEST(CMakePackage, TheExampleHostBuildsAgainstAnInstalledTreeAndCreatesATaxKeyObject) {
  if (!fs::exists(kBuild / "bin" / "oi")) GTEST_SKIP() << "needs the whole tree built";
  test_support::TemporaryFolder folder("talvex-cmake-package");
  const fs::path prefix = folder.path() / "installed";
  auto installed = shell("'" TALVEX_CMAKE_COMMAND "' --install " + quoted(kBuild) + " --prefix " +
                         quoted(prefix) + " 2>&1");
  ASSERT_EQ(installed.status, 0) << installed.out;
  for (const char* header : {"com/object.h", "com/registry.h", "rowsetcore/oiinterface.h",
                             "countrydata/oilandclass.h", "updatehost/idbupdate.h"})
    EXPECT_TRUE(fs::exists(prefix / "include" / header)) << header;

  auto host = buildHost(TALVEX_SOURCE_DIR "/examples/taxkey_host", folder.path() / "host", prefix);
  ASSERT_EQ(host.status, 0) << host.out;

  // A database with the demo data, made by the installed shell; the host takes it from the
  // platform's setting and finds the servers beside the installed component library.
  const fs::path db = folder.path() / "demo.sqlite";
  auto created = shell("env -u TALVEX_SERVER_PATH " + quoted(prefix / "bin" / "oi") +
                       " --database " + quoted(db) + " </dev/null 2>&1");
  ASSERT_EQ(created.status, 0) << created.out;
  auto run = shell("cd / && env -u TALVEX_SERVER_PATH TALVEX_DATABASE=" + quoted(db) + " " +
                   quoted(folder.path() / "host" / "taxkey_host") + " 2>&1");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "2\tUmsatzsteuer ermäßigter Satz\n");

  // The package is release 21.2: a host that needs 21.3 is told so when it is configured.
  const fs::path later = folder.path() / "later";
  fs::create_directories(later);
  std::ofstream(later / "CMakeLists.txt")
      << "cmake_minimum_required(VERSION 3.25)\nproject(later LANGUAGES CXX)\n"
         "find_package(TalvexComponents 21.3 CONFIG REQUIRED)\n";
  auto refused = buildHost(later, folder.path() / "later-build", prefix);
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.out.find("21.2.0"), std::string::npos) << refused.out;
}

}  // namespace
