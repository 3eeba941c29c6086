// The Debian package as an operator meets it: cpack makes it from the build tree; its fields
// declare the runtime dependencies; it holds the programs, libraries, servers, manual pages,
// completions and the CMake package under /opt/talvex, links to them from /usr, and no server
// built for tests; unpacked under a temporary root (dpkg -x) the programs run from there, the
// manual opens through its link and the completions load.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "test_support/shell.h"

namespace {

namespace fs = std::filesystem;
using test_support::quoted;
using test_support::shell;

const fs::path kBuild = TALVEX_BUILD_DIR;
const fs::path kSource = TALVEX_SOURCE_DIR;

std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// "./opt/talvex/bin/oi" of every entry of the package, links as "PATH -> TARGET".
std::set<std::string> entriesOf(const fs::path& deb) {
  auto listed = shell("dpkg-deb -c " + quoted(deb));
  EXPECT_EQ(listed.status, 0);
  std::set<std::string> entries;
  std::istringstream in(listed.out);
  static const std::regex line(R"(^\S+\s+\S+\s+\d+\s+\S+\s+\S+\s+(.*)$)");
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (std::regex_match(l, m, line)) entries.insert(m[1].str());
  }
  return entries;
}

TEST(DebianPackage, InstallsTheTreeUnderOnePrefixAndRunsFromAnUnpackedRoot) {
  if (!fs::exists(kBuild / "bin" / "oi")) GTEST_SKIP() << "needs the whole tree built";
  test_support::TemporaryFolder folder("talvex-debian-package");
  auto packed = shell("cd " + quoted(kBuild) + " && '" TALVEX_CPACK_COMMAND "' -G DEB -B " +
                      quoted(folder.path() / "out") + " 2>&1");
  ASSERT_EQ(packed.status, 0) << packed.out;
  fs::path deb;
  for (const auto& e : fs::directory_iterator(folder.path() / "out"))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << packed.out;

  auto fields = shell("dpkg-deb -f " + quoted(deb) + " Package Version Depends");
  EXPECT_NE(fields.out.find("Package: talvex-components\n"), std::string::npos) << fields.out;
  EXPECT_NE(fields.out.find("Version: 21.2.0\n"), std::string::npos) << fields.out;
  for (const char* dependency : {R"(libsqlite3-0 \(>= [0-9.]+\))", R"(libfmt[0-9]+\b)",
                                 R"(libreadline[0-9]+\b)", R"(libstdc\+\+6\b)"})
    EXPECT_TRUE(std::regex_search(fields.out, std::regex(dependency)))
        << dependency << " in " << fields.out;

  const std::set<std::string> entries = entriesOf(deb);
  for (const char* file :
       {"./opt/talvex/bin/dbupdate", "./opt/talvex/bin/oi", "./opt/talvex/lib/libcom.so",
        "./opt/talvex/lib/libtsql.so", "./opt/talvex/lib/libsession.so",
        "./opt/talvex/lib/taxkeydata.so", "./opt/talvex/lib/countrydata.so",
        "./opt/talvex/lib/dbpatch2102.so", "./opt/talvex/lib/rowsetcore.so",
        "./opt/talvex/share/man/man1/dbupdate.1.gz", "./opt/talvex/share/man/man1/oi.1.gz",
        "./opt/talvex/share/bash-completion/completions/dbupdate",
        "./opt/talvex/share/bash-completion/completions/oi", "./opt/talvex/include/com/object.h",
        "./opt/talvex/lib/cmake/TalvexComponents/TalvexComponentsConfig.cmake",
        "./usr/bin/dbupdate -> ../../opt/talvex/bin/dbupdate",
        "./usr/bin/oi -> ../../opt/talvex/bin/oi",
        "./usr/share/man/man1/dbupdate.1.gz -> ../../../../opt/talvex/share/man/man1/dbupdate.1.gz",
        "./usr/share/bash-completion/completions/oi -> "
        "../../../../opt/talvex/share/bash-completion/completions/oi"})
    EXPECT_TRUE(entries.contains(file)) << file;
  for (const std::string& e : entries) {
    const bool underPrefix = e.starts_with("./opt/");
    const bool linkFromUsr =
        e.starts_with("./usr/") && (e.ends_with("/") || e.find(" -> ../") != std::string::npos);
    EXPECT_TRUE(underPrefix || linkFromUsr) << e;
    const std::string name = fs::path(e).filename().string();
    EXPECT_FALSE(name.starts_with("comtest") || name.starts_with("notaserver") ||
                 name.starts_with("dbpatch99"))
        << e << " is a test server";
  }

  const fs::path root = folder.path() / "root";
  auto unpacked = shell("dpkg -x " + quoted(deb) + " " + quoted(root) + " 2>&1");
  ASSERT_EQ(unpacked.status, 0) << unpacked.out;
  // The programs as a user starts them, through the links, with no setting of the build.
  const std::string clean =
      "cd / && env -u TALVEX_SERVER_PATH -u TALVEX_DATABASE "
      "-u TALVEX_INSTALLATION_TYPE ";
  auto program = [&](const std::string& name) { return clean + quoted(root / "usr/bin" / name); };

  auto version = shell(program("dbupdate") + " --version 2>&1");
  EXPECT_EQ(version.status, 0) << version.out;
  EXPECT_TRUE(version.out.starts_with("dbupdate 21.2.0\nUpdate module dbpatch2102: builds 21.02.1"))
      << version.out;

  // Without a database named, the demo database in the prefix's demo folder.
  auto status = shell(program("dbupdate") + " status 2>&1");
  EXPECT_EQ(status.status, 0) << status.out;
  std::smatch named;
  ASSERT_TRUE(std::regex_search(status.out, named, std::regex("Database:  (.*)\n"))) << status.out;
  const fs::path demo = named[1].str();
  EXPECT_EQ(demo.parent_path(), root / "opt/talvex/demo");
  EXPECT_NE(status.out.find("dbpatch2102  builds up to"), std::string::npos) << status.out;
  EXPECT_FALSE(fs::exists(demo)) << "status creates nothing";

  // The README's example, on a database the unpacked shell creates as an installation does
  // (which runs the update of the package's module through its update host).
  const fs::path examples = kSource / "tools/oi/examples";
  auto example = shell(program("oi") + " --database " + quoted(folder.path() / "oi.sqlite") + " " +
                       quoted(examples / "readme.oi") + " 2>/dev/null");
  EXPECT_EQ(example.status, 1);  // its last statement fails, on purpose
  EXPECT_EQ(example.out, fileText(examples / "readme.out"));

  auto manual =
      shell("MANWIDTH=200 man -l " + quoted(root / "usr/share/man/man1/dbupdate.1.gz") + " 2>&1");
  EXPECT_EQ(manual.status, 0) << manual.out;
  EXPECT_NE(manual.out.find("dbupdate - bring a suite database up to date"), std::string::npos)
      << manual.out;
  // man finds the page in the manual folder of /usr, through its link to the package's page.
  auto found = shell("MANPATH=" + quoted(root / "usr/share/man") + " man -w oi 2>&1");
  EXPECT_EQ(found.out, (root / "opt/talvex/share/man/man1/oi.1.gz").string() + "\n");

  auto completion =
      shell("bash -c " +
            quoted("source " + quoted(root / "usr/share/bash-completion/completions/dbupdate") +
                   " && complete -p dbupdate"));
  EXPECT_EQ(completion.out, "complete -F _dbupdate dbupdate\n");
}

}  // namespace
