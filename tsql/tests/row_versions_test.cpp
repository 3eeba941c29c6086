// ROWVERSION and TIMESTAMP columns as SQL Server fills them: 8 bytes from one counter of the
// database (@@DBTS), a new and greater value for every row inserted or updated, never written by
// the caller (273, 272).
#include "test_support.h"

namespace tsql::testing {
namespace {

struct Case {
  const char* batch;
  Rows rows;  // the last result; none when an error is expected
  int error = 0;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.batch; }

// The cases run one after another on one database.
const Case kCases[] = {
    {"INSERT INTO Konto (id, name) VALUES (1, 'a'); SELECT DATALENGTH(rv), CASE WHEN rv = @@DBTS "
     "THEN 1 ELSE 0 END FROM Konto",
     {{"8", "1"}}},
    {"SELECT CASE WHEN @@DBTS = 0x00000000000007D1 THEN 1 ELSE 0 END", {{"1"}}},
    {"DECLARE @v BINARY(8) = (SELECT rv FROM Konto WHERE id = 1); UPDATE Konto SET name = 'b' "
     "WHERE id = 1; "
     "SELECT CASE WHEN rv > @v THEN 1 ELSE 0 END, CASE WHEN rv = @@DBTS THEN 1 ELSE 0 END FROM "
     "Konto",
     {{"1", "1"}}},
    // one counter for the database: another table's rows count on
    {"INSERT INTO Mandant (id) VALUES (1); SELECT CASE WHEN (SELECT ts FROM Mandant) > (SELECT rv "
     "FROM Konto) THEN 1 ELSE 0 END",
     {{"1"}}},
    {"INSERT INTO Konto VALUES (2, 'c'), (3, 'd'); SELECT COUNT(DISTINCT rv) FROM Konto", {{"3"}}},
    {"UPDATE Konto SET name = name; SELECT COUNT(DISTINCT rv), SUM(CASE WHEN rv = @@DBTS THEN 1 "
     "ELSE 0 END) FROM Konto",
     {{"3", "1"}}},
    // an update that changes no row gives no value
    {"DECLARE @d BINARY(8) = @@DBTS; UPDATE Konto SET name = 'x' WHERE id = 99; SELECT CASE WHEN "
     "@d = @@DBTS THEN 1 ELSE 0 END",
     {{"1"}}},
    {"MERGE Konto AS k USING (VALUES (1, 'm')) AS s (id, name) ON k.id = s.id WHEN MATCHED THEN "
     "UPDATE SET name = s.name; "
     "SELECT CASE WHEN rv = @@DBTS THEN 1 ELSE 0 END FROM Konto WHERE id = 1",
     {{"1"}}},
    {"INSERT INTO Konto (id, name, rv) VALUES (4, 'e', 0x01)", {}, 273},
    {"UPDATE Konto SET rv = 0x01 WHERE id = 1", {}, 272},
    // a column added to a table with rows gives each row its own value
    {"CREATE TABLE Alt (id INT); INSERT INTO Alt VALUES (1), (2); ALTER TABLE Alt ADD v "
     "ROWVERSION; "
     "SELECT COUNT(DISTINCT v), SUM(CASE WHEN v = @@DBTS THEN 1 ELSE 0 END) FROM Alt",
     {{"2", "1"}}},
    // the values stay with a rebuild of the table and keep counting
    {"ALTER TABLE Konto ADD CONSTRAINT UQ_Konto_Name UNIQUE (name); UPDATE Konto SET name = 'n' "
     "WHERE id = 2; "
     "SELECT CASE WHEN rv = @@DBTS THEN 1 ELSE 0 END FROM Konto WHERE id = 2",
     {{"1"}}},
};

TEST(RowVersions, FollowSqlServer) {
  auto db = Database::open(":memory:");
  db->execute(
      "CREATE TABLE Konto (id INT PRIMARY KEY, name NVARCHAR(10), rv ROWVERSION);"
      "CREATE TABLE Mandant (id INT PRIMARY KEY, ts TIMESTAMP)");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.batch);
    if (c.error) {
      EXPECT_EQ(errorOf(*db, c.batch).number(), c.error);
      continue;
    }
    EXPECT_EQ(query(*db, c.batch), c.rows);
  }
}

}  // namespace
}  // namespace tsql::testing
