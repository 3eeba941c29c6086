// Texts that are broken in every way a byte change can break them: the layer answers with an
// error, never with a crash or a hang. Deterministic: the same mutations on every run.
#include <random>

#include "test_support.h"

namespace tsql::testing {
namespace {

const char* kSamples[] = {
    "SELECT TOP 1 l.La_Name AS Bez, COUNT(*) FROM dbo.Land l LEFT JOIN (a INNER JOIN b ON a.x = "
    "b.y) ON l.La_Id = a.z "
    "WHERE l.La_Name LIKE N'Ö%' AND l.Datum <= CAST('01.07.2021' AS DATETIME) GROUP BY l.La_Name "
    "HAVING COUNT(*) > 1 "
    "UNION SELECT 'x''y', 2 ORDER BY Bez",
    "IF NOT EXISTS (SELECT * FROM sys.tables WHERE name = 'T') BEGIN CREATE TABLE T (Id INT "
    "IDENTITY(1,1) NOT NULL "
    "CONSTRAINT PK_T PRIMARY KEY CLUSTERED, Am DATETIME NOT NULL DEFAULT GETDATE(), Blob "
    "VARBINARY(MAX) NULL) END\nGO\n"
    "CREATE PROCEDURE dbo.P (@a INT = 0, @b NVARCHAR(10) OUTPUT) AS BEGIN BEGIN TRY SET @b = "
    "CONVERT(VARCHAR(10), "
    "GETDATE(), 104) END TRY BEGIN CATCH RAISERROR('x %d', 16, 1, @a) END CATCH END",
    "UPDATE d SET d.x = ISNULL(d.x, 0) + 1 FROM T d INNER JOIN U u ON u.id = d.id WHERE u.n IN (1, "
    "2, 3) /* c */ -- d\n"
    "DELETE t FROM T t WHERE NOT EXISTS (SELECT 1 FROM U WHERE U.id = t.id)",
    "ALTER TABLE T WITH CHECK ADD CONSTRAINT FK_T FOREIGN KEY (a) REFERENCES U (b) ON DELETE "
    "CASCADE; "
    "DECLARE @i INT = 1 WHILE @i < 3 BEGIN SET @i += 1 IF @i = 2 CONTINUE ELSE BREAK END",
};

TEST(ParserRobustness, MutatedTextsGiveErrorsNotCrashes) {
  auto db = Database::open(":memory:");
  db->execute("CREATE TABLE T (Id INT, x INT, a INT, n INT)");
  std::mt19937 rng(20210701);
  const std::string alphabet = "()[]'\"-/*,;.@#N \n\tSELECTFROMWHEREGO0123456789=<>+";
  int errors = 0;
  for (const char* sample : kSamples) {
    for (int round = 0; round < 300; ++round) {
      std::string text = sample;
      int edits = 1 + static_cast<int>(rng() % 4);
      for (int k = 0; k < edits && !text.empty(); ++k) {
        size_t at = rng() % text.size();
        switch (rng() % 3) {
          case 0:
            text.erase(at, 1 + rng() % 3);
            break;
          case 1:
            text.insert(at, 1, alphabet[rng() % alphabet.size()]);
            break;
          default:
            text[at] = alphabet[rng() % alphabet.size()];
            break;
        }
      }
      try {
        db->execute(text);
      } catch (const com::Error& e) {
        ++errors;
        EXPECT_FALSE(e.description().empty());
      }
    }
  }
  EXPECT_GT(errors, 0);
}

TEST(ParserRobustness, DeepNestingIsAnError) {
  auto db = Database::open(":memory:");
  std::string deep = "SELECT " + std::string(5000, '(') + "1" + std::string(5000, ')');
  EXPECT_EQ(errorOf(*db, deep).number(), 191);
  std::string blocks;
  for (int i = 0; i < 3000; ++i) blocks += "BEGIN ";
  EXPECT_EQ(errorOf(*db, blocks).number(), 191);
}

// Numbers the parser reads as whole numbers, and a name that looks like the layer's own function
// errors, give errors of the layer (found by fuzzing: they escaped as std::invalid_argument and
// std::out_of_range and ended the program).
TEST(ParserRobustness, MisreadNumbersAndNamesAreErrorsOfTheLayer) {
  auto db = Database::open(":memory:");
  for (const char* sql :
       {"CREATE TABLE T (a VARCHAR(99999999999))", "CREATE TABLE T (a VARCHAR(.5))",
        "CREATE TABLE T (a DECIMAL(9, 1e3))", "CREATE TABLE T (a INT IDENTITY(x, 1))",
        "CREATE TABLE T (a INT IDENTITY(1, 99999999999999999999))"})
    EXPECT_EQ(errorOf(*db, sql).number(), 102) << sql;
  EXPECT_EQ(errorOf(*db, "SELECT [tsql-error:x] FROM sys.tables").number(), 207);
  db->execute("CREATE TABLE T (a INT IDENTITY(5, 1), b VARCHAR(3), c DECIMAL(9, 2))");
  db->execute("INSERT INTO T (b, c) VALUES ('x', 1.25); INSERT INTO T (b, c) VALUES ('y', 2)");
  EXPECT_EQ(query(*db, "SELECT a, b, c FROM T"), (Rows{{"5", "x", "1.25"}, {"6", "y", "2"}}));
}

// A chain of operators nests the tree as deeply as brackets do (found by fuzzing: a thousand
// terms overflowed the stack of the printer); chains as long as SQLite runs still work.
TEST(ParserRobustness, LongOperatorChainsAreAnError) {
  auto db = Database::open(":memory:");
  auto chain = [](const std::string& term, const std::string& op, int n) {
    std::string out = term;
    for (int i = 1; i < n; ++i) out += op + term;
    return out;
  };
  struct Chain {
    const char* head;  // what stands before the chain
    const char* term;
    const char* op;
  };
  for (const Chain& c :
       {Chain{"SELECT ", "1", " + "}, Chain{"SELECT ", "2", " * "}, Chain{"SELECT ", "'a'", " + "},
        Chain{"SELECT 1 WHERE ", "1 = 1", " AND "}, Chain{"SELECT 1 WHERE ", "1 = 0", " OR "},
        Chain{"SELECT 1 WHERE ", "1", " = "}, Chain{"SELECT 1 WHERE ", "'a'", " LIKE "},
        Chain{"SELECT 1 WHERE 1", " IS NULL", ""}})
    EXPECT_EQ(errorOf(*db, c.head + chain(c.term, c.op, 5000)).number(), 191) << c.term << c.op;
  EXPECT_EQ(query(*db, "SELECT " + chain("1", " + ", 40)), (Rows{{"40"}}));
  EXPECT_EQ(query(*db, "SELECT 1 WHERE " + chain("1 = 0", " OR ", 30) + " OR 1 = 1"),
            (Rows{{"1"}}));
}

}  // namespace
}  // namespace tsql::testing
