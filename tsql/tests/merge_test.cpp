// MERGE with SQL Server's answers: every clause in one statement (two MATCHED clauses with and
// without a condition, NOT MATCHED [BY TARGET], NOT MATCHED BY SOURCE), decisions taken on the
// rows as they were, @@ROWCOUNT, sources as VALUES, a table, a subquery and a table variable, a
// target row matched twice (8672, nothing changed) and the statement's own syntax rules.
#include "test_support.h"

namespace tsql::testing {
namespace {

class MergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::open(":memory:");
    db->execute(R"(
      CREATE TABLE Preis (Id INT PRIMARY KEY, Name NVARCHAR(20) NOT NULL, Betrag DECIMAL(9,2) NULL, Stand DATETIME NULL)
      INSERT INTO Preis (Id, Name, Betrag) VALUES (1, 'A', 10), (2, 'B', 20), (3, 'C', 30)
      CREATE TABLE Neu (Id INT, Name NVARCHAR(20), Betrag DECIMAL(9,2))
      INSERT INTO Neu VALUES (2, 'b', 25), (5, 'E', 50))");
  }
  Rows prices() {
    return query(*db,
                 "SELECT Id, Name, Betrag, ISNULL(CONVERT(NVARCHAR(10), Stand, 104), '-') FROM "
                 "Preis ORDER BY Id");
  }
  std::shared_ptr<Database> db;
};

TEST_F(MergeTest, EveryClauseInOneStatement) {
  auto r = db->execute(R"(
    MERGE INTO Preis AS t
    USING (VALUES (1, 'a', 11), (2, 'B', 20), (4, 'D', 40)) AS s (Id, Name, Betrag)
    ON t.Id = s.Id
    WHEN MATCHED AND t.Betrag <> s.Betrag THEN UPDATE SET Betrag = s.Betrag, Name = s.Name, Stand = '01.07.2021'
    WHEN MATCHED THEN DELETE
    WHEN NOT MATCHED THEN INSERT (Id, Name, Betrag) VALUES (s.Id, s.Name, s.Betrag)
    WHEN NOT MATCHED BY SOURCE THEN DELETE;
    SELECT @@ROWCOUNT)");
  EXPECT_EQ(cells(r.back()), (Rows{{"4"}}));
  // the row inserted is no row "not matched by source": decisions are taken before any change
  EXPECT_EQ(prices(), (Rows{{"1", "a", "11", "01.07.2021"}, {"4", "D", "40", "-"}}));
}

TEST_F(MergeTest, UpsertFromATableASubqueryAndIntoATableVariable) {
  db->execute(R"(
    MERGE Preis t USING Neu s ON s.Id = t.Id
    WHEN MATCHED THEN UPDATE SET t.Betrag = s.Betrag, Name = t.Name + '*'
    WHEN NOT MATCHED BY TARGET THEN INSERT VALUES (s.Id, s.Name, s.Betrag, NULL);)");
  EXPECT_EQ(prices(), (Rows{{"1", "A", "10", "-"},
                            {"2", "B*", "25", "-"},
                            {"3", "C", "30", "-"},
                            {"5", "E", "50", "-"}}));
  auto r = db->execute(R"(
    MERGE Preis AS t USING (SELECT Id FROM Neu WHERE Id < 5) AS s ON t.Id = s.Id
    WHEN NOT MATCHED BY SOURCE AND t.Betrag > 20 THEN UPDATE SET Betrag = 0;
    SELECT @@ROWCOUNT
    DECLARE @t TABLE (Id INT PRIMARY KEY, n INT)
    INSERT INTO @t VALUES (1, 1)
    MERGE @t AS z USING Preis AS p ON z.Id = p.Id
    WHEN MATCHED THEN UPDATE SET n = n + 1
    WHEN NOT MATCHED THEN INSERT (Id, n) VALUES (p.Id, 0);
    SELECT Id, n FROM @t ORDER BY Id)");
  EXPECT_EQ(cells(r[0]), (Rows{{"2"}}));
  EXPECT_EQ(prices(), (Rows{{"1", "A", "10", "-"},
                            {"2", "B*", "25", "-"},
                            {"3", "C", "0", "-"},
                            {"5", "E", "0", "-"}}));
  EXPECT_EQ(cells(r[1]), (Rows{{"1", "2"}, {"2", "0"}, {"3", "0"}, {"5", "0"}}));
}

TEST_F(MergeTest, OutputWithActionOfEveryClause) {
  auto r = db->execute(R"(
    DECLARE @log TABLE (Aktion NVARCHAR(10), Id INT, Alt DECIMAL(9,2), Neu DECIMAL(9,2))
    MERGE Preis AS t USING Neu AS s ON t.Id = s.Id
    WHEN MATCHED THEN UPDATE SET Betrag = s.Betrag
    WHEN NOT MATCHED THEN INSERT (Id, Name, Betrag) VALUES (s.Id, s.Name, s.Betrag)
    WHEN NOT MATCHED BY SOURCE AND t.Id = 1 THEN DELETE
    OUTPUT $action, ISNULL(inserted.Id, deleted.Id), deleted.Betrag, inserted.Betrag INTO @log;
    SELECT @@ROWCOUNT
    SELECT * FROM @log ORDER BY Id
    MERGE Preis AS t USING (VALUES (3, 'x')) AS s (Id, Name) ON t.Id = s.Id
    WHEN MATCHED THEN DELETE
    OUTPUT $action AS a, deleted.*, s.Name;)");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(cells(r[0]), (Rows{{"3"}}));
  EXPECT_EQ(cells(r[1]), (Rows{{"DELETE", "1", "10", "NULL"},
                               {"UPDATE", "2", "20", "25"},
                               {"INSERT", "5", "NULL", "50"}}));
  EXPECT_EQ(cells(r[2]), (Rows{{"DELETE", "3", "C", "30", "NULL", "x"}}));
  EXPECT_EQ(r[2].columns[0].name, "a");
}

TEST_F(MergeTest, ATargetRowMatchedTwiceChangesNothing) {
  db->execute("INSERT INTO Neu VALUES (2, 'zwei', 22)");
  auto e = errorOf(*db,
                   "MERGE Preis AS t USING Neu AS s ON t.Id = s.Id WHEN MATCHED THEN UPDATE SET "
                   "Betrag = s.Betrag "
                   "WHEN NOT MATCHED THEN INSERT (Id, Name) VALUES (s.Id, s.Name);");
  EXPECT_EQ(e.number(), 8672);
  EXPECT_NE(e.description().find(
                "The MERGE statement attempted to UPDATE or DELETE the same row more than once."),
            std::string::npos);
  EXPECT_EQ(prices(), (Rows{{"1", "A", "10", "-"}, {"2", "B", "20", "-"}, {"3", "C", "30", "-"}}));
  // two source rows for one target row are fine when no MATCHED clause acts on it
  db->execute(
      "MERGE Preis AS t USING Neu AS s ON t.Id = s.Id WHEN NOT MATCHED THEN INSERT (Id, Name) "
      "VALUES (s.Id, s.Name);");
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Preis"), (Rows{{"4"}}));
}

TEST_F(MergeTest, SyntaxRulesOfTheStatement) {
  EXPECT_EQ(errorOf(*db, "MERGE Preis AS t USING Neu AS s ON t.Id = s.Id WHEN MATCHED THEN DELETE")
                .number(),
            10713);
  EXPECT_EQ(errorOf(*db,
                    "MERGE Preis AS t USING Neu AS s ON t.Id = s.Id WHEN MATCHED THEN INSERT (Id) "
                    "VALUES (1);")
                .number(),
            102);
  EXPECT_EQ(
      errorOf(*db, "MERGE Preis AS t USING Neu AS s ON t.Id = s.Id WHEN NOT MATCHED THEN DELETE;")
          .number(),
      102);
  EXPECT_EQ(
      errorOf(*db, "MERGE Nirgends AS t USING Neu AS s ON t.Id = s.Id WHEN MATCHED THEN DELETE;")
          .number(),
      208);
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Preis"), (Rows{{"3"}}));
}

}  // namespace
}  // namespace tsql::testing
