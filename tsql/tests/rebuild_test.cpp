// Changes that SQLite's ALTER TABLE cannot make: done by a rebuild or in place, with rows,
// indexes, keys in both directions, views and the identity counter kept.
#include "dump.h"

namespace tsql::testing {
namespace {

class RebuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::open(":memory:");
    db->execute(R"(
      CREATE TABLE Land (La_Id INT IDENTITY(1,1) PRIMARY KEY, La_Name NVARCHAR(50) NOT NULL)
      CREATE TABLE Steuersatz (Id INT IDENTITY(1,1) CONSTRAINT PK_Steuersatz PRIMARY KEY, La_Id INT NOT NULL
                                 CONSTRAINT FK_Steuersatz_Land REFERENCES Land (La_Id), Prozent DECIMAL(9,2) NOT NULL,
                               Ab DATETIME NOT NULL)
      CREATE TABLE Buchung (Bu_Id INT IDENTITY(1,1) PRIMARY KEY, flSatz INT NULL
                              CONSTRAINT FK_Buchung_Steuersatz REFERENCES Steuersatz (Id) ON DELETE CASCADE)
      CREATE INDEX IX_Steuersatz_Ab ON Steuersatz (La_Id, Ab)
      CREATE VIEW vSaetze AS SELECT s.Id, l.La_Name, s.Prozent FROM Steuersatz s JOIN Land l ON l.La_Id = s.La_Id
      INSERT INTO Land (La_Name) VALUES ('Deutschland'), ('Irland')
      INSERT INTO Steuersatz (La_Id, Prozent, Ab) VALUES (1, 19, '01.01.2007'), (1, 16, '01.07.2020'), (2, 23, '01.01.2012'), (2, 99, '01.01.2030')
      DELETE FROM Steuersatz WHERE Prozent = 99
      INSERT INTO Buchung (flSatz) VALUES (1), (2), (NULL)
    )");
  }
  std::string rowsOf(const std::string& table) {
    std::string out;
    for (const auto& r : rawQuery(*db, "SELECT * FROM " + table + " ORDER BY 1"))
      for (const auto& c : r) out += c + "|";
    return out;
  }
  std::shared_ptr<Database> db;
};

TEST_F(RebuildTest, RebuildForANewKeyKeepsEverything) {
  std::string before = rowsOf("Steuersatz");
  db->execute("ALTER TABLE Steuersatz ADD CONSTRAINT UQ_Steuersatz_Land_Ab UNIQUE (La_Id, Ab)");
  EXPECT_EQ(rowsOf("Steuersatz"), before);
  EXPECT_EQ(errorOf(*db, "INSERT INTO Steuersatz (La_Id, Prozent, Ab) VALUES (1, 5, '01.01.2007')")
                .number(),
            2627);
  EXPECT_EQ(rawQuery(*db, "SELECT name FROM sqlite_schema WHERE name LIKE 'tsql_rebuild%'"),
            Rows{});
  // the index, the key pointing out and the key pointing in are all still there and enforced
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM sys.indexes WHERE name = 'IX_Steuersatz_Ab'"),
            (Rows{{"1"}}));
  EXPECT_EQ(errorOf(*db, "INSERT INTO Steuersatz (La_Id, Prozent, Ab) VALUES (7, 1, '01.01.2021')")
                .number(),
            547);
  EXPECT_EQ(errorOf(*db, "INSERT INTO Buchung (flSatz) VALUES (42)").number(), 547);
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Buchung"), (Rows{{"3"}}));
  db->execute("DELETE FROM Steuersatz WHERE Id = 1");
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Buchung"), (Rows{{"2"}}));
  // the identity goes on after the highest number ever given, not after the highest left
  db->execute("INSERT INTO Steuersatz (La_Id, Prozent, Ab) VALUES (2, 21, '01.09.2020')");
  EXPECT_EQ(query(*db, "SELECT MAX(Id) FROM Steuersatz"), (Rows{{"5"}}));
  // the view that names the table still works
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM vSaetze"), (Rows{{"3"}}));
  EXPECT_EQ(
      query(*db,
            "SELECT name FROM sysobjects WHERE parent_obj = OBJECT_ID('Steuersatz') ORDER BY name"),
      (Rows{{"FK_Steuersatz_Land"}, {"PK_Steuersatz"}, {"UQ_Steuersatz_Land_Ab"}}));
}

TEST_F(RebuildTest, AlterColumnConvertsTheValuesInPlace) {
  db->execute("ALTER TABLE Steuersatz ALTER COLUMN Prozent NVARCHAR(10) NULL");
  EXPECT_EQ(rawQuery(*db, "SELECT typeof(Prozent), Prozent FROM Steuersatz ORDER BY Id"),
            (Rows{{"text", "19"}, {"text", "16"}, {"text", "23"}}));
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Steuersatz WHERE Prozent = '19'"), (Rows{{"1"}}));
  db->execute("ALTER TABLE Steuersatz ALTER COLUMN Prozent FLOAT NOT NULL");
  EXPECT_EQ(rawQuery(*db, "SELECT typeof(Prozent) FROM Steuersatz WHERE Id = 1"), (Rows{{"real"}}));
  EXPECT_EQ(errorOf(*db, "ALTER TABLE Buchung ALTER COLUMN flSatz INT NOT NULL").number(), 515);
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Buchung"), (Rows{{"3"}}));
  EXPECT_EQ(errorOf(*db, "INSERT INTO Buchung (flSatz) VALUES (42)").number(), 547);
}

TEST_F(RebuildTest, AddColumnWithComputedDefaultRebuildsAndFillsOldRows) {
  db->execute(
      "ALTER TABLE Steuersatz ADD Geaendert DATETIME NOT NULL DEFAULT GETDATE(), Bemerkung "
      "NVARCHAR(20) NULL DEFAULT 'neu'");
  auto r = query(*db,
                 "SELECT COUNT(*), SUM(CASE WHEN Bemerkung IS NULL THEN 1 ELSE 0 END), "
                 "MIN(LEN(CONVERT(VARCHAR(19), Geaendert, 120))) FROM Steuersatz");
  EXPECT_EQ(r, (Rows{{"3", "3", "19"}}));
  db->execute("INSERT INTO Steuersatz (La_Id, Prozent, Ab) VALUES (1, 7, '01.01.2021')");
  EXPECT_EQ(query(*db, "SELECT Bemerkung FROM Steuersatz WHERE Prozent = 7"), (Rows{{"neu"}}));
  EXPECT_EQ(query(*db,
                  "SELECT COUNT(*) FROM sys.default_constraints WHERE parent_object_id = "
                  "OBJECT_ID('Steuersatz')"),
            (Rows{{"2"}}));
}

TEST_F(RebuildTest, ForeignKeyAddedInPlaceIsCheckedAgainstTheRows) {
  db->execute("CREATE TABLE Kurs (Id INT IDENTITY PRIMARY KEY, La_Id INT NULL)");
  db->execute("INSERT INTO Kurs (La_Id) VALUES (1), (NULL), (3)");
  std::string before = dump(*db);
  auto e = errorOf(*db,
                   "ALTER TABLE Kurs WITH CHECK ADD CONSTRAINT FK_Kurs_Land FOREIGN KEY (La_Id) "
                   "REFERENCES Land (La_Id)");
  EXPECT_EQ(e.number(), 547);
  EXPECT_EQ(dump(*db), before);  // a failing change leaves the table as it was
  db->execute(
      "ALTER TABLE Kurs WITH NOCHECK ADD CONSTRAINT FK_Kurs_Land FOREIGN KEY (La_Id) REFERENCES "
      "Land (La_Id)");
  EXPECT_EQ(errorOf(*db, "INSERT INTO Kurs (La_Id) VALUES (9)").number(), 547);
  db->execute("ALTER TABLE Kurs DROP CONSTRAINT FK_Kurs_Land");
  db->execute("INSERT INTO Kurs (La_Id) VALUES (9)");
  EXPECT_EQ(errorOf(*db, "ALTER TABLE Kurs DROP CONSTRAINT FK_Kurs_Land").number(), 3728);
}

TEST_F(RebuildTest, PrimaryKeyAndUniqueConstraintsAddedAndDropped) {
  db->execute("CREATE TABLE Paar (a INT NOT NULL, b INT NOT NULL, c NVARCHAR(10))");
  db->execute("INSERT INTO Paar VALUES (1, 1, 'x'), (1, 2, 'y')");
  db->execute("ALTER TABLE Paar ADD CONSTRAINT PK_Paar PRIMARY KEY NONCLUSTERED (a, b)");
  EXPECT_EQ(errorOf(*db, "INSERT INTO Paar VALUES (1, 2, 'z')").number(), 2627);
  EXPECT_EQ(errorOf(*db, "ALTER TABLE Paar ADD CONSTRAINT UQ_Paar_a UNIQUE (a)").number(), 1505);
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Paar"), (Rows{{"2"}}));
  db->execute("ALTER TABLE Paar ADD CONSTRAINT UQ_Paar_c UNIQUE (c)");
  EXPECT_EQ(query(*db, "SELECT type FROM sys.objects WHERE name = 'UQ_Paar_c'"), (Rows{{"UQ"}}));
  db->execute("ALTER TABLE Paar DROP CONSTRAINT UQ_Paar_c, PK_Paar");
  db->execute("INSERT INTO Paar VALUES (1, 2, 'y')");
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Paar"), (Rows{{"3"}}));
}

TEST_F(RebuildTest, DropColumnRefusesWhileAConstraintNeedsIt) {
  db->execute("ALTER TABLE Land ADD Kurz NVARCHAR(4) NULL CONSTRAINT DF_Land_Kurz DEFAULT ''");
  EXPECT_EQ(errorOf(*db, "ALTER TABLE Land DROP COLUMN Kurz").number(), 5074);
  db->execute("ALTER TABLE Land DROP CONSTRAINT DF_Land_Kurz; ALTER TABLE Land DROP COLUMN Kurz");
  EXPECT_EQ(query(*db, "SELECT COL_LENGTH('Land', 'Kurz')"), (Rows{{"NULL"}}));
  EXPECT_EQ(errorOf(*db, "ALTER TABLE Steuersatz DROP COLUMN Ab").number(),
            5074);  // the index needs it
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Land"), (Rows{{"2"}}));
}

TEST_F(RebuildTest, InsideATransactionTheChildrenKeepTheirRows) {
  db->beginTransaction();
  // in place: no rows are rewritten, so the keys pointing at the table do not matter
  db->execute("ALTER TABLE Steuersatz ADD CONSTRAINT CK_Steuersatz_Prozent CHECK (Prozent >= 0)");
  db->execute("ALTER TABLE Steuersatz ADD Notiz NVARCHAR(10) NULL");
  db->execute("ALTER TABLE Steuersatz ALTER COLUMN Prozent DECIMAL(9,4) NOT NULL");
  // a new key needs a rebuild; Buchung points at the table with a cascading key, and keeps its rows
  db->execute("ALTER TABLE Steuersatz ADD CONSTRAINT UQ_Steuersatz_Ab UNIQUE (La_Id, Ab)");
  EXPECT_TRUE(db->inTransaction());
  db->commit();
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Buchung"), (Rows{{"3"}}));
  EXPECT_EQ(errorOf(*db, "UPDATE Steuersatz SET Prozent = -1").number(), 547);
  EXPECT_EQ(errorOf(*db, "INSERT INTO Steuersatz (La_Id, Prozent, Ab) VALUES (1, 5, '01.01.2007')")
                .number(),
            2627);
  // a table nobody points at is rebuilt inside the transaction as well
  db->beginTransaction();
  db->execute("ALTER TABLE Buchung ADD CONSTRAINT UQ_Buchung_flSatz UNIQUE (flSatz)");
  db->rollback();
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM sysobjects WHERE name = 'UQ_Buchung_flSatz'"),
            (Rows{{"0"}}));
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Buchung"), (Rows{{"3"}}));
}

// Inside a transaction the keys cannot be switched off: a table they point at (here with a key
// that cascades, one that sets null, a trigger and a key of its own to Land) is rebuilt without
// dropping it, and the database is whole afterwards, whether the transaction commits or not.
TEST_F(RebuildTest, ATableKeysPointAtIsRebuiltInsideATransaction) {
  db->execute(
      "CREATE TABLE Notiz (Id INT IDENTITY PRIMARY KEY, flSatz INT NULL REFERENCES Steuersatz (Id) "
      "ON DELETE SET NULL, Text NVARCHAR(20) NULL)");
  db->execute("INSERT INTO Notiz (flSatz) VALUES (2), (3)");
  rawQuery(*db,
           "CREATE TRIGGER trg_Satz AFTER UPDATE ON Steuersatz BEGIN INSERT INTO Notiz (Text) "
           "VALUES ('neu'); END");
  const std::string before = dump(*db);
  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    db->beginTransaction();
    db->execute("ALTER TABLE Steuersatz ADD CONSTRAINT UQ_Steuersatz_Land_Ab UNIQUE (La_Id, Ab)");
    db->execute("ALTER TABLE Steuersatz ADD CONSTRAINT UQ_Steuersatz_Prozent UNIQUE (Prozent)");
    EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Buchung WHERE flSatz IS NOT NULL"), (Rows{{"2"}}));
    EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Notiz WHERE flSatz IS NOT NULL"), (Rows{{"2"}}));
    if (commit)
      db->commit();
    else
      db->rollback();
    EXPECT_EQ(rawQuery(*db, "PRAGMA integrity_check"), (Rows{{"ok"}}));
    EXPECT_EQ(rawQuery(*db, "PRAGMA foreign_key_check"), Rows{});
    EXPECT_EQ(rawQuery(*db, "SELECT name FROM sqlite_schema WHERE name LIKE '%tsql_rebuild%'"),
              Rows{});
    if (!commit) EXPECT_EQ(dump(*db), before);
  }
  EXPECT_NE(dump(*db), before);
  EXPECT_EQ(errorOf(*db, "INSERT INTO Steuersatz (La_Id, Prozent, Ab) VALUES (2, 19, '01.01.2030')")
                .number(),
            2627);
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM sys.indexes WHERE name = 'IX_Steuersatz_Ab'"),
            (Rows{{"1"}}));
  db->execute("UPDATE Steuersatz SET Prozent = 17 WHERE Id = 2");
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Notiz WHERE Text = 'neu'"), (Rows{{"1"}}));
  // the keys pointing in still act, and still check
  db->execute("DELETE FROM Steuersatz WHERE Id = 2");
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Buchung"), (Rows{{"2"}}));
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM Notiz WHERE flSatz IS NULL"), (Rows{{"2"}}));
  EXPECT_EQ(errorOf(*db, "INSERT INTO Buchung (flSatz) VALUES (42)").number(), 547);
  EXPECT_EQ(errorOf(*db, "INSERT INTO Steuersatz (La_Id, Prozent, Ab) VALUES (7, 1, '01.01.2021')")
                .number(),
            547);
  db->execute("INSERT INTO Steuersatz (La_Id, Prozent, Ab) VALUES (2, 21, '01.09.2020')");
  EXPECT_EQ(query(*db, "SELECT MAX(Id) FROM Steuersatz"), (Rows{{"5"}}));
  EXPECT_EQ(query(*db, "SELECT COUNT(*) FROM vSaetze"), (Rows{{"3"}}));
}

// A change inside a transaction that takes away the key the children point at fails, and leaves
// all as it was.
TEST_F(RebuildTest, ARebuildInsideATransactionThatBreaksTheChildrenFails) {
  db->execute(
      "CREATE TABLE Paar (a INT NOT NULL, b INT NOT NULL, CONSTRAINT PK_Paar PRIMARY KEY "
      "NONCLUSTERED (a, b))");
  db->execute(
      "CREATE TABLE Kind (Id INT IDENTITY PRIMARY KEY, a INT, b INT, FOREIGN KEY (a, b) REFERENCES "
      "Paar (a, b))");
  db->execute("INSERT INTO Paar VALUES (1, 1), (1, 2); INSERT INTO Kind (a, b) VALUES (1, 2)");
  const std::string before = dump(*db);
  db->beginTransaction();
  errorOf(*db, "ALTER TABLE Paar DROP CONSTRAINT PK_Paar");
  EXPECT_EQ(dump(*db), before);
  db->rollback();
  EXPECT_EQ(rawQuery(*db, "PRAGMA integrity_check"), (Rows{{"ok"}}));
  EXPECT_EQ(dump(*db), before);
}

// The layer makes no triggers, but another program may have: a rebuild makes them again.
TEST_F(RebuildTest, TriggersOfAnotherProgramSurviveARebuild) {
  db->execute("CREATE TABLE Protokoll (Id INT IDENTITY PRIMARY KEY, Text NVARCHAR(50))");
  rawQuery(*db,
           "CREATE TRIGGER trg_Land AFTER UPDATE ON Land BEGIN INSERT INTO Protokoll (Text) VALUES "
           "('neu: ' || new.La_Name); END");
  db->execute("ALTER TABLE Land ADD CONSTRAINT UQ_Land_Name UNIQUE (La_Name)");
  db->execute("UPDATE Land SET La_Name = 'Eire' WHERE La_Id = 2");
  EXPECT_EQ(query(*db, "SELECT Text FROM Protokoll"), (Rows{{"neu: Eire"}}));
  EXPECT_EQ(rawQuery(*db, "SELECT name FROM sqlite_schema WHERE type = 'trigger'"),
            (Rows{{"trg_Land"}}));
}

// Rows that break a check added WITH NOCHECK are the table's own: a later rebuild copies them, and
// only the checks that change adds WITH CHECK are tested against the rows.
TEST_F(RebuildTest, RebuildKeepsRowsThatBreakAnUntrustedCheck) {
  db->execute(
      "ALTER TABLE Steuersatz WITH NOCHECK ADD CONSTRAINT CK_Steuersatz_Prozent CHECK (Prozent < "
      "17)");
  db->execute("ALTER TABLE Steuersatz ADD CONSTRAINT UQ_Steuersatz_Land_Ab UNIQUE (La_Id, Ab)");
  EXPECT_EQ(query(*db, "SELECT Prozent FROM Steuersatz ORDER BY Id"),
            (Rows{{"19"}, {"16"}, {"23"}}));
  EXPECT_EQ(errorOf(*db, "UPDATE Steuersatz SET Prozent = 20 WHERE Id = 2").number(), 547);
  auto e = errorOf(*db,
                   "ALTER TABLE Buchung ADD CONSTRAINT UQ_Buchung_flSatz UNIQUE (flSatz), "
                   "CONSTRAINT CK_Buchung_flSatz CHECK (flSatz > 1)");
  EXPECT_EQ(e.number(), 547);
  EXPECT_EQ(
      e.description().rfind(
          "The ALTER TABLE statement conflicted with the CHECK constraint \"CK_Buchung_flSatz\".",
          0),
      0u)
      << e.description();
  db->execute("INSERT INTO Buchung (flSatz) VALUES (1)");
  e = errorOf(*db, "ALTER TABLE Buchung ADD CONSTRAINT UQ_Buchung_flSatz UNIQUE (flSatz)");
  EXPECT_EQ(e.number(), 1505);
  EXPECT_EQ(e.description().rfind("The CREATE UNIQUE INDEX statement terminated because a "
                                  "duplicate key was found for the object "
                                  "name 'dbo.Buchung' and the index name 'UQ_Buchung_flSatz'.",
                                  0),
            0u)
      << e.description();
  // the failing statement is the caller's, not the SQL that carried the change out
  EXPECT_NE(
      e.description().find(
          "\r\nStatement: ALTER TABLE Buchung ADD CONSTRAINT UQ_Buchung_flSatz UNIQUE (flSatz)"),
      std::string::npos);
  EXPECT_EQ(query(*db,
                  "SELECT COUNT(*) FROM sysobjects WHERE name IN ('UQ_Buchung_flSatz', "
                  "'CK_Buchung_flSatz')"),
            (Rows{{"0"}}));
}

// SQLite keeps a binary literal as X'0102', which is no T-SQL: the definition must still read back.
TEST(StoredDefinition, BinaryDefaultsAndChecksSurviveEveryLaterChange) {
  auto db = Database::open(":memory:");
  db->execute(
      "CREATE TABLE Datei (Id INT NOT NULL PRIMARY KEY, Kopf VARBINARY(4) NOT NULL DEFAULT 0x0102, "
      "Inhalt VARBINARY(MAX) NULL CONSTRAINT CK_Datei_Inhalt CHECK (Inhalt <> 0xFF), Art INT "
      "NULL)");
  const char* changes[] = {
      "ALTER TABLE Datei ADD Notiz NVARCHAR(10) NULL",                // ADD COLUMN
      "ALTER TABLE Datei ADD CONSTRAINT CK_Datei_Id CHECK (Id > 0)",  // stored definition replaced
      "ALTER TABLE Datei ALTER COLUMN Art BIGINT NULL",  // in place, values written again
      "ALTER TABLE Datei ADD CONSTRAINT UQ_Datei_Art UNIQUE (Art)",  // rebuild
      "ALTER TABLE Datei DROP CONSTRAINT DF__Datei__Kopf",
      "ALTER TABLE Datei ADD CONSTRAINT DF_Datei_Kopf DEFAULT 0x0A0B0C FOR Kopf",
  };
  int id = 0;
  for (const char* change : changes) {
    SCOPED_TRACE(change);
    db->execute(change);
    db->execute("INSERT INTO Datei (Id, Kopf) VALUES (" + std::to_string(++id) + ", 0x0102)");
  }
  db->execute("INSERT INTO Datei (Id) VALUES (100)");
  EXPECT_EQ(rawQuery(*db, "SELECT hex(Kopf) FROM Datei WHERE Id IN (1, 100) ORDER BY Id"),
            (Rows{{"0102"}, {"0A0B0C"}}));
  EXPECT_EQ(errorOf(*db, "INSERT INTO Datei (Id, Inhalt) VALUES (101, 0xFF)").number(), 547);
  EXPECT_EQ(errorOf(*db,
                    "INSERT INTO Datei (Id, Art) VALUES (102, 1); INSERT INTO Datei (Id, Art) "
                    "VALUES (103, 1)")
                .number(),
            2627);
}

}  // namespace
}  // namespace tsql::testing
