// Cursors with SQL Server's answers: the fetch loop with @@FETCH_STATUS, an empty set, a set
// changed while the cursor is open (seen by a dynamic cursor, not by a STATIC one, -2 from a
// KEYSET one for a deleted row), scrolling, WHERE CURRENT OF, scopes, and the cursor errors.
#include "test_support.h"

namespace tsql::testing {
namespace {

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::open(":memory:");
    db->execute(R"(
      CREATE TABLE Posten (Id INT IDENTITY PRIMARY KEY, Name NVARCHAR(20) NOT NULL, Wert INT NULL)
      INSERT INTO Posten (Name, Wert) VALUES ('eins', 1), ('zwei', 2), ('drei', 3), ('vier', 4))");
  }
  // Walks `declare` (a cursor c over Name, Wert) after `change` ran between the first and the
  // second fetch; returns the fetched rows and the statuses, "Name=Wert" each.
  std::string walk(const std::string& declare, const std::string& change) {
    auto r = db->execute(declare + R"(
      DECLARE @name NVARCHAR(20), @wert INT, @liste NVARCHAR(400) = ''
      OPEN c
      FETCH NEXT FROM c INTO @name, @wert
      )" + change + R"(
      WHILE @@FETCH_STATUS <> -1
      BEGIN
        SET @liste = @liste + CASE WHEN @@FETCH_STATUS = -2 THEN '(fehlt)' ELSE @name + '=' + ISNULL(CAST(@wert AS NVARCHAR(10)), 'NULL') END + ' '
        FETCH NEXT FROM c INTO @name, @wert
      END
      CLOSE c
      DEALLOCATE c
      SELECT @liste, @@FETCH_STATUS)");
    return cells(r.back())[0][0] + "| " + cells(r.back())[0][1];
  }
  std::shared_ptr<Database> db;
};

TEST_F(CursorTest, FetchLoopsOverEachKindOfCursor) {
  struct Case {
    const char* declare;
    const char* change;
    const char* expected;
  };
  const Case cases[] = {
      {"DECLARE c CURSOR FOR SELECT Name, Wert FROM Posten ORDER BY Wert DESC", "",
       "vier=4 drei=3 zwei=2 eins=1 | -1"},
      {"DECLARE c CURSOR LOCAL FAST_FORWARD FOR SELECT Name, Wert FROM Posten WHERE Wert > 1 ORDER "
       "BY Name",
       "", "drei=3 vier=4 zwei=2 | -1"},
      {"DECLARE c CURSOR FOR SELECT Name, Wert FROM Posten WHERE Wert > 99", "", "| -1"},
      // a dynamic cursor sees a later row changed and passes over one deleted; a row added is not
      // seen
      {"DECLARE c CURSOR FOR SELECT Name, Wert FROM Posten ORDER BY Id",
       "UPDATE Posten SET Wert = 30 WHERE Id = 3 DELETE FROM Posten WHERE Id = 2 INSERT INTO "
       "Posten (Name, Wert) VALUES ('fünf', 5)",
       "eins=1 drei=30 vier=4 | -1"},
      // a row that no longer meets the condition is passed over too
      {"DECLARE c CURSOR FOR SELECT Name, Wert FROM Posten WHERE Wert < 10 ORDER BY Id",
       "UPDATE Posten SET Wert = 40 WHERE Id = 4", "eins=1 zwei=2 drei=3 | -1"},
      // a STATIC cursor keeps the rows of OPEN
      {"DECLARE c CURSOR STATIC FOR SELECT Name, Wert FROM Posten ORDER BY Id",
       "UPDATE Posten SET Wert = 30 WHERE Id = 3 DELETE FROM Posten WHERE Id = 2",
       "eins=1 zwei=2 drei=3 vier=4 | -1"},
      {"DECLARE c INSENSITIVE CURSOR FOR SELECT Name, Wert FROM Posten ORDER BY Id",
       "DELETE FROM Posten", "eins=1 zwei=2 drei=3 vier=4 | -1"},
      // a KEYSET cursor answers -2 for a row deleted since OPEN
      {"DECLARE c CURSOR KEYSET FOR SELECT Name, Wert FROM Posten ORDER BY Id",
       "DELETE FROM Posten WHERE Id = 2", "eins=1 (fehlt) drei=3 vier=4 | -1"},
      // a cursor over a join keeps its rows
      {"DECLARE c CURSOR FOR SELECT a.Name, b.Wert FROM Posten a JOIN Posten b ON b.Id = a.Id + 1 "
       "ORDER BY a.Id",
       "DELETE FROM Posten WHERE Id = 3", "eins=2 zwei=3 drei=4 | -1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.declare);
    db->execute(
        "DELETE FROM Posten; SET IDENTITY_INSERT Posten ON; "
        "INSERT INTO Posten (Id, Name, Wert) VALUES (1, 'eins', 1), (2, 'zwei', 2), (3, 'drei', "
        "3), (4, 'vier', 4)");
    EXPECT_EQ(walk(c.declare, c.change), c.expected);
  }
}

TEST_F(CursorTest, ScrollingAndFetchWithoutInto) {
  auto r = db->execute(R"(
    DECLARE c SCROLL CURSOR FOR SELECT Name FROM Posten ORDER BY Id
    OPEN c
    FETCH LAST FROM c
    FETCH PRIOR FROM c
    FETCH ABSOLUTE 1 FROM c
    FETCH RELATIVE 2 FROM c
    FETCH ABSOLUTE -1 FROM c
    FETCH NEXT FROM c
    SELECT @@FETCH_STATUS
    FETCH FIRST FROM c
    CLOSE c
    DEALLOCATE c)");
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r[0].columns[0].name, "Name");
  Rows fetched;
  for (size_t i : {0, 1, 2, 3, 4, 5, 7})
    fetched.push_back(cells(r[i]).empty() ? std::vector<std::string>{"-"} : cells(r[i])[0]);
  EXPECT_EQ(fetched, (Rows{{"vier"}, {"drei"}, {"eins"}, {"drei"}, {"vier"}, {"-"}, {"eins"}}));
  EXPECT_EQ(cells(r[6]), (Rows{{"-1"}}));
}

TEST_F(CursorTest, WhereCurrentOfChangesTheRowTheCursorStandsOn) {
  db->execute(R"(
    DECLARE @name NVARCHAR(20), @wert INT
    DECLARE c CURSOR LOCAL FOR SELECT Name, Wert FROM Posten WHERE Wert IS NOT NULL ORDER BY Id FOR UPDATE
    OPEN c
    FETCH NEXT FROM c INTO @name, @wert
    WHILE @@FETCH_STATUS = 0
    BEGIN
      IF @wert % 2 = 0 DELETE FROM Posten WHERE CURRENT OF c
      ELSE UPDATE Posten SET Wert = Wert * 10, Name = UPPER(@name) WHERE CURRENT OF c
      FETCH NEXT FROM c INTO @name, @wert
    END
    CLOSE c
    DEALLOCATE c)");
  EXPECT_EQ(query(*db, "SELECT Id, Name, Wert FROM Posten ORDER BY Id"),
            (Rows{{"1", "EINS", "10"}, {"3", "DREI", "30"}}));
}

TEST_F(CursorTest, ScopesOfLocalAndGlobalCursors) {
  db->execute("DECLARE g CURSOR GLOBAL FOR SELECT Name FROM Posten ORDER BY Id OPEN g");
  EXPECT_EQ(query(*db, "FETCH NEXT FROM g"), (Rows{{"eins"}}));  // a later batch goes on with it
  EXPECT_EQ(query(*db, "FETCH NEXT FROM GLOBAL g"), (Rows{{"zwei"}}));
  db->execute("CLOSE g DEALLOCATE g");
  db->execute("DECLARE l CURSOR LOCAL FOR SELECT Name FROM Posten OPEN l");
  EXPECT_EQ(errorOf(*db, "FETCH NEXT FROM l").number(), 16916);  // ended with its batch
  // a procedure's local cursor ends with the call; one of the same name may be declared again
  db->execute(R"(CREATE PROCEDURE zaehle @n INT OUTPUT AS
    BEGIN
      DECLARE c CURSOR LOCAL FOR SELECT Id FROM Posten
      DECLARE @id INT
      SET @n = 0
      OPEN c
      FETCH NEXT FROM c INTO @id
      WHILE @@FETCH_STATUS = 0 BEGIN SET @n += 1 FETCH NEXT FROM c INTO @id END
    END)");
  EXPECT_EQ(
      query(*db,
            "DECLARE @a INT, @b INT EXEC zaehle @a OUTPUT EXEC zaehle @b OUTPUT SELECT @a, @b"),
      (Rows{{"4", "4"}}));
}

TEST_F(CursorTest, CursorErrorsAsSqlServerGivesThem) {
  struct Case {
    const char* sql;
    int number;
  };
  const Case cases[] = {
      {"DECLARE c CURSOR LOCAL FOR SELECT Id FROM Posten DECLARE c CURSOR LOCAL FOR SELECT Id FROM "
       "Posten",
       16915},
      {"OPEN nirgends", 16916},
      {"DEALLOCATE nirgends", 16916},
      {"DECLARE c CURSOR LOCAL FOR SELECT Id FROM Posten FETCH NEXT FROM c", 16917},
      {"DECLARE c CURSOR LOCAL FOR SELECT Id FROM Posten OPEN c CLOSE c CLOSE c", 16917},
      {"DECLARE c CURSOR LOCAL FOR SELECT Id FROM Posten OPEN c OPEN c", 16905},
      {"DECLARE c CURSOR LOCAL FOR SELECT Id FROM Posten OPEN c FETCH PRIOR FROM c", 16911},
      {"DECLARE @a INT, @b INT DECLARE c CURSOR LOCAL FOR SELECT Id FROM Posten OPEN c FETCH NEXT "
       "FROM c INTO @a, @b",
       16924},
      {"DECLARE c CURSOR LOCAL STATIC FOR SELECT Id FROM Posten OPEN c FETCH NEXT FROM c DELETE "
       "FROM Posten WHERE CURRENT OF c",
       16929},
      {"DECLARE c CURSOR LOCAL FOR SELECT Id FROM Posten OPEN c DELETE FROM Posten WHERE CURRENT "
       "OF c",
       16930},
      {"DECLARE c CURSOR LOCAL FOR SELECT Id FROM Posten WHERE Id > 10 OPEN c FETCH NEXT FROM c "
       "DELETE FROM Posten WHERE CURRENT OF c",
       16930},
      {"DECLARE c CURSOR LOCAL FOR SELECT Id FROM Posten OPEN c FETCH NEXT FROM c DELETE FROM "
       "Nirgends WHERE CURRENT OF c",
       16933},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(errorOf(*db, c.sql).number(), c.number);
  }
  EXPECT_NE(errorOf(*db, "OPEN nirgends")
                .description()
                .find("A cursor with the name 'nirgends' does not exist."),
            std::string::npos);
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Posten"), (Rows{{"4"}}));
}

}  // namespace
}  // namespace tsql::testing
