// A database file: created when missing, write-ahead log, and everything the layer keeps in it
// (procedures, named constraints) still there after opening it again.
#include <filesystem>

#include "test_support.h"

namespace tsql::testing {
namespace {

// A database file in an empty folder of its own.
std::string freshFile(const std::string& folder, const std::string& name) {
  auto dir = std::filesystem::path(::testing::TempDir()) / folder;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

TEST(FileDatabase, KeepsTablesProceduresAndConstraintsAcrossOpens) {
  std::string file = freshFile("tsql_file_database", "suite.db");
  {
    auto db = Database::open(file);
    EXPECT_EQ(db->path(), file);
    EXPECT_EQ(rawQuery(*db, "PRAGMA journal_mode"), (Rows{{"wal"}}));
    // keys enforced, commits durable at checkpoints (a writer of another process is waited for
    // by the layer's own busy handler, which a stop of the batch ends too)
    EXPECT_EQ(rawQuery(*db, "SELECT * FROM pragma_foreign_keys, pragma_synchronous"),
              (Rows{{"1", "1"}}));
    db->execute(
        "CREATE TABLE Land (La_Id INT IDENTITY PRIMARY KEY, La_Name NVARCHAR(50) CONSTRAINT "
        "DF_Land_Name DEFAULT 'neu')\n"
        "GO\nCREATE PROCEDURE dbo.LandNeu @Name NVARCHAR(50) AS INSERT INTO Land (La_Name) VALUES "
        "(@Name)");
    db->execute("EXEC dbo.LandNeu 'Malta'");
  }
  // the writer kept its log, emptied, and the log's index beside the file, for readers
  // without write access
  EXPECT_EQ(std::filesystem::file_size(file + "-wal"), 0u);
  EXPECT_TRUE(std::filesystem::exists(file + "-shm"));
  auto db = Database::open(file);
  db->execute("EXEC LandNeu @Name = N'Zypern'");
  EXPECT_EQ(query(*db, "SELECT La_Id, La_Name FROM Land ORDER BY La_Id"),
            (Rows{{"1", "Malta"}, {"2", "Zypern"}}));
  EXPECT_EQ(query(*db, "SELECT o.name, o.type FROM sys.objects o ORDER BY o.name"),
            (Rows{{"DF_Land_Name", "D"}, {"Land", "U"}, {"LandNeu", "P"}, {"PK_Land", "PK"}}));
  db->execute("ALTER TABLE Land DROP CONSTRAINT DF_Land_Name");
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM sys.default_constraints"), (Rows{{"0"}}));
}

TEST(FileDatabase, TablesWrittenBehindTheLayerJoinTheCatalogueOnOpen) {
  std::string file = freshFile("tsql_file_database_raw", "raw.db");
  {
    auto db = Database::open(file);
    sqlite3_exec(connectionOf(*db), "CREATE TABLE Roh (Id INTEGER PRIMARY KEY, Name TEXT)", nullptr,
                 nullptr, nullptr);
  }
  auto db = Database::open(file);
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM sys.tables WHERE name = 'Roh'"), (Rows{{"1"}}));
  EXPECT_EQ(query(*db, "SELECT CASE WHEN COL_LENGTH('Roh', 'Name') IS NULL THEN 0 ELSE 1 END"),
            (Rows{{"1"}}));
}

}  // namespace
}  // namespace tsql::testing
