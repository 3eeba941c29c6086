// Texts that look like SQL (quotes, comments, the batch word GO, the schema prefix) stay texts:
// the layer passes them to the database and back unchanged.
#include <gtest/gtest.h>

#include "statement_fixture.h"

namespace schema::testing {
namespace {

using Literals = StatementTest;

struct Case {
  const char* literal;  // as written in the statement
  const char* value;    // the text it stands for
};

const Case kCases[] = {
    {"'O''Brien'", "O'Brien"},
    {"N'''; DROP TABLE Land; --'", "'; DROP TABLE Land; --"},
    {"'-- kein Kommentar'", "-- kein Kommentar"},
    {"'/* auch keiner */'", "/* auch keiner */"},
    {"'a /* offen'", "a /* offen"},
    {"'Zeile 1\nGO\nZeile 2'", "Zeile 1\nGO\nZeile 2"},
    {"'dbo.Land'", "dbo.Land"},
    {"N'[dbo].[Land] ''x'''", "[dbo].[Land] 'x'"},
};

TEST_F(Literals, ASelectedLiteralComesBackAsWritten) {
  for (const Case& c : kCases)
    EXPECT_EQ(rows(std::string("SELECT ") + c.literal + " AS t"), Rows{{c.value}}) << c.literal;
}

TEST_F(Literals, InsertedLiteralsAreStoredAsWrittenAndFoundAgain) {
  for (const Case& c : kCases) {
    db->execute(std::string("INSERT INTO dbo.Bundesland (Bul_Name, dcKey) VALUES (") + c.literal +
                ", 'X')");
    EXPECT_EQ(
        rows(std::string("SELECT Bul_Name FROM dbo.Bundesland WHERE Bul_Name = ") + c.literal),
        Rows{{c.value}})
        << c.literal;
  }
  EXPECT_EQ(number("SELECT COUNT(*) FROM Bundesland WHERE dcKey = 'X'"),
            static_cast<int64_t>(std::size(kCases)));
  EXPECT_EQ(number("SELECT COUNT(*) FROM Land"), 33);
}

TEST_F(Literals, ASearchPatternWithQuotesAndCommentsMatchesOnlyItsText) {
  db->execute("UPDATE Bundesland SET Bul_Name = 'Bremen -- Hansestadt' WHERE dcKey = 'HB'");
  EXPECT_EQ(rows("SELECT dcKey FROM Bundesland WHERE Bul_Name LIKE '%-- Hanse%'"), Rows{{"HB"}});
  EXPECT_TRUE(rows("SELECT dcKey FROM Bundesland WHERE Bul_Name = 'x'' OR ''1''=''1'").empty());
}

}  // namespace
}  // namespace schema::testing
