// Rows that were in a table before ALTER TABLE ADD put the new column there hold no value for it:
// they read the column's default from the stored definition. Changes of that definition (a
// default dropped, replaced or added, a column altered) must leave those rows reading what they
// read before.
#include <sqlite3.h>

#include "dump.h"

namespace tsql::testing {
namespace {

// Konto 1 and 2 are older than the columns Stufe, Notiz and Kennung; 3 and 4 were inserted after.
const char* kKonto = R"(
  CREATE TABLE Konto (Nr INT NOT NULL PRIMARY KEY, Name NVARCHAR(20) NULL)
  INSERT INTO Konto VALUES (1, 'Kasse'), (2, 'Bank')
  ALTER TABLE Konto ADD Stufe SMALLINT NOT NULL CONSTRAINT DF_Konto_Stufe DEFAULT (0), Notiz NVARCHAR(10) NULL,
                        Kennung NVARCHAR(5) NOT NULL CONSTRAINT DF_Konto_Kennung DEFAULT ('007')
  INSERT INTO Konto (Nr, Name, Stufe, Notiz, Kennung) VALUES (3, 'Post', 7, 'x', '042')
  INSERT INTO Konto (Nr, Name) VALUES (4, 'Neu')
)";
const char* kRows = "SELECT Nr, Stufe, Notiz, Kennung FROM Konto WHERE Nr < 5 ORDER BY Nr";
const char* kProbeRow = "SELECT Nr, Stufe, Notiz, Kennung FROM Konto WHERE Nr = 5";

struct Change {
  const char* name;
  const char* sql;    // written so that it can run twice, as update scripts are
  Rows rows;          // kRows afterwards
  const char* probe;  // inserts row 5 afterwards, read back by kProbeRow
  Rows probeRow;
};

// what kRows reads before any change
const Rows kAsBefore = {{"1", "0", "NULL", "007"},
                        {"2", "0", "NULL", "007"},
                        {"3", "7", "x", "042"},
                        {"4", "0", "NULL", "007"}};

const Change kChanges[] = {
    {"DropDefaultOfNotNullColumn",
     "ALTER TABLE Konto DROP CONSTRAINT IF EXISTS DF_Konto_Stufe",
     kAsBefore,
     "INSERT INTO Konto (Nr, Stufe) VALUES (5, 9)",
     {{"5", "9", "NULL", "007"}}},
    {"DropDefaultOfTextColumn",
     "ALTER TABLE Konto DROP CONSTRAINT IF EXISTS DF_Konto_Kennung",
     kAsBefore,
     "INSERT INTO Konto (Nr, Kennung) VALUES (5, 'a')",
     {{"5", "0", "NULL", "a"}}},
    {"ReplaceDefault",
     "IF OBJECT_ID('DF_Konto_Stufe') IS NOT NULL ALTER TABLE Konto DROP CONSTRAINT DF_Konto_Stufe\n"
     "IF OBJECT_ID('DF_Konto_Stufe5') IS NULL ALTER TABLE Konto ADD CONSTRAINT DF_Konto_Stufe5 "
     "DEFAULT (5) FOR Stufe",
     kAsBefore,
     "INSERT INTO Konto (Nr) VALUES (5)",
     {{"5", "5", "NULL", "007"}}},
    {"ReplaceDefaultInOneTransaction",
     "BEGIN TRAN\n"
     "IF OBJECT_ID('DF_Konto_Kennung') IS NOT NULL ALTER TABLE Konto DROP CONSTRAINT "
     "DF_Konto_Kennung\n"
     "IF OBJECT_ID('DF_Konto_Kennung2') IS NULL ALTER TABLE Konto ADD CONSTRAINT DF_Konto_Kennung2 "
     "DEFAULT ('999') FOR Kennung\n"
     "COMMIT TRAN",
     kAsBefore,
     "INSERT INTO Konto (Nr) VALUES (5)",
     {{"5", "0", "NULL", "999"}}},
    {"AddDefaultForColumnThatHadNone",
     "IF OBJECT_ID('DF_Konto_Notiz') IS NULL ALTER TABLE Konto ADD CONSTRAINT DF_Konto_Notiz "
     "DEFAULT ('neu') FOR Notiz",
     kAsBefore,
     "INSERT INTO Konto (Nr) VALUES (5)",
     {{"5", "0", "neu", "007"}}},
    {"AlterColumnToAnotherType",
     "ALTER TABLE Konto ALTER COLUMN Kennung INT NOT NULL",
     {{"1", "0", "NULL", "7"},
      {"2", "0", "NULL", "7"},
      {"3", "7", "x", "42"},
      {"4", "0", "NULL", "7"}},
     "INSERT INTO Konto (Nr, Kennung) VALUES (5, 8)",
     {{"5", "0", "NULL", "8"}}},
    {"AlterColumnNullability",
     "ALTER TABLE Konto ALTER COLUMN Stufe SMALLINT NULL",
     kAsBefore,
     "INSERT INTO Konto (Nr, Stufe) VALUES (5, NULL)",
     {{"5", "NULL", "NULL", "007"}}},
    {"AlterColumnThenDropItsDefault",
     "ALTER TABLE Konto ALTER COLUMN Kennung NVARCHAR(8) NOT NULL\n"
     "ALTER TABLE Konto DROP CONSTRAINT IF EXISTS DF_Konto_Kennung",
     kAsBefore,
     "INSERT INTO Konto (Nr, Kennung) VALUES (5, 'abcdefgh')",
     {{"5", "0", "NULL", "abcdefgh"}}},
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class OldRowsKeepTheirValues : public ::testing::TestWithParam<Change> {};

TEST_P(OldRowsKeepTheirValues, WhenTheDefinitionChangesTwice) {
  const Change& c = GetParam();
  auto db = Database::open(":memory:");
  db->execute(kKonto);
  db->execute(c.sql);
  EXPECT_EQ(query(*db, kRows), c.rows);
  std::string once = dump(*db);
  db->execute(c.sql);
  EXPECT_EQ(dump(*db), once);
  db->execute(c.probe);
  EXPECT_EQ(query(*db, kProbeRow), c.probeRow);
  EXPECT_EQ(query(*db, kRows), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Changes, OldRowsKeepTheirValues, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OldRows, KeepTheStoredFormOfEveryKindOfDefault) {
  struct Column {
    const char* type;
    const char* dflt;    // what follows DEFAULT
    const char* filled;  // rows of three that have a value
  };
  const Column columns[] = {{"DATETIME NOT NULL", "'01.07.2021'", "3"},
                            {"DATETIME NOT NULL", "GETDATE()", "3"},
                            {"BIT NOT NULL", "1", "3"},
                            {"DECIMAL(9,2) NOT NULL", "1.5", "3"},
                            {"MONEY NOT NULL", "-2", "3"},
                            {"FLOAT NOT NULL", "0.1", "3"},
                            {"NVARCHAR(10) NOT NULL", "'O''Neil'", "3"},
                            {"NVARCHAR(10) NOT NULL", "N'Zürich '", "3"},
                            {"CHAR(3) NOT NULL", "''", "3"},
                            {"INT NOT NULL", "(-1)", "3"},
                            {"UNIQUEIDENTIFIER NOT NULL", "NEWID()", "3"},
                            {"VARBINARY(4) NOT NULL", "0x0102", "3"},
                            {"INT NULL", "4 WITH VALUES", "3"},
                            {"NVARCHAR(4) NULL", "'x'", "1"}};
  const std::string read = "SELECT Nr, quote(v) FROM W ORDER BY Nr";
  for (const auto& c : columns) {
    SCOPED_TRACE(std::string(c.type) + " DEFAULT " + c.dflt);
    auto db = Database::open(":memory:");
    db->execute("CREATE TABLE W (Nr INT NOT NULL); INSERT INTO W VALUES (1), (2)");
    db->execute(std::string("ALTER TABLE W ADD v ") + c.type + " CONSTRAINT DF_W_v DEFAULT " +
                c.dflt);
    db->execute("INSERT INTO W (Nr) VALUES (3)");
    EXPECT_EQ(query(*db, "SELECT COUNT(v) FROM W"), (Rows{{c.filled}}));
    Rows before = rawQuery(*db, read);
    db->execute("ALTER TABLE W DROP CONSTRAINT DF_W_v");
    EXPECT_EQ(rawQuery(*db, read), before);
    db->execute("ALTER TABLE W ADD CONSTRAINT DF_W_v DEFAULT 0 FOR v");
    EXPECT_EQ(rawQuery(*db, read), before);
  }
}

TEST(OldRows, AFailingChangeLeavesThemReadingTheOldDefault) {
  auto db = Database::open(":memory:");
  db->execute(kKonto);
  std::string before = dump(*db);
  auto e = errorOf(
      *db,
      "ALTER TABLE Konto WITH CHECK ADD CONSTRAINT DF_Konto_Notiz DEFAULT ('neu') FOR Notiz, "
      "CONSTRAINT CK_Konto_Stufe CHECK (Stufe > 5)");
  EXPECT_EQ(e.number(), 547);
  EXPECT_EQ(dump(*db), before);
  db->execute("BEGIN TRAN; ALTER TABLE Konto DROP CONSTRAINT DF_Konto_Stufe; ROLLBACK TRAN");
  EXPECT_EQ(dump(*db), before);
  db->execute("INSERT INTO Konto (Nr) VALUES (5)");
  EXPECT_EQ(query(*db, "SELECT Stufe, Kennung FROM Konto WHERE Nr = 5"), (Rows{{"0", "007"}}));
}

TEST(OldRows, AreWrittenAlsoWhenTheyBreakConstraintsAddedWithNocheck) {
  auto db = Database::open(":memory:");
  db->execute(kKonto);
  db->execute(R"(
    CREATE TABLE Stufen (Id SMALLINT NOT NULL PRIMARY KEY)
    INSERT INTO Stufen VALUES (7)
    ALTER TABLE Konto WITH NOCHECK ADD CONSTRAINT FK_Konto_Stufen FOREIGN KEY (Stufe) REFERENCES Stufen (Id)
    ALTER TABLE Konto WITH NOCHECK ADD CONSTRAINT CK_Konto_Name CHECK (Name <> 'Kasse')
    ALTER TABLE Konto DROP CONSTRAINT DF_Konto_Stufe
  )");
  EXPECT_EQ(query(*db, "SELECT Nr, Stufe FROM Konto ORDER BY Nr"),
            (Rows{{"1", "0"}, {"2", "0"}, {"3", "7"}, {"4", "0"}}));
  // the constraints are enforced as before
  EXPECT_EQ(errorOf(*db, "INSERT INTO Konto (Nr, Name, Stufe) VALUES (5, 'Kasse', 7)").number(),
            547);
  EXPECT_EQ(errorOf(*db, "INSERT INTO Konto (Nr, Name, Stufe) VALUES (5, 'Lager', 0)").number(),
            547);
}

// Rows of one table written by UPDATE while a statement runs, counted by SQLite's update hook.
class WrittenRows {
 public:
  WrittenRows(Database& db, std::string table) : db_(db), table_(std::move(table)) {
    sqlite3_update_hook(connectionOf(db_), &WrittenRows::hook, this);
  }
  ~WrittenRows() { sqlite3_update_hook(connectionOf(db_), nullptr, nullptr); }
  int during(const std::string& sql) {
    count_ = 0;
    db_.execute(sql);
    return count_;
  }

 private:
  static void hook(void* self, int op, const char*, const char* table, sqlite3_int64) {
    auto* w = static_cast<WrittenRows*>(self);
    if (op == SQLITE_UPDATE && w->table_ == table) ++w->count_;
  }
  Database& db_;
  std::string table_;
  int count_ = 0;
};

TEST(OldRows, OnlyRowsThatReadAChangedDefaultAreWritten) {
  auto db = Database::open(":memory:");
  db->execute("CREATE TABLE Zahl (Nr INT NOT NULL)");
  rawQuery(*db,
           "WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) INSERT INTO Zahl "
           "(Nr) SELECT i FROM n");
  db->execute(R"(
    ALTER TABLE Zahl ADD Menge INT NOT NULL CONSTRAINT DF_Zahl_Menge DEFAULT (0), Art NVARCHAR(4) NOT NULL CONSTRAINT DF_Zahl_Art DEFAULT ('a')
    GO
    UPDATE Zahl SET Menge = Nr WHERE Nr > 50
  )");
  WrittenRows written(*db, "Zahl");
  EXPECT_EQ(written.during("ALTER TABLE Zahl ADD CONSTRAINT CK_Zahl_Menge CHECK (Menge >= 0)"), 0);
  EXPECT_EQ(written.during("ALTER TABLE Zahl ALTER COLUMN Art NVARCHAR(4) NULL"), 0);
  EXPECT_EQ(written.during("ALTER TABLE Zahl DROP CONSTRAINT DF_Zahl_Menge"), 50);
  EXPECT_EQ(query(*db, "SELECT COUNT(*), SUM(Menge) FROM Zahl"),
            (Rows{{"200", std::to_string(200 * 201 / 2 - 50 * 51 / 2)}}));
  // every row reads the default of Art: which of them hold it themselves cannot be told
  EXPECT_EQ(written.during("ALTER TABLE Zahl DROP CONSTRAINT DF_Zahl_Art"), 200);
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Zahl WHERE Art = 'a'"), (Rows{{"200"}}));
}

TEST(OldRows, GetTheValuesOfANewColumnAsSqlServerGivesThem) {
  auto db = Database::open(":memory:");
  db->execute(kKonto);
  db->execute(
      "ALTER TABLE Konto ADD Am DATETIME NULL CONSTRAINT DF_Konto_Am DEFAULT GETDATE() WITH "
      "VALUES, "
      "Von NVARCHAR(10) NULL CONSTRAINT DF_Konto_Von DEFAULT 'ich', Version TIMESTAMP, "
      "Bis DATETIME NULL CONSTRAINT DF_Konto_Bis DEFAULT GETDATE()");
  EXPECT_EQ(query(*db, "SELECT COUNT(Am), COUNT(Von), COUNT(Version), COUNT(Bis) FROM Konto"),
            (Rows{{"4", "0", "4", "0"}}));
  db->execute("INSERT INTO Konto (Nr) VALUES (5)");
  EXPECT_EQ(
      query(*db,
            "SELECT COUNT(Am), COUNT(Von), COUNT(Version), COUNT(Bis) FROM Konto WHERE Nr = 5"),
      (Rows{{"1", "1", "1", "1"}}));
  db->execute("ALTER TABLE Konto DROP CONSTRAINT DF_Konto_Von, DF_Konto_Bis");
  EXPECT_EQ(query(*db, "SELECT COUNT(Am), COUNT(Von), COUNT(Version), COUNT(Bis) FROM Konto"),
            (Rows{{"5", "1", "5", "1"}}));
}

// A key declared INTEGER by another program is SQLite's rowid: its values are not in the rows.
TEST(OldRows, AlteringARowidKeyColumnKeepsItsValues) {
  auto db = Database::open(":memory:");
  rawQuery(*db, "CREATE TABLE Fremd (Id INTEGER PRIMARY KEY, Text VARCHAR(10))");
  rawQuery(*db, "INSERT INTO Fremd VALUES (10, 'a'), (20, 'b')");
  db->execute("ALTER TABLE Fremd ALTER COLUMN Id BIGINT NOT NULL");
  EXPECT_EQ(query(*db, "SELECT Id, Text FROM Fremd ORDER BY Id"), (Rows{{"10", "a"}, {"20", "b"}}));
}

}  // namespace
}  // namespace tsql::testing
