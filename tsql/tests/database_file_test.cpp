// Recognising a database of the layer before opening it: every kind of file, read without a
// byte of it or beside it changing, also while another connection holds rows in its log.
#include "tsql/database_file.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "test_support.h"

namespace tsql::testing {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class DatabaseFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // a folder per test: ctest runs them at the same time
    dir_ = fs::path(::testing::TempDir()) /
           (std::string("tsql_database_file_") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  fs::path text(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
    return dir_ / name;
  }
  fs::path foreign(const std::string& name, const char* journal) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open((dir_ / name).c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           (std::string("PRAGMA journal_mode = ") + journal +
                            "; CREATE TABLE t (x); INSERT INTO t VALUES (1)")
                               .c_str(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    return dir_ / name;
  }
  fs::path dir_;
};

TEST_F(DatabaseFile, EveryKindIsToldWithoutChangingTheFile) {
  {
    auto db = Database::open((dir_ / "layer.db").string());
    db->execute("CREATE TABLE Land (La_Id INT PRIMARY KEY)");
  }
  fs::create_directories(dir_ / "folder.db");
  const struct {
    fs::path file;
    DatabaseFileKind kind;
  } cases[] = {
      {dir_ / "missing.db", DatabaseFileKind::Missing},
      {text("empty.db", ""), DatabaseFileKind::Empty},
      {text("short.db", "SQLite"), DatabaseFileKind::NotADatabase},
      {text("text.db", std::string(200, 'x')), DatabaseFileKind::NotADatabase},
      {text("torn.db", std::string("SQLite format 3\0", 16) + std::string(200, '\xff')),
       DatabaseFileKind::NotADatabase},
      {dir_ / "folder.db", DatabaseFileKind::NotADatabase},
      {foreign("rollback.db", "DELETE"), DatabaseFileKind::ForeignDatabase},
      {foreign("wal.db", "WAL"), DatabaseFileKind::ForeignDatabase},
      {dir_ / "layer.db", DatabaseFileKind::LayerDatabase},
  };
  for (const auto& c : cases) {
    const std::string before = fs::is_regular_file(c.file) ? bytesOf(c.file) : "";
    // the layer's writers keep their -wal and -shm beside the file; the others have none
    std::map<std::string, bool> besideBefore;
    for (const char* beside : {"-wal", "-shm", "-journal"})
      besideBefore[beside] = fs::exists(c.file.string() + beside);
    EXPECT_EQ(inspectDatabaseFile(c.file.string()), c.kind) << c.file;
    if (fs::is_regular_file(c.file)) EXPECT_EQ(bytesOf(c.file), before) << c.file;
    for (const auto& [beside, was] : besideBefore) {
      EXPECT_EQ(fs::exists(c.file.string() + beside), was) << c.file << beside;
      if (c.kind != DatabaseFileKind::LayerDatabase) EXPECT_FALSE(was) << c.file << beside;
    }
  }
}

TEST_F(DatabaseFile, ALayerDatabaseWhoseCatalogueIsStillInTheLogIsKnown) {
  // A database just made by another connection that is still open: its tables are in the
  // write-ahead log, not yet in the file.
  const std::string file = (dir_ / "fresh.db").string();
  auto maker = Database::open(file);
  ASSERT_TRUE(fs::exists(file + "-wal"));
  EXPECT_EQ(inspectDatabaseFile(file), DatabaseFileKind::LayerDatabase);
  maker->execute("CREATE TABLE Land (La_Id INT PRIMARY KEY)");
  EXPECT_EQ(inspectDatabaseFile(file), DatabaseFileKind::LayerDatabase);
}

}  // namespace
}  // namespace tsql::testing
