// Lists built from rows with SQL Server's answers: STRING_AGG with and without WITHIN GROUP, per
// group, NULLs left out, an empty input; FOR XML PATH with STUFF, its escaping, TYPE and
// .value(), named columns and row elements.
#include "test_support.h"

namespace tsql::testing {
namespace {

class StringAggregationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::open(":memory:");
    db->execute(R"(
      CREATE TABLE Land (Id INT PRIMARY KEY, Name NVARCHAR(30) NOT NULL, Gruppe CHAR(2) NULL, Kurz NVARCHAR(5) NULL)
      INSERT INTO Land VALUES (1, 'Polen', 'EU', 'PL'), (2, 'Österreich', 'EU', 'AT'), (3, 'Norwegen', NULL, NULL),
        (4, 'Deutschland', 'EU', 'DE'), (5, 'Irland', 'eu', 'IE'), (6, 'Schweiz', NULL, 'CH'))");
  }
  std::shared_ptr<Database> db;
};

TEST_F(StringAggregationTest, StringAgg) {
  struct Case {
    const char* sql;
    Rows expected;
  };
  const Case cases[] = {
      // umlauts sort right after their base letter, as the default collation has it
      {"SELECT STRING_AGG(Name, ', ') WITHIN GROUP (ORDER BY Name) FROM Land",
       {{"Deutschland, Irland, Norwegen, Österreich, Polen, Schweiz"}}},
      {"SELECT STRING_AGG(Kurz, ';') WITHIN GROUP (ORDER BY Id DESC) FROM Land",
       {{"CH;IE;DE;AT;PL"}}},
      {"SELECT STRING_AGG(Id, '-') WITHIN GROUP (ORDER BY Gruppe, Name DESC) FROM Land",
       {{"6-3-1-2-5-4"}}},
      {"SELECT Gruppe, STRING_AGG(Kurz, ',') WITHIN GROUP (ORDER BY Kurz) FROM Land GROUP BY "
       "Gruppe ORDER BY Gruppe",
       {{"NULL", "CH"}, {"EU", "AT,DE,IE,PL"}}},
      {"SELECT STRING_AGG(Name, ', ') FROM Land WHERE Id > 99", {{"NULL"}}},
      {"SELECT STRING_AGG(Kurz, ', ') FROM Land WHERE Kurz IS NULL", {{"NULL"}}},
      {"DECLARE @sep NVARCHAR(3) = ' | ' SELECT STRING_AGG(Kurz, @sep) WITHIN GROUP (ORDER BY "
       "Kurz) FROM Land WHERE Id < 3",
       {{"AT | PL"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(query(*db, c.sql), c.expected);
  }
  EXPECT_EQ(errorOf(*db, "SELECT STRING_AGG(Name) FROM Land").number(), 174);
}

TEST_F(StringAggregationTest, ForXmlPath) {
  db->execute(
      "CREATE TABLE Zeichen (n NVARCHAR(10)) INSERT INTO Zeichen VALUES ('A&B'), ('C<D>'), ('E')");
  struct Case {
    const char* sql;
    Rows expected;
  };
  const Case cases[] = {
      {"SELECT STUFF((SELECT ', ' + Name FROM Land WHERE Gruppe = 'EU' ORDER BY Name FOR XML "
       "PATH('')), 1, 2, '')",
       {{"Deutschland, Irland, Österreich, Polen"}}},
      {"SELECT (SELECT ';' + n FROM Zeichen ORDER BY n FOR XML PATH(''))",
       {{";A&amp;B;C&lt;D&gt;;E"}}},
      {"SELECT STUFF((SELECT ';' + n FROM Zeichen ORDER BY n FOR XML PATH(''), TYPE).value('.', "
       "'NVARCHAR(MAX)'), 1, 1, '')",
       {{"A&B;C<D>;E"}}},
      {"SELECT Kurz FROM Land WHERE Id < 3 ORDER BY Id FOR XML PATH('')",
       {{"<Kurz>PL</Kurz><Kurz>AT</Kurz>"}}},
      {"SELECT Id, Kurz FROM Land WHERE Id IN (3, 4) ORDER BY Id FOR XML PATH('Land')",
       {{"<Land><Id>3</Id></Land><Land><Id>4</Id><Kurz>DE</Kurz></Land>"}}},
      {"SELECT Kurz AS [text()] FROM Land WHERE Id < 3 ORDER BY Kurz FOR XML PATH('k'), "
       "ROOT('liste')",
       {{"<liste><k>AT</k><k>PL</k></liste>"}}},
      {"SELECT (SELECT ',' + Name FROM Land WHERE Id > 99 FOR XML PATH(''))", {{"NULL"}}},
      {"SELECT g.G, STUFF((SELECT ',' + l.Kurz FROM Land l WHERE l.Gruppe = g.G ORDER BY l.Kurz "
       "FOR XML PATH('')), 1, 1, '') "
       "FROM (SELECT DISTINCT UPPER(Gruppe) AS G FROM Land WHERE Gruppe IS NOT NULL) g",
       {{"EU", "AT,DE,IE,PL"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(query(*db, c.sql), c.expected);
  }
  auto r = db->execute("SELECT Kurz FROM Land WHERE Id = 1 FOR XML PATH('')");
  EXPECT_EQ(r[0].columns[0].name, "XML_F52E2B61-18A1-11d1-B105-00805F49916B");
  EXPECT_EQ(errorOf(*db, "SELECT * FROM Land FOR XML PATH('')").number(), 102);
  EXPECT_EQ(errorOf(*db, "SELECT Id FROM Land FOR XML EXPLICIT").number(), 102);
}

}  // namespace
}  // namespace tsql::testing
