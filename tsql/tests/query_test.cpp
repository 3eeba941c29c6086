// Queries and DML in T-SQL against a small schema, checked by the rows they return.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "test_support.h"
#include "tsql/statement_log.h"

namespace tsql::testing {
namespace {

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::open(":memory:");
    // written as SQLite SQL here, so that these tests do not depend on CREATE TABLE
    const char* schema = R"(
      CREATE TABLE Land (La_Id INTEGER PRIMARY KEY AUTOINCREMENT, La_Name NVARCHAR(50) COLLATE tsql_ci,
                         dcISO2 VARCHAR(2) COLLATE tsql_ci, La_KZ TINYINT);
      CREATE TABLE tLandDetails (Id INTEGER PRIMARY KEY AUTOINCREMENT, flLand INT REFERENCES Land(La_Id),
                         ddGueltigAb DATETEXT, dwStandardsteuersatz DECIMAL(9,2));
      CREATE TABLE Bundesland (Bl_Id INTEGER PRIMARY KEY, Bl_Name NVARCHAR(50) COLLATE tsql_ci, flLand INT);
      INSERT INTO Land VALUES (1,'Deutschland','DE',1),(2,'Österreich','AT',2),(3,'Norwegen','NO',0),
                              (4,'Polen','PL',2),(5,'Irland','IE',2),(6,'Übersee','XU',0);
      INSERT INTO tLandDetails (flLand, ddGueltigAb, dwStandardsteuersatz) VALUES
        (1,'2007-01-01 00:00:00',19),(1,'2020-07-01 00:00:00',16),(1,'2021-01-01 00:00:00',19),
        (2,'2016-01-01 00:00:00',20),(5,'2012-01-01 00:00:00',23),(5,'2020-09-01 00:00:00',21),
        (5,'2021-03-01 00:00:00',23),(4,'2011-01-01 00:00:00',23);
      INSERT INTO Bundesland VALUES (1,'Bayern',1),(2,'Berlin',1),(3,'Tirol',2);
    )";
    ASSERT_EQ(sqlite3_exec(connectionOf(*db), schema, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connectionOf(*db));
  }
  std::shared_ptr<Database> db;
};

TEST_F(QueryTest, TopDistinctAndOrderByOutputName) {
  EXPECT_EQ(query(*db, "SELECT TOP 2 La_Name AS Bez FROM dbo.Land ORDER BY Bez"),
            (Rows{{"Deutschland"}, {"Irland"}}));
  EXPECT_EQ(query(*db, "SELECT DISTINCT flLand FROM tLandDetails ORDER BY flLand DESC"),
            (Rows{{"5"}, {"4"}, {"2"}, {"1"}}));
}

TEST_F(QueryTest, TextComparesIgnoreCaseAndUmlautCase) {
  EXPECT_EQ(query(*db, "SELECT La_Id FROM Land WHERE La_Name = 'ÖSTERREICH'"), (Rows{{"2"}}));
  EXPECT_EQ(query(*db, "SELECT La_Id FROM Land WHERE La_Name LIKE 'ü%'"), (Rows{{"6"}}));
  EXPECT_EQ(query(*db, "SELECT La_Id FROM Land WHERE 'abc' = 'ABC' AND dcISO2 = 'de'"),
            (Rows{{"1"}}));
  EXPECT_EQ(query(*db, "SELECT La_Id FROM Land WHERE dcISO2 IN ('at', 'no') ORDER BY La_Id"),
            (Rows{{"2"}, {"3"}}));
  // umlauts sort right after their base letter, not after z
  EXPECT_EQ(
      query(*db, "SELECT La_Name FROM Land ORDER BY La_Name"),
      (Rows{{"Deutschland"}, {"Irland"}, {"Norwegen"}, {"Österreich"}, {"Polen"}, {"Übersee"}}));
  // an umlaut is not its base letter
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Land WHERE La_Name LIKE 'O%'"), (Rows{{"0"}}));
}

TEST_F(QueryTest, JoinsIncludingNestedParenthesisedJoins) {
  EXPECT_EQ(query(*db,
                  "SELECT l.La_Name, b.Bl_Name FROM Land l INNER JOIN (Bundesland b INNER JOIN "
                  "Land l2 ON l2.La_Id = b.flLand) "
                  " ON l.La_Id = l2.La_Id ORDER BY b.Bl_Name"),
            (Rows{{"Deutschland", "Bayern"}, {"Deutschland", "Berlin"}, {"Österreich", "Tirol"}}));
  EXPECT_EQ(
      query(
          *db,
          "SELECT l.La_Id, COUNT(b.Bl_Id) FROM Land l LEFT JOIN Bundesland b ON b.flLand = l.La_Id "
          "GROUP BY l.La_Id HAVING COUNT(b.Bl_Id) = 0 ORDER BY l.La_Id"),
      (Rows{{"3", "0"}, {"4", "0"}, {"5", "0"}, {"6", "0"}}));
  EXPECT_EQ(query(*db,
                  "SELECT b.Bl_Name FROM Bundesland b RIGHT JOIN Land l ON b.flLand = l.La_Id "
                  "WHERE l.La_Id = 2"),
            (Rows{{"Tirol"}}));
}

TEST_F(QueryTest, UnionSubqueriesAndCorrelatedMax) {
  EXPECT_EQ(query(*db,
                  "SELECT La_Name AS n, 1 AS k FROM Land WHERE La_Id = 1 UNION SELECT Bl_Name, 0 "
                  "FROM Bundesland "
                  "WHERE Bl_Id = 3 ORDER BY n"),
            (Rows{{"Deutschland", "1"}, {"Tirol", "0"}}));
  EXPECT_EQ(query(*db,
                  "SELECT La_Id FROM Land WHERE La_Id NOT IN (SELECT flLand FROM tLandDetails) "
                  "ORDER BY La_Id"),
            (Rows{{"3"}, {"6"}}));
  EXPECT_EQ(
      query(*db,
            "SELECT La_Id FROM Land l1 WHERE EXISTS (SELECT dwStandardsteuersatz FROM tLandDetails "
            " WHERE flLand = l1.La_Id and dwStandardsteuersatz > 20) ORDER BY La_Id"),
      (Rows{{"4"}, {"5"}}));
  // the rate valid on a day: the latest row on or before it, the day written day first
  std::string sql =
      "SELECT d1.flLand as ID, l1.La_Name as Bez, d1.dwStandardsteuersatz as Proz FROM Land AS l1 "
      "INNER JOIN tLandDetails AS d1 "
      "ON l1.La_Id = d1.flLand  WHERE (d1.ddGueltigAb = (SELECT MAX(ddGueltigAb)  FROM "
      "tLandDetails AS d2  WHERE (d1.flLand = "
      "flLand) AND (ddGueltigAb <= '01.10.2020'))) AND (d1.dwStandardsteuersatz > 0)  ORDER BY "
      "l1.La_Name";
  EXPECT_EQ(query(*db, sql), (Rows{{"1", "Deutschland", "16"},
                                   {"5", "Irland", "21"},
                                   {"2", "Österreich", "20"},
                                   {"4", "Polen", "23"}}));
}

TEST_F(QueryTest, DatesCastAndCompareInEveryWrittenForm) {
  EXPECT_EQ(
      query(*db, "SELECT CAST('01.07.2021' AS DATETIME), CAST('01.07.2021 13:45:00' AS DATETIME)"),
      (Rows{{"2021-07-01 00:00:00", "2021-07-01 13:45:00"}}));
  // under DATEFORMAT dmy a dash text with the year first is year-day-month, as SQL Server reads it
  for (const char* day : {"'01.07.2020'", "'2020-01-07'", "'2020-07-01T00:00:00'", "'20200701'",
                          "'20200701 00:00:00'", "CAST('01.07.2020' AS DATETIME)"}) {
    EXPECT_EQ(query(*db, std::string("SELECT dwStandardsteuersatz FROM tLandDetails WHERE flLand = "
                                     "1 AND ddGueltigAb = ") +
                             day),
              (Rows{{"16"}}))
        << day;
  }
  EXPECT_EQ(query(*db,
                  "SELECT COUNT(*) FROM tLandDetails WHERE ddGueltigAb BETWEEN '01.01.2020' AND "
                  "'31.12.2020'"),
            (Rows{{"2"}}));
  auto now = query(*db, "SELECT GETDATE()");
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0][0].size(), 19u);
  EXPECT_EQ(now[0][0][4], '-');
}

// A comparison means the same with its operands swapped: `x < 'lit'` and `'lit' > x` give the
// same rows, for every operator and for dates in every written form, text (case and umlauts
// folded), numbers and NULL.
TEST_F(QueryTest, EveryComparisonGivesTheSameRowsWithTheLiteralOnEitherSide) {
  struct Case {
    const char* column;  // d.: of the German rows of tLandDetails d; l.: of Land l
    const char* op;
    const char* literal;
    Rows ids;  // La_Id or Id, ascending
  };
  const Rows none;
  const Case cases[] = {
      {"d.ddGueltigAb", "=", "'01.07.2020'", {{"2"}}},
      {"d.ddGueltigAb", "<>", "'20200701'", {{"1"}, {"3"}}},
      {"d.ddGueltigAb", "!=", "'2020-07-01T00:00:00'", {{"1"}, {"3"}}},
      {"d.ddGueltigAb", "<", "'01.07.2020'", {{"1"}}},
      {"d.ddGueltigAb", "<=", "'01.07.2020'", {{"1"}, {"2"}}},
      {"d.ddGueltigAb", ">", "'20200701'", {{"3"}}},
      {"d.ddGueltigAb", ">=", "'2020-07-01 00:00:00'", {{"2"}, {"3"}}},
      {"d.ddGueltigAb", ">=", "CAST('01.07.2020' AS DATETIME)", {{"2"}, {"3"}}},
      {"d.ddGueltigAb", "<", "NULL", none},
      {"d.ddGueltigAb", "=", "NULL", none},
      {"l.La_Name", "=", "'POLEN'", {{"4"}}},
      {"l.La_Name", "<>", "'polen'", {{"1"}, {"2"}, {"3"}, {"5"}, {"6"}}},
      {"l.La_Name", "<", "'Polen'", {{"1"}, {"2"}, {"3"}, {"5"}}},
      {"l.La_Name", "<=", "'POLEN'", {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}}},
      {"l.La_Name", ">", "'polen'", {{"6"}}},
      {"l.La_Name", ">=", "'ÖSTERREICH'", {{"2"}, {"4"}, {"6"}}},
      {"l.La_Name", ">", "NULL", none},
      {"l.La_KZ", "=", "1", {{"1"}}},
      {"l.La_KZ", "<>", "2", {{"1"}, {"3"}, {"6"}}},
      {"l.La_KZ", "<", "1", {{"3"}, {"6"}}},
      {"l.La_KZ", "<=", "1.5", {{"1"}, {"3"}, {"6"}}},
      {"l.La_KZ", ">", "1", {{"2"}, {"4"}, {"5"}}},
      {"l.La_KZ", ">=", "2", {{"2"}, {"4"}, {"5"}}},
      {"l.La_KZ", "<>", "NULL", none},
  };
  const std::map<std::string, std::string> mirrored = {
      {"=", "="}, {"<>", "<>"}, {"!=", "!="}, {"<", ">"}, {"<=", ">="}, {">", "<"}, {">=", "<="}};
  for (const Case& c : cases) {
    const bool date = std::string(c.column).starts_with("d.");
    const std::string select = date ? "SELECT d.Id FROM tLandDetails d WHERE d.flLand = 1 AND "
                                    : "SELECT l.La_Id FROM Land l WHERE ";
    const std::string order = date ? " ORDER BY d.Id" : " ORDER BY l.La_Id";
    const std::string right = std::string(c.column) + " " + c.op + " " + c.literal;
    const std::string left = std::string(c.literal) + " " + mirrored.at(c.op) + " " + c.column;
    EXPECT_EQ(query(*db, select + right + order), c.ids) << right;
    EXPECT_EQ(query(*db, select + left + order), c.ids) << left;
  }
}

TEST_F(QueryTest, IsNullAndPlusWithTsqlMeaning) {
  EXPECT_EQ(query(*db,
                  "SELECT La_Name + ' (' + dcISO2 + ')', La_Id + La_KZ, ISNULL(NULL, 'x') FROM "
                  "Land WHERE La_Id = 2"),
            (Rows{{"Österreich (AT)", "4", "x"}}));
  EXPECT_EQ(query(*db, "SELECT '1' + 2, 'a' + NULL"), (Rows{{"3", "NULL"}}));
}

TEST_F(QueryTest, InsertWithAndWithoutIntoNormalisesDates) {
  db->execute(
      "INSERT INTO tLandDetails (flLand, ddGueltigAb, dwStandardsteuersatz) VALUES (3, "
      "'01.07.2021', 25)");
  db->execute(
      "INSERT tLandDetails (flLand, ddGueltigAb, dwStandardsteuersatz) VALUES (3, '20220101', 25)");
  db->execute(
      "INSERT INTO tLandDetails (flLand, ddGueltigAb, dwStandardsteuersatz) SELECT La_Id, "
      "'01.01.2023', 1 FROM Land WHERE La_Id = 6");
  // The stored form itself is a date text too: writing back what was read must work.
  db->execute(
      "INSERT INTO tLandDetails (flLand, ddGueltigAb, dwStandardsteuersatz) VALUES (6, '2024-02-29 "
      "13:45:00', 1)");
  EXPECT_EQ(query(*db,
                  "SELECT flLand, ddGueltigAb FROM tLandDetails WHERE flLand IN (3, 6) ORDER BY "
                  "ddGueltigAb"),
            (Rows{{"3", "2021-07-01 00:00:00"},
                  {"3", "2022-01-01 00:00:00"},
                  {"6", "2023-01-01 00:00:00"},
                  {"6", "2024-02-29 13:45:00"}}));
  EXPECT_EQ(db->executeNonQuery("INSERT INTO Land (La_Name, dcISO2, La_KZ) VALUES ('Malta', 'MT', "
                                "2), ('Zypern', 'CY', 2)"),
            2);
  EXPECT_EQ(db->lastInsertId(), 8);
}

TEST_F(QueryTest, UpdateAndDeleteThroughJoinsAndAliases) {
  EXPECT_EQ(
      db->executeNonQuery(
          "UPDATE d SET dwStandardsteuersatz = d.dwStandardsteuersatz + 1 FROM tLandDetails d "
          "INNER JOIN Land l ON l.La_Id = d.flLand WHERE l.dcISO2 = 'ie'"),
      3);
  EXPECT_EQ(query(*db, "SELECT SUM(dwStandardsteuersatz) FROM tLandDetails WHERE flLand = 5"),
            (Rows{{"70"}}));
  db->execute(
      "UPDATE Land SET La_KZ = 9 FROM Bundesland WHERE Bundesland.flLand = Land.La_Id AND "
      "Bundesland.Bl_Name = 'Tirol'");
  EXPECT_EQ(query(*db, "SELECT La_KZ FROM Land WHERE La_Id = 2"), (Rows{{"9"}}));
  db->execute("UPDATE tLandDetails SET ddGueltigAb = '02.01.2007' WHERE Id = 1");
  EXPECT_EQ(query(*db, "SELECT ddGueltigAb FROM tLandDetails WHERE Id = 1"),
            (Rows{{"2007-01-02 00:00:00"}}));
  EXPECT_EQ(db->executeNonQuery("DELETE d FROM tLandDetails d JOIN Land l ON l.La_Id = d.flLand "
                                "WHERE l.La_Name = 'polen'"),
            1);
  EXPECT_EQ(db->executeNonQuery("DELETE FROM Bundesland WHERE Bl_Id = 1"), 1);
  EXPECT_EQ(db->executeNonQuery("DELETE Bundesland WHERE Bl_Id = 2"), 1);
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Bundesland"), (Rows{{"1"}}));
}

TEST_F(QueryTest, LiteralsPassThroughUnchanged) {
  const std::string text = "it''s -- not /* a comment */ GO dbo.Land; [x] \"y\" @v";
  EXPECT_EQ(query(*db, "SELECT '" + text + "'"),
            (Rows{{"it's -- not /* a comment */ GO dbo.Land; [x] \"y\" @v"}}));
  EXPECT_EQ(query(*db, "SELECT N'zeile 1\r\nGO\r\n-- zeile 3'"),
            (Rows{{"zeile 1\r\nGO\r\n-- zeile 3"}}));
  db->execute("UPDATE Land SET La_Name = 'O''Brien -- /*' WHERE La_Id = 3");
  EXPECT_EQ(query(*db, "SELECT La_Name FROM Land WHERE La_Id = 3"), (Rows{{"O'Brien -- /*"}}));
}

TEST_F(QueryTest, CommentsAndGoLinesSplitOnlyOutsideLiterals) {
  auto results = db->execute("SELECT 1 -- one\n/* two\nGO */ SELECT 2\nGO\nSELECT 3");
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(cells(results[2]), (Rows{{"3"}}));
}

TEST_F(QueryTest, ErrorsCarryNumberMessageAndStatement) {
  auto e = errorOf(*db, "SELECT * FROM Missing");
  EXPECT_EQ(e.number(), 208);
  EXPECT_NE(e.description().find("Invalid object name 'Missing'."), std::string::npos);
  EXPECT_NE(e.description().find("SELECT * FROM Missing"), std::string::npos);
  EXPECT_EQ(e.source(), "tsql");
  EXPECT_EQ(errorOf(*db, "SELECT FROM WHERE").number(), 102);
  EXPECT_EQ(errorOf(*db, "SELECT 'open").number(), 105);
  EXPECT_EQ(errorOf(*db, "SELECT Nope FROM Land").number(), 207);
  EXPECT_EQ(errorOf(*db, "INSERT INTO tLandDetails (flLand) VALUES (99)").number(), 547);
  EXPECT_EQ(errorOf(*db, "INSERT INTO Land (La_Id, La_Name) VALUES (1, 'x')").number(), 544);
  EXPECT_EQ(
      errorOf(*db, "SET IDENTITY_INSERT Land ON; INSERT INTO Land (La_Id, La_Name) VALUES (1, 'x')")
          .number(),
      2627);
  // a date in form whose day and month do not exist is out of range; a text that is no date fails
  // to convert
  EXPECT_EQ(errorOf(*db, "INSERT INTO tLandDetails (flLand, ddGueltigAb) VALUES (1, '32.13.2020')")
                .number(),
            242);
  EXPECT_EQ(
      errorOf(*db, "INSERT INTO tLandDetails (flLand, ddGueltigAb) VALUES (1, 'Juli')").number(),
      241);
}

TEST_F(QueryTest, TranslateMapsSchemaPrefixAndTop) {
  EXPECT_EQ(db->translate("SELECT TOP 1 La_Id FROM dbo.Land"),
            "SELECT \"La_Id\" FROM \"Land\" LIMIT 1");
}

TEST_F(QueryTest, CursorStreamsRowsWithColumnOrigins) {
  auto c = db->openCursor(
      "SELECT La_Id AS plID, La_Name, ddGueltigAb, La_Id * 2 FROM Land INNER JOIN tLandDetails ON "
      "flLand = La_Id WHERE La_Id = 2");
  ASSERT_EQ(c->columns().size(), 4u);
  EXPECT_EQ(c->columns()[0].name, "plID");
  EXPECT_EQ(c->columns()[0].table, "Land");
  EXPECT_EQ(c->columns()[0].origin, "La_Id");
  EXPECT_EQ(c->columns()[1].declType, "NVARCHAR(50)");
  EXPECT_EQ(c->columns()[2].declType, "DATETEXT");
  EXPECT_EQ(c->columns()[3].table, "");
  ASSERT_TRUE(c->step());
  EXPECT_EQ(c->value(1).text, "Österreich");
  EXPECT_FALSE(c->step());
  c->rewind();
  ASSERT_TRUE(c->step());
  EXPECT_EQ(c->value(0).i, 2);
}

TEST_F(QueryTest, TransactionsNestLikeTrancount) {
  db->beginTransaction();
  db->beginTransaction();
  db->execute("DELETE FROM Bundesland");
  db->commit();
  EXPECT_TRUE(db->inTransaction());
  EXPECT_EQ(db->transactionDepth(), 1);
  db->rollback();
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Bundesland"), (Rows{{"3"}}));
  db->beginTransaction();
  db->execute("DELETE FROM Bundesland WHERE Bl_Id = 1");
  db->commit();
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Bundesland"), (Rows{{"2"}}));
  EXPECT_THROW(db->commit(), com::Error);
}

TEST(DateText, DayFirstAndIsoFormsBecomeOneForm) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"01.07.2021", "2021-07-01 00:00:00"},
      {"1.7.2021", "2021-07-01 00:00:00"},
      {"01.07.2021 13:45:00", "2021-07-01 13:45:00"},
      {"01.07.2021 13:45", "2021-07-01 13:45:00"},
      {"2021-07-01", "2021-07-01 00:00:00"},
      {"2021-07-01T13:45:10", "2021-07-01 13:45:10"},
      {"2021-07-01 13:45:10.123", "2021-07-01 13:45:10"},
      {"20210701", "2021-07-01 00:00:00"},
      {"29.02.2024", "2024-02-29 00:00:00"},
      {"01/07/2021", "2021-07-01 00:00:00"},
      {" 01.07.21 ", "2021-07-01 00:00:00"},
      {"Jul  1 2021 12:00AM", "2021-07-01 00:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(normaliseDateText(c.in), c.out) << c.in;
  for (const char* bad : {"29.02.2021", "2021-13-01", "abc", "", "01.07.2021 25:00"}) {
    try {
      normaliseDateText(bad);
      ADD_FAILURE() << bad;
    } catch (const com::Error& e) {
      EXPECT_EQ(e.number(), 241) << bad;
    }
  }
}

TEST_F(QueryTest, StatementLogGetsEveryStatementAsComposed) {
  std::string path = ::testing::TempDir() + "tsql_statement_log.txt";
  std::remove(path.c_str());
  db->setStatementLog(path);
  db->execute("SELECT La_Id\r\nFROM dbo.Land WHERE La_Name = 'x'");
  db->openCursor("SELECT 1");
  db->setStatementLog("");
  db->execute("SELECT 2");
  EXPECT_EQ(
      callerStatementsOf(path),
      (std::vector<std::string>{"SELECT La_Id  FROM dbo.Land WHERE La_Name = 'x'", "SELECT 1"}));
}

}  // namespace
}  // namespace tsql::testing
