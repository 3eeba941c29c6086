#include "database_files.h"

#include <gtest/gtest.h>

#include "sqlite_file.h"
#include "test_folder.h"

namespace dbupdate {
namespace {

namespace fs = std::filesystem;

// A WAL database whose last rows are still in the write-ahead log while `writer` is open.
struct WalDatabase {
  explicit WalDatabase(const fs::path& file) : writer(file) {
    writer.exec(
        "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
        "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT);"
        "INSERT INTO t (name) VALUES ('vorher'), ('auch vorher');");
  }
  SqliteFile writer;
};

TEST(DatabaseFiles, TheBackupIsOneFileWithEveryCommittedRow) {
  TestFolder folder;
  const fs::path db = folder.path() / "demo.sqlite";
  WalDatabase source(db);
  ASSERT_TRUE(fs::exists(db.string() + "-wal"));
  const fs::path backup = folder.path() / "demo.backup.sqlite";
  backupDatabase(db, backup);
  EXPECT_FALSE(fs::exists(backup.string() + "-wal"));
  SqliteFile copy(backup, true);
  EXPECT_EQ(copy.number("SELECT COUNT(*) FROM t"), 2);
  EXPECT_EQ(copy.text("SELECT name FROM t WHERE id = 2"), "auch vorher");
}

TEST(DatabaseFiles, AFailedBackupLeavesNoFile) {
  TestFolder folder;
  const fs::path backup = folder.path() / "nowhere" / "x.sqlite";
  EXPECT_THROW(backupDatabase(folder.path() / "missing.sqlite", backup), std::runtime_error);
  EXPECT_FALSE(fs::exists(backup));
}

TEST(DatabaseFiles, BackupNamesStandBesideTheDatabaseAndNeverRepeat) {
  TestFolder folder;
  const fs::path db = folder.path() / "demo.sqlite";
  const auto when = std::chrono::system_clock::now();
  const fs::path first = backupPathFor(db, when);
  EXPECT_EQ(first.parent_path(), folder.path());
  EXPECT_TRUE(first.filename().string().starts_with("demo.backup-")) << first;
  EXPECT_EQ(first.extension(), ".sqlite");
  std::ofstream(first) << "x";
  const fs::path second = backupPathFor(db, when);
  EXPECT_NE(first, second);
  EXPECT_EQ(second.parent_path(), folder.path());
}

TEST(DatabaseFiles, TheDryRunCopyHoldsTheDataAndTheOriginalStaysByteForByte) {
  TestFolder folder;
  const fs::path db = folder.path() / "demo.sqlite";
  WalDatabase source(db);
  const std::string mainBefore = fileBytes(db), walBefore = fileBytes(db.string() + "-wal");
  fs::path copyFolder;
  {
    DryRunCopy copy(db);
    copyFolder = copy.database().parent_path();
    EXPECT_NE(copyFolder, folder.path());
    SqliteFile work(copy.database());
    EXPECT_EQ(work.number("SELECT COUNT(*) FROM t"), 2);
    work.exec("DELETE FROM t; CREATE TABLE neu (x INT);");
  }
  EXPECT_FALSE(fs::exists(copyFolder));
  EXPECT_EQ(fileBytes(db), mainBefore);
  EXPECT_EQ(fileBytes(db.string() + "-wal"), walBefore);
  EXPECT_EQ(source.writer.number("SELECT COUNT(*) FROM t"), 2);
}

TEST(DatabaseFiles, TheLogStandsBesideTheDatabase) {
  EXPECT_EQ(defaultLogPathFor("/daten/kanzlei.sqlite"), fs::path("/daten/kanzlei.update.log"));
}

}  // namespace
}  // namespace dbupdate
