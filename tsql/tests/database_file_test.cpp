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

// The reader runs SQLite's own SQL on a layer database (its indexes use the layer's collation),
// checks the pages and copies the file, and nothing beside the original changes.
TEST_F(DatabaseFile, TheReaderQueriesChecksAndCopiesAFileAndAddsNothingBesideIt) {
  const std::string file = (dir_ / "layer.db").string();
  {
    auto db = Database::open(file);
    db->execute(
        "CREATE TABLE Land (La_Id INT PRIMARY KEY, La_Name VARCHAR(40));"
        "CREATE INDEX ixName ON Land (La_Name);"
        "INSERT INTO Land VALUES (1, 'Österreich'), (2, 'Deutschland')");
  }
  const std::string before = bytesOf(file);
  // the layer's writer keeps its -wal and -shm beside the file; the reader adds nothing to them
  std::map<std::string, bool> besideBefore;
  for (const char* beside : {"-wal", "-shm", "-journal"})
    besideBefore[beside] = fs::exists(file + beside);
  const std::string copy = (dir_ / "copy.db").string();
  {
    DatabaseFileReader reader(file);
    const auto rows = reader.rows("SELECT La_Id, La_Name FROM Land WHERE La_Name = 'ÖSTERREICH'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], Value::integer(1));
    EXPECT_EQ(rows[0][1], Value::str("Österreich"));
    EXPECT_EQ(errorOfCall([&] { reader.rows("SELECT La_Nr FROM Land"); }).description(),
              "no such column: La_Nr");
    EXPECT_EQ(reader.damage(), "");
    reader.copyInto(copy, DatabaseFileReader::CopyJournal::Own);
  }
  EXPECT_EQ(bytesOf(file), before);
  for (const auto& [beside, was] : besideBefore) {
    EXPECT_EQ(fs::exists(file + beside), was) << beside;
    EXPECT_FALSE(fs::exists(copy + beside)) << beside;  // a file of its own
  }
  EXPECT_EQ(DatabaseFileReader(copy).rows("SELECT COUNT(*) FROM Land")[0][0], Value::integer(2));
  EXPECT_EQ(errorOfCall([&] { DatabaseFileReader((dir_ / "none.db").string()); }).number(), 4060);
  EXPECT_FALSE(fs::exists(dir_ / "none.db"));

  // a page of the index overwritten: the check names what it found
  const int64_t page = DatabaseFileReader(copy)
                           .rows("SELECT rootpage FROM sqlite_schema WHERE name = 'ixName'")[0][0]
                           .i;
  const int64_t size = DatabaseFileReader(copy).rows("PRAGMA page_size")[0][0].i;
  {
    std::fstream f(copy, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((page - 1) * size);
    const std::string junk(static_cast<size_t>(size), '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  EXPECT_NE(DatabaseFileReader(copy).damage(), "");
}

}  // namespace
}  // namespace tsql::testing
