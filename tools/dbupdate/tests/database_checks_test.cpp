// The checks a run makes before it touches a file: each bad input is refused with a message that
// says what is wrong, and the files stay as they were.
#include "database_checks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "host_lock.h"
#include "sqlite_file.h"
#include "test_folder.h"

namespace dbupdate {
namespace {

namespace fs = std::filesystem;

// The message of the HostError that `f` raises ("" when it raises none).
template <class F>
std::string refusal(F&& f) {
  try {
    f();
  } catch (const HostError& e) {
    return e.what();
  }
  return "";
}

void writeText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(DatabaseChecks, ANamedDatabaseNeedsAFolderThatExistsTheDemoDatabaseDoesNot) {
  TestFolder folder;
  HostPaths named{folder.path() / "vertippt" / "kanzlei.sqlite", false, {}};
  EXPECT_NE(refusal([&] {
              requireDatabaseFolder(named);
            }).find("the folder " + (folder.path() / "vertippt").string() + " of the database"),
            std::string::npos);
  HostPaths demo{folder.path() / "demo" / "demo.sqlite", true, {}};
  EXPECT_EQ(refusal([&] { requireDatabaseFolder(demo); }), "");
  named.database = folder.path() / "kanzlei.sqlite";
  EXPECT_EQ(refusal([&] { requireDatabaseFolder(named); }), "");
  EXPECT_FALSE(fs::exists(folder.path() / "vertippt"));
}

TEST(DatabaseChecks, AnUpdateNeedsAWritableFileAReadOnlyOneIsOnlyRead) {
  TestFolder folder;
  const fs::path db = folder.path() / "kanzlei.sqlite";
  EXPECT_EQ(refusal([&] { requireDatabaseFile(db, true); }), "") << "a missing file is created";
  writeText(db, "x");
  EXPECT_EQ(refusal([&] { requireDatabaseFile(db, true); }), "");
  // Without any write permission the file counts as read-only for every user, root included.
  fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_NE(refusal([&] { requireDatabaseFile(db, true); }).find("is read-only"),
            std::string::npos);
  EXPECT_EQ(refusal([&] { requireDatabaseFile(db, false); }), "") << "a dry run only reads it";
  EXPECT_NE(refusal([&] { requireDatabaseFile(folder.path(), false); }).find("but a folder"),
            std::string::npos);
}

TEST(DatabaseChecks, AFileThatIsNoSuiteDatabaseIsRefusedAndStaysAsItWas) {
  TestFolder folder;
  const fs::path text = folder.path() / "notizen.txt";
  writeText(text, "keine Datenbank");
  const fs::path other = folder.path() / "andere.sqlite";
  SqliteFile(other).exec("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1);");
  const auto before = folder.contents();
  for (const fs::path& file : {text, other}) {
    const std::string why = refusal([&] { requireSuiteDatabase(file, "/daten/gezeigt.sqlite"); });
    EXPECT_NE(why.find("/daten/gezeigt.sqlite is no suite database"), std::string::npos) << why;
    EXPECT_NE(why.find("nothing was changed"), std::string::npos) << why;
  }
  EXPECT_EQ(folder.contents(), before) << "no journal file left, no byte changed";
  EXPECT_EQ(refusal([&] { requireSuiteDatabase(folder.path() / "neu.sqlite", "neu"); }), "");
}

TEST(DatabaseChecks, TheLogMustBeAFileOfItsOwn) {
  TestFolder folder;
  const fs::path db = folder.path() / "kanzlei.sqlite";
  writeText(db, "x");
  fs::create_symlink(db, folder.path() / "verweis.sqlite");
  for (const fs::path& log :
       {db, fs::path(db.string() + "-wal"), HostLock::lockFileOf(db),
        folder.path() / "." / "kanzlei.sqlite", folder.path() / "verweis.sqlite"})
    EXPECT_NE(refusal([&] { requireSeparateLog(log, db); }).find("would overwrite the database"),
              std::string::npos)
        << log;
  EXPECT_NE(refusal([&] { requireSeparateLog(folder.path(), db); }).find("is a folder"),
            std::string::npos);
  EXPECT_NE(refusal([&] {
              requireSeparateLog(folder.path() / "fehlt" / "u.log", db);
            }).find("does not exist"),
            std::string::npos);
  EXPECT_EQ(refusal([&] { requireSeparateLog(folder.path() / "kanzlei.update.log", db); }), "");
}

}  // namespace
}  // namespace dbupdate
