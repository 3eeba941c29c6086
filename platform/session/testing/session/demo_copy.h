#pragma once
// For tests: an in-memory demo database copied from a file that the first test of a build made.
// Making the demo database runs the schema and, for an installed one, the whole update of the
// release: the slow part of most tests. The file is made once per test program and way of making
// (its name carries the program's and the libraries' sizes and times, so a rebuild makes it
// anew), under the build's temporary folder, and each test gets its own copy of it in memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "session/session.h"
#include "tsql/database.h"

namespace session::testing {

namespace detail {

// What the demo database depends on: the test program and the libraries in the server folder.
inline std::size_t buildStamp() {
  namespace fs = std::filesystem;
  std::size_t stamp = 0;
  auto mix = [&](const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return;
    const std::string fact = file.string() + ":" + std::to_string(st.st_size) + ":" +
                             std::to_string(st.st_mtim.tv_sec) + "." +
                             std::to_string(st.st_mtim.tv_nsec);
    stamp = stamp * 1000003u ^ std::hash<std::string>{}(fact);
  };
  std::error_code ec;
  mix(fs::read_symlink("/proc/self/exe", ec));
  if (const char* servers = std::getenv("TALVEX_SERVER_PATH"))
    for (const auto& entry : fs::directory_iterator(servers, ec))
      if (entry.is_regular_file(ec)) mix(entry.path());
  return stamp;
}

}  // namespace detail

inline std::shared_ptr<tsql::Database> copyOfDemoDatabase(
    session::Creation how = session::Creation::Installed) {
  namespace fs = std::filesystem;
  const fs::path folder = ::testing::TempDir();
  const std::string kind = how == session::Creation::Installed ? "installed" : "before-update";
  const fs::path made =
      folder / ("demo-" + kind + "-" + std::to_string(detail::buildStamp()) + ".sqlite");
  if (!fs::exists(made)) {
    // Made under a name of this process and renamed, so that tests running at once never read
    // a half-made file.
    const fs::path part = made.string() + "." + std::to_string(::getpid());
    session::createDatabase(":memory:", true, how)->copyTo(part.string());
    std::error_code ec;
    fs::rename(part, made, ec);
    if (ec) fs::remove(part, ec);
  }
  return tsql::Database::openInMemoryCopy(made.string());
}

}  // namespace session::testing
