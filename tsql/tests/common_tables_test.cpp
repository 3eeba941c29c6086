// Common table expressions with SQL Server's answers: tables named before a statement, used
// twice and by each other; recursive ones over numbers and a hierarchy, with MAXRECURSION and
// error 530; DELETE and UPDATE through a common table (the duplicate removal of the scripts).
#include "test_support.h"

namespace tsql::testing {
namespace {

class CommonTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::open(":memory:");
    db->execute(R"(
      CREATE TABLE Konto (Id INT PRIMARY KEY, ParentId INT NULL, Name NVARCHAR(20) NOT NULL)
      INSERT INTO Konto VALUES (1, NULL, 'Bilanz'), (2, 1, 'Aktiva'), (3, 1, 'Passiva'), (4, 2, 'Kasse'), (5, 4, 'Kasse Filiale')
      CREATE TABLE Kunde (Id INT IDENTITY PRIMARY KEY, Name NVARCHAR(20) NOT NULL, Ort NVARCHAR(20) NULL, Nr INT NULL, Seit DATETIME NULL)
      INSERT INTO Kunde (Name, Ort) VALUES ('Müller', 'Berlin'), ('Schmidt', 'Köln'), ('MÜLLER', 'berlin'), ('Müller', 'Bonn'),
        ('Schmidt', 'Köln'), ('Meier', NULL), ('meier', NULL), ('Müller', 'Berlin '))");
  }
  std::shared_ptr<Database> db;
};

TEST_F(CommonTableTest, NamedQueriesBeforeASelect) {
  EXPECT_EQ(query(*db,
                  "WITH k (Name, Kinder) AS (SELECT p.Name, COUNT(c.Id) FROM Konto p LEFT JOIN "
                  "Konto c ON c.ParentId = p.Id "
                  "GROUP BY p.Name) SELECT Name, Kinder FROM k WHERE Kinder > 0 ORDER BY Name"),
            (Rows{{"Aktiva", "1"}, {"Bilanz", "2"}, {"Kasse", "1"}}));
  // one table used by the next and twice in a join; a statement after a ";" idiom
  EXPECT_EQ(query(*db,
                  ";WITH a AS (SELECT Id, ParentId FROM Konto WHERE ParentId IS NOT NULL), "
                  "b AS (SELECT x.Id, y.ParentId AS Opa FROM a x JOIN a y ON y.Id = x.ParentId) "
                  "SELECT * FROM b ORDER BY Id"),
            (Rows{{"4", "1"}, {"5", "2"}}));
  EXPECT_EQ(
      query(*db, "WITH leer AS (SELECT Id FROM Konto WHERE Id < 0) SELECT COUNT(*) FROM leer"),
      (Rows{{"0"}}));
  EXPECT_EQ(query(*db,
                  "WITH k AS (SELECT Name FROM Konto WHERE Id = 4) SELECT Id FROM Konto WHERE Name "
                  "IN (SELECT Name FROM k)"),
            (Rows{{"4"}}));
}

TEST_F(CommonTableTest, RecursiveQueries) {
  EXPECT_EQ(query(*db,
                  "WITH n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) SELECT i "
                  "FROM n ORDER BY i DESC"),
            (Rows{{"5"}, {"4"}, {"3"}, {"2"}, {"1"}}));
  // a hierarchy walked from its root, with the level and the path
  EXPECT_EQ(query(*db, R"(
      WITH baum AS (
        SELECT Id, Name, 0 AS Ebene, CAST(Name AS NVARCHAR(200)) AS Pfad FROM Konto WHERE ParentId IS NULL
        UNION ALL
        SELECT k.Id, k.Name, b.Ebene + 1, CAST(b.Pfad + '/' + k.Name AS NVARCHAR(200)) FROM Konto k JOIN baum b ON k.ParentId = b.Id)
      SELECT Id, Ebene, Pfad FROM baum ORDER BY Pfad)"),
            (Rows{{"1", "0", "Bilanz"},
                  {"2", "1", "Bilanz/Aktiva"},
                  {"4", "2", "Bilanz/Aktiva/Kasse"},
                  {"5", "3", "Bilanz/Aktiva/Kasse/Kasse Filiale"},
                  {"3", "1", "Bilanz/Passiva"}}));
  // the anchor may be a union; the recursion reads the rows of every anchor member
  EXPECT_EQ(query(*db,
                  "WITH n (i) AS (SELECT 1 UNION SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i "
                  "IN (1, 10)) "
                  "SELECT i FROM n ORDER BY i"),
            (Rows{{"1"}, {"2"}, {"10"}, {"11"}}));
}

TEST_F(CommonTableTest, MaxRecursionEndsARunawayRecursionWith530) {
  const char* numbers =
      "WITH n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) SELECT COUNT(*) FROM n";
  auto count = [&](int upTo, const char* option) {
    char sql[300];
    std::snprintf(sql, sizeof sql, numbers, upTo);
    return std::string(sql) + option;
  };
  // 100 recursions by default: the anchor and 100 levels below it
  EXPECT_EQ(query(*db, count(101, "")), (Rows{{"101"}}));
  auto e = errorOf(*db, count(102, ""));
  EXPECT_EQ(e.number(), 530);
  EXPECT_NE(e.description().find("The statement terminated. The maximum recursion 100 has been "
                                 "exhausted before statement completion."),
            std::string::npos);
  EXPECT_EQ(errorOf(*db, count(20, " OPTION (MAXRECURSION 10)")).number(), 530);
  EXPECT_EQ(query(*db, count(11, " OPTION (MAXRECURSION 10)")), (Rows{{"11"}}));
  EXPECT_EQ(query(*db, count(500, " OPTION (MAXRECURSION 0)")), (Rows{{"500"}}));
  // a cycle in the data ends the same way instead of running forever
  db->execute("UPDATE Konto SET ParentId = 5 WHERE Id = 1");
  EXPECT_EQ(errorOf(*db,
                    "WITH b AS (SELECT Id FROM Konto WHERE Id = 1 UNION ALL SELECT k.Id FROM Konto "
                    "k JOIN b ON k.ParentId = b.Id) "
                    "SELECT COUNT(*) FROM b")
                .number(),
            530);
}

TEST_F(CommonTableTest, DuplicateRemovalThroughACommonTable) {
  // duplicates as the default collation sees them: case and trailing blanks do not count, NULLs are
  // equal
  auto n = db->executeNonQuery(R"(
      WITH d AS (SELECT ROW_NUMBER() OVER (PARTITION BY Name, Ort ORDER BY Id) AS rn FROM Kunde)
      DELETE FROM d WHERE rn > 1)");
  EXPECT_EQ(n, 4);
  EXPECT_EQ(query(*db, "SELECT Id, Name, ISNULL(Ort, '-') FROM Kunde ORDER BY Id"),
            (Rows{{"1", "Müller", "Berlin"},
                  {"2", "Schmidt", "Köln"},
                  {"4", "Müller", "Bonn"},
                  {"6", "Meier", "-"}}));
}

TEST_F(CommonTableTest, UpdateThroughACommonTable) {
  auto r = db->execute(R"(
      WITH r AS (SELECT Nr, Seit, ROW_NUMBER() OVER (ORDER BY Name DESC, Id) AS rn FROM Kunde WHERE Ort IS NOT NULL)
      UPDATE r SET Nr = rn * 10, Seit = '01.07.2021' WHERE rn <= 3
      SELECT @@ROWCOUNT
      SELECT Id, Nr, Seit FROM Kunde WHERE Nr IS NOT NULL ORDER BY Nr)");
  EXPECT_EQ(cells(r[0]), (Rows{{"3"}}));
  EXPECT_EQ(cells(r[1]), (Rows{{"2", "10", "2021-07-01 00:00:00"},
                               {"5", "20", "2021-07-01 00:00:00"},
                               {"1", "30", "2021-07-01 00:00:00"}}));
  // TOP and a compound assignment through the common table
  db->execute(
      "WITH r AS (SELECT Nr FROM Kunde WHERE Nr IS NOT NULL) UPDATE TOP (10) r SET Nr += 1");
  EXPECT_EQ(query(*db, "SELECT SUM(Nr) FROM Kunde"), (Rows{{"63"}}));
}

TEST_F(CommonTableTest, RefusedAsSqlServerRefusesThem) {
  struct Case {
    const char* sql;
    int number;
  };
  const Case cases[] = {
      {"WITH r AS (SELECT Id, Nr + 1 AS n FROM Kunde) UPDATE r SET n = 5", 4406},
      {"WITH r AS (SELECT k.Id FROM Kunde k JOIN Konto o ON o.Id = k.Id) DELETE FROM r", 4405},
      {"WITH r AS (SELECT Ort, COUNT(*) AS n FROM Kunde GROUP BY Ort) DELETE FROM r", 4405},
      {"WITH a AS (SELECT 1 AS x), a AS (SELECT 2 AS x) SELECT * FROM a", 239},
      {"WITH n (i) AS (SELECT 1 UNION SELECT i + 1 FROM n WHERE i < 3) SELECT * FROM n", 252},
      {"WITH n (i, j) AS (SELECT 1) SELECT * FROM n", 8159},
      {"WITH n AS (SELECT 1) SELECT * FROM n", 8155},
      {"SELECT * FROM (WITH n AS (SELECT 1 AS x) SELECT x FROM n) q", 102},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(errorOf(*db, c.sql).number(), c.number);
  }
}

}  // namespace
}  // namespace tsql::testing
