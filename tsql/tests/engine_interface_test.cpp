// What services see of the layer: the cursor's typed cells, count and rewind; the key a database
// made for an INSERT; a file opened as it is; a backup; translations and catalogue views kept
// while the schema stays, made again when it changes or a rollback takes them away; the
// interpreter's own whole-number arithmetic meaning what SQLite's does.
#include <filesystem>

#include "test_support.h"
#include "tsql/catalogue.h"

namespace tsql::testing {
namespace {

std::shared_ptr<Database> landDatabase() {
  auto db = Database::open(":memory:");
  db->execute(
      "CREATE TABLE Land (La_Id INT IDENTITY PRIMARY KEY, La_Name NVARCHAR(50) NULL, La_Satz MONEY "
      "NULL, "
      "La_Code UNIQUEIDENTIFIER NOT NULL DEFAULT NEWID())\n"
      "INSERT INTO Land (La_Name, La_Satz) VALUES (N'Österreich', 20), ('Malta', NULL), ('Zypern', "
      "19.5)");
  return db;
}

TEST(EngineCursor, CellsAreReadInTheirKindAndTheCountLeavesThePosition) {
  auto db = landDatabase();
  auto c = db->openCursor(
      "SELECT La_Id, La_Name, La_Satz, La_Id * 0.5 AS Halb FROM Land ORDER BY La_Id");
  ASSERT_EQ(c->columnCount(), 4);
  EXPECT_EQ(c->columns()[1].table, "Land");
  EXPECT_EQ(c->columns()[1].origin, "La_Name");
  ASSERT_TRUE(c->step());
  EXPECT_EQ(c->kind(0), Value::Kind::Integer);
  EXPECT_EQ(c->integer(0), 1);
  EXPECT_EQ(c->text(1), "Österreich");
  const CellView name = c->cell(1), rate = c->cell(2);
  EXPECT_EQ(name.kind, Value::Kind::Text);
  EXPECT_EQ(name.text, "Österreich");
  EXPECT_EQ(rate.kind, Value::Kind::Integer);
  EXPECT_EQ(rate.i, 20);
  EXPECT_EQ(c->kind(3), Value::Kind::Real);
  EXPECT_DOUBLE_EQ(c->real(3), 0.5);
  EXPECT_EQ(c->count(), 3);
  ASSERT_TRUE(c->step());
  EXPECT_TRUE(c->isNull(2));
  EXPECT_EQ(c->value(1), Value::str("Malta"));
  EXPECT_EQ(errorOfCall([&] { c->kind(4); }).number(), 9);
  c->rewind();
  EXPECT_EQ(errorOfCall([&] { c->kind(0); }).number(), 9);  // before the first row
  ASSERT_TRUE(c->step());
  EXPECT_EQ(c->integer(0), 1);
}

TEST(EngineCursor, AKeyTheDatabaseMadeIsReadBack) {
  auto db = landDatabase();
  db->execute("INSERT INTO Land (La_Name) VALUES ('Irland')");
  EXPECT_EQ(db->lastInsertedValue("Land", "La_Id"), Value::integer(4));
  EXPECT_EQ(db->lastInsertedValue("Land", "La_Code").text.size(), 36u);  // a new GUID
}

TEST(EngineCursor, ATranslationIsKeptUntilTheSchemaChanges) {
  auto db = landDatabase();
  EXPECT_EQ(db->openCursor("SELECT * FROM Land")->columnCount(), 4);
  db->execute("ALTER TABLE Land ADD La_Kurz CHAR(2) NULL");
  auto c = db->openCursor("SELECT * FROM Land");
  EXPECT_EQ(c->columnCount(), 5);
  EXPECT_EQ(c->columns()[4].name, "La_Kurz");
  db->execute("SET DATEFORMAT mdy");
  db->execute(
      "CREATE TABLE Tag (Tg_Datum DATETIME NOT NULL)\nINSERT INTO Tag VALUES ('2021-07-01')");
  const std::string select = "SELECT COUNT(*) FROM Tag WHERE Tg_Datum = '07/01/2021'";
  auto mdy = db->openCursor(select);
  ASSERT_TRUE(mdy->step());
  EXPECT_EQ(mdy->integer(0), 1);
  db->execute("SET DATEFORMAT dmy");
  auto dmy = db->openCursor(select);  // the same text read day first: 7 January
  ASSERT_TRUE(dmy->step());
  EXPECT_EQ(dmy->integer(0), 0);
}

TEST(EngineCatalogue, CatalogueViewsComeBackAfterARollbackTookThemAway) {
  auto db = landDatabase();
  db->beginTransaction();
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM sys.tables WHERE name = 'Land'"), (Rows{{"1"}}));
  db->rollback();
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM sys.tables WHERE name = 'Land'"), (Rows{{"1"}}));
  auto c = db->openCursor(
      "SELECT name FROM sys.columns WHERE object_id = OBJECT_ID('Land') ORDER BY column_id");
  ASSERT_TRUE(c->step());
  EXPECT_EQ(c->text(0), "La_Id");
}

TEST(EngineCatalogue, TheViewDescribesTablesKeysAndRelations) {
  auto db = landDatabase();
  db->execute(
      "CREATE TABLE Stadt (St_Id INT NOT NULL PRIMARY KEY, La_Id INT NULL REFERENCES Land (La_Id) "
      "ON DELETE SET NULL)\n"
      "CREATE UNIQUE INDEX UX_Stadt_Land ON Stadt (La_Id, St_Id)");
  Catalogue catalogue(*db);
  EXPECT_EQ(catalogue.tableName("stadt"), "Stadt");
  EXPECT_FALSE(catalogue.tableName("Dorf").has_value());
  EXPECT_EQ(catalogue.primaryKey("Stadt"), std::vector<std::string>{"St_Id"});
  ASSERT_EQ(catalogue.foreignKeys("Stadt").size(), 1u);
  EXPECT_EQ(catalogue.foreignKeys("Stadt")[0].onDelete, "SET NULL");
  bool found = false;
  for (const auto& i : catalogue.indexes("Stadt"))
    found = found || (i.unique && sameColumns(i.columns, {"la_id", "ST_ID"}));
  EXPECT_TRUE(found);
  EXPECT_TRUE(catalogue.key("Land", "La_Id").generated);
  EXPECT_FALSE(catalogue.key("Stadt", "St_Id").rowKey);  // INT, not the row number
  EXPECT_FALSE(catalogue.key("Stadt", "La_Id").soleKey);
  EXPECT_EQ(catalogue.column("Land", "la_satz")->declaredType, "MONEY");
}

TEST(EngineFiles, AnExistingFileIsReadAsItIsAndBackedUp) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "tsql_engine_files";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "suite.db").string(), copy = (dir / "copy.db").string();
  EXPECT_EQ(errorOfCall([&] { Database::open(file, Database::OpenMode::Existing); }).number(),
            4060);
  EXPECT_FALSE(std::filesystem::exists(file));
  {
    auto db = Database::open(file);
    db->execute("CREATE TABLE Land (La_Id INT NOT NULL PRIMARY KEY)\nINSERT INTO Land VALUES (7)");
  }
  const auto written = std::filesystem::last_write_time(file);
  backupDatabase(file, copy);
  auto db = Database::open(copy, Database::OpenMode::Existing);
  EXPECT_EQ(query(*db, "SELECT La_Id FROM Land"), (Rows{{"7"}}));
  EXPECT_EQ(std::filesystem::last_write_time(file), written);
  EXPECT_NE(errorOfCall([&] {
              backupDatabase((dir / "none.db").string(), (dir / "none-copy.db").string());
            }).number(),
            0);
  EXPECT_FALSE(std::filesystem::exists(dir / "none-copy.db"));
}

TEST(EngineInterpreter, WholeNumberArithmeticOfVariablesMeansWhatSqliteMakesOfIt) {
  auto db = Database::open(":memory:");
  struct Case {
    const char* batch;
    Rows result;
  } cases[] = {
      {"DECLARE @i INT = 0\nWHILE @i < 1000 SET @i = @i + 1\nSELECT @i", {{"1000"}}},
      {"DECLARE @i INT = NULL\nSELECT @i + 1", {{"NULL"}}},
      {"DECLARE @i INT = NULL\nIF @i < 5 SELECT 1 ELSE SELECT 2", {{"2"}}},
      {"DECLARE @i INT = 7, @j INT = -3\nSELECT @i * @j - -@j", {{"-24"}}},
      {"DECLARE @i INT = 5\nIF @i <> 5 SELECT 1 ELSE IF @i >= 5 SELECT 2", {{"2"}}},
      {"DECLARE @s VARCHAR(5) = '4'\nSELECT @s + 1", {{"5"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(query(*db, c.batch), c.result) << c.batch;
  EXPECT_EQ(errorOf(*db, "DECLARE @i INT = 5\nSELECT @i / 0").number(), 8134);
  // beyond 64 bits the arithmetic is SQLite's, which the layer checks
  EXPECT_EQ(errorOf(*db, "DECLARE @i BIGINT = 9223372036854775807\nSELECT @i + 1").number(), 8115);
}

}  // namespace
}  // namespace tsql::testing
