// OUTPUT of INSERT, UPDATE and DELETE with SQL Server's answers: the new identity values, the
// values before and after an UPDATE (also through a join), deleted rows, expressions over both,
// an empty change, INTO a table variable and a table, @@ROWCOUNT, and what cannot be bound.
#include <algorithm>

#include "test_support.h"

namespace tsql::testing {
namespace {

class OutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::open(":memory:");
    db->execute(R"(
      CREATE TABLE Artikel (Id INT IDENTITY PRIMARY KEY, Name NVARCHAR(20) NOT NULL, Preis DECIMAL(9,2) NULL, Stand DATETIME NULL)
      CREATE TABLE Archiv (ArtikelId INT, Name NVARCHAR(20), Geloescht DATETIME)
      CREATE TABLE Gruppe (ArtikelName NVARCHAR(20), Aufschlag INT)
      INSERT INTO Artikel (Name, Preis) VALUES ('Stift', 1.5), ('Block', 3), ('Mappe', NULL)
      INSERT INTO Gruppe VALUES ('block', 10), ('Mappe', 20))");
  }
  std::shared_ptr<Database> db;
};

TEST_F(OutputTest, EachStatementToTheCaller) {
  struct Case {
    const char* sql;
    std::vector<std::string> columns;
    Rows rows;
  };
  const Case cases[] = {
      {"INSERT INTO Artikel (Name, Preis, Stand) OUTPUT inserted.Id, inserted.Name, inserted.Stand "
       "VALUES ('Heft', 2, '01.07.2021'), ('Lineal', NULL, NULL)",
       {"Id", "Name", "Stand"},
       {{"4", "Heft", "2021-07-01 00:00:00"}, {"5", "Lineal", "NULL"}}},
      {"INSERT INTO Artikel (Name) OUTPUT inserted.* SELECT Name + '2' FROM Artikel WHERE Id = 1",
       {"Id", "Name", "Preis", "Stand"},
       {{"4", "Stift2", "NULL", "NULL"}}},
      {"UPDATE Artikel SET Preis = Preis * 2 OUTPUT inserted.Id, deleted.Preis AS alt, "
       "inserted.Preis AS neu, inserted.Preis - deleted.Preis AS mehr WHERE Preis IS NOT NULL",
       {"Id", "alt", "neu", "mehr"},
       {{"1", "1.5", "3", "1.5"}, {"2", "3", "6", "3"}}},
      {"UPDATE a SET Preis = ISNULL(a.Preis, 0) + g.Aufschlag OUTPUT deleted.Name, inserted.Preis "
       "FROM Artikel a JOIN Gruppe g ON g.ArtikelName = a.Name",
       {"Name", "Preis"},
       {{"Block", "13"}, {"Mappe", "20"}}},
      {"DELETE FROM Artikel OUTPUT deleted.Id, deleted.Name WHERE Preis IS NULL OR Preis < 2",
       {"Id", "Name"},
       {{"1", "Stift"}, {"3", "Mappe"}}},
      {"UPDATE Artikel SET Preis = 0 OUTPUT deleted.Id WHERE Id > 99", {"Id"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    SetUp();
    auto r = db->execute(c.sql);
    ASSERT_EQ(r.size(), 1u);
    std::vector<std::string> names;
    for (const auto& col : r[0].columns) names.push_back(col.name);
    EXPECT_EQ(names, c.columns);
    auto rows = cells(r[0]);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(query(*db, "SELECT @@ROWCOUNT"), (Rows{{std::to_string(c.rows.size())}}));
  }
}

TEST_F(OutputTest, IntoATableVariableAndATable) {
  auto r = db->execute(R"(
    DECLARE @neu TABLE (Id INT, Name NVARCHAR(20))
    INSERT INTO Artikel (Name) OUTPUT inserted.Id, inserted.Name INTO @neu VALUES ('Heft'), ('Lineal')
    SELECT @@ROWCOUNT
    DELETE FROM Artikel OUTPUT deleted.Id, deleted.Name, '02.07.2021' INTO Archiv (ArtikelId, Name, Geloescht) WHERE Id IN (SELECT Id FROM @neu)
    SELECT Id, Name FROM @neu ORDER BY Id)");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(cells(r[0]), (Rows{{"2"}}));
  EXPECT_EQ(cells(r[1]), (Rows{{"4", "Heft"}, {"5", "Lineal"}}));
  EXPECT_EQ(query(*db, "SELECT ArtikelId, Name, Geloescht FROM Archiv ORDER BY ArtikelId"),
            (Rows{{"4", "Heft", "2021-07-02 00:00:00"}, {"5", "Lineal", "2021-07-02 00:00:00"}}));
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Artikel"), (Rows{{"3"}}));
  // rows that the INTO table refuses take the change back with them
  EXPECT_EQ(
      errorOf(
          *db,
          "DECLARE @ids TABLE (Id INT NOT NULL) DELETE FROM Artikel OUTPUT deleted.Preis INTO @ids")
          .number(),
      515);
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Artikel"), (Rows{{"3"}}));
}

TEST_F(OutputTest, WhatCannotBeBound) {
  EXPECT_EQ(errorOf(*db, "INSERT INTO Artikel (Name) OUTPUT deleted.Id VALUES ('x')").number(),
            4104);
  EXPECT_EQ(errorOf(*db, "DELETE FROM Artikel OUTPUT inserted.Id").number(), 4104);
  EXPECT_EQ(errorOf(*db, "UPDATE Artikel SET Preis = 1 OUTPUT Id").number(), 4104);
  EXPECT_EQ(errorOf(*db, "UPDATE Artikel SET Preis = 1 OUTPUT inserted.Nirgends").number(), 207);
  // nothing was changed by the refused statements
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Artikel WHERE Preis = 1"), (Rows{{"0"}}));
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Artikel"), (Rows{{"3"}}));
}

}  // namespace
}  // namespace tsql::testing
