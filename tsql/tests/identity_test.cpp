// IDENTITY columns as SQL Server guards them: an explicit value only while SET IDENTITY_INSERT
// is ON for that table, for one table of the session at a time.
#include <gtest/gtest.h>

#include "test_support.h"

namespace tsql::testing {
namespace {

struct Case {
  const char* batch;
  const char* answer;  // the one cell of the last result; empty when an error is expected
  int error = 0;
};

TEST(Identity, ExplicitValuesNeedIdentityInsert) {
  auto db = Database::open(":memory:");
  db->execute(
      "CREATE TABLE Konto (id INT IDENTITY(100,1) PRIMARY KEY, name VARCHAR(20));"
      "CREATE TABLE Buchung (id INT IDENTITY(1,1) PRIMARY KEY, betrag MONEY);"
      "CREATE TABLE Ohne (id INT PRIMARY KEY)");
  const std::vector<Case> cases = {
      {"INSERT INTO Konto (id, name) VALUES (5, 'a')", "", 544},
      {"INSERT INTO Konto (name) VALUES ('b'); SELECT MAX(id) FROM Konto", "100"},
      {"INSERT INTO Konto VALUES ('c'); SELECT MAX(id) FROM Konto", "101"},
      {"SET IDENTITY_INSERT Konto ON; INSERT INTO Konto (id, name) VALUES (500, 'd'); SELECT "
       "MAX(id) FROM Konto",
       "500"},
      {"SET IDENTITY_INSERT Buchung ON", "", 8107},
      {"SET IDENTITY_INSERT Konto OFF; INSERT INTO Konto (id, name) VALUES (600, 'e')", "", 544},
      {"INSERT INTO Konto (name) VALUES ('f'); SELECT MAX(id) FROM Konto", "501"},
      {"SET IDENTITY_INSERT Ohne ON", "", 8106},
      {"INSERT INTO Ohne (id) VALUES (1); SELECT COUNT(*) FROM Ohne", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.batch);
    if (c.error) {
      EXPECT_EQ(errorOf(*db, c.batch).number(), c.error);
      continue;
    }
    Rows rows = query(*db, c.batch);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], c.answer);
  }
}

// The seed and increment stay with the table: DELETE keeps counting, TRUNCATE starts at the seed
// again, a change of the table keeps both; IDENT_SEED and IDENT_INCR read them.
TEST(Identity, SeedAndIncrementStayWithTheTable) {
  auto db = Database::open(":memory:");
  db->execute(
      "CREATE TABLE Konto (id INT IDENTITY(100,1) PRIMARY KEY, name VARCHAR(20));"
      "CREATE TABLE Eins (id INT IDENTITY PRIMARY KEY, name VARCHAR(20));"
      "CREATE TABLE #Temp (id INT IDENTITY(50,1) PRIMARY KEY, name VARCHAR(20));"
      "CREATE TABLE Ohne (id INT PRIMARY KEY)");
  const std::vector<Case> cases = {
      {"SELECT IDENT_SEED('Konto')", "100"},
      {"SELECT IDENT_INCR('dbo.Konto')", "1"},
      {"SELECT IDENT_SEED('Eins')", "1"},
      {"SELECT ISNULL(CAST(IDENT_SEED('Ohne') AS VARCHAR(10)), 'NULL')", "NULL"},
      {"INSERT INTO Konto (name) VALUES ('a'), ('b'); DELETE FROM Konto; INSERT INTO Konto (name) "
       "VALUES ('c'); "
       "SELECT MAX(id) FROM Konto",
       "102"},
      {"TRUNCATE TABLE Konto; INSERT INTO Konto (name) VALUES ('d'); SELECT MAX(id) FROM Konto",
       "100"},
      {"ALTER TABLE Konto ADD CONSTRAINT UQ_Konto_Name UNIQUE (name); SELECT IDENT_SEED('Konto')",
       "100"},
      {"ALTER TABLE Konto ADD betrag MONEY NULL; TRUNCATE TABLE Konto; INSERT INTO Konto (name) "
       "VALUES ('e'); "
       "SELECT MAX(id) FROM Konto",
       "100"},
      {"INSERT INTO Eins (name) VALUES ('a'), ('b'); TRUNCATE TABLE Eins; INSERT INTO Eins (name) "
       "VALUES ('c'); "
       "SELECT MAX(id) FROM Eins",
       "1"},
      {"INSERT INTO #Temp (name) VALUES ('a'); TRUNCATE TABLE #Temp; INSERT INTO #Temp (name) "
       "VALUES ('b'); "
       "SELECT MAX(id) FROM #Temp",
       "50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.batch);
    Rows rows = query(*db, c.batch);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], c.answer);
  }
}

}  // namespace
}  // namespace tsql::testing
