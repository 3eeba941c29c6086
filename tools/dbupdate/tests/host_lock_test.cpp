#include "host_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "test_folder.h"

namespace dbupdate {
namespace {

TEST(HostLock, ASecondHostIsRefusedAtOnceAndTold) {
  TestFolder folder;
  const auto db = folder.path() / "demo.sqlite";
  HostLock first(db);
  EXPECT_TRUE(HostLock::isHeld(db));
  try {
    HostLock second(db);
    FAIL() << "the second lock was granted";
  } catch (const DatabaseLocked& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("is being updated by another dbupdate"), std::string::npos) << text;
    EXPECT_NE(text.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << text;
  }
}

TEST(HostLock, TwoNamesOfOneDatabaseShareItsLock) {
  TestFolder folder;
  const auto db = folder.path() / "demo.sqlite";
  std::ofstream(db) << "x";
  std::filesystem::create_symlink(db, folder.path() / "verweis.sqlite");
  HostLock first(db);
  EXPECT_THROW(HostLock second(folder.path() / "verweis.sqlite"), DatabaseLocked);
  EXPECT_THROW(HostLock third(folder.path() / "." / "demo.sqlite"), DatabaseLocked);
}

TEST(HostLock, TheLockGoesWithItsHolder) {
  TestFolder folder;
  const auto db = folder.path() / "demo.sqlite";
  { HostLock first(db); }
  EXPECT_FALSE(HostLock::isHeld(db));
  EXPECT_NO_THROW(HostLock again(db));
}

// A host that dies without cleaning up (killed) leaves no lock behind.
TEST(HostLock, AKilledHolderLeavesNoLock) {
  TestFolder folder;
  const auto db = folder.path() / "demo.sqlite";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    try {
      HostLock held(db);
      char c = 1;
      (void)!::write(ready[1], &c, 1);
      ::pause();
    } catch (...) {
    }
    ::_exit(1);  // without the lock: the parent reads the end of the pipe and fails
  }
  // Only the child holds the write end now: a child that ends before it writes ends the read.
  ::close(ready[1]);
  char c = 0;
  const ssize_t got = ::read(ready[0], &c, 1);
  ::close(ready[0]);
  if (got != 1) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    FAIL() << "the child did not take the lock";
  }
  EXPECT_TRUE(HostLock::isHeld(db));
  EXPECT_THROW(HostLock second(db), DatabaseLocked);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_FALSE(HostLock::isHeld(db));
  EXPECT_NO_THROW(HostLock after(db));
}

}  // namespace
}  // namespace dbupdate
