// What the catalogue answers about columns and constraints, as SQL Server answers: COL_LENGTH
// and the type of every column by its declared type, the state of a foreign key or check
// (is_not_trusted, is_disabled) after WITH NOCHECK, NOCHECK CONSTRAINT and CHECK CONSTRAINT, and
// the definitions of defaults and checks in SQL Server's normal form.
#include "test_support.h"

namespace tsql::testing {
namespace {

struct Case {
  std::string batch;
  Rows rows;  // SQL Server's answer
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.batch; }

const char* kTypes = R"(
CREATE TABLE Typen (i INT, b BIGINT, s SMALLINT, t TINYINT, x BIT, d DATE, dt DATETIME, sd SMALLDATETIME,
  d2 DATETIME2, tm TIME, m MONEY, dec DECIMAL(9,2), f FLOAT, nv NVARCHAR(20), v VARCHAR(30), c CHAR(3),
  vm VARCHAR(MAX), nm NVARCHAR(MAX), g UNIQUEIDENTIFIER, vb VARBINARY(16))
)";

const Case kLengths[] = {
    {"SELECT COL_LENGTH('Typen', 'i'), COL_LENGTH('Typen', 'b'), COL_LENGTH('Typen', 's'), "
     "COL_LENGTH('Typen', 't'), "
     "COL_LENGTH('Typen', 'x')",
     {{"4", "8", "2", "1", "1"}}},
    {"SELECT COL_LENGTH('Typen', 'd'), COL_LENGTH('Typen', 'dt'), COL_LENGTH('Typen', 'sd'), "
     "COL_LENGTH('Typen', 'd2'), "
     "COL_LENGTH('Typen', 'tm')",
     {{"3", "8", "4", "8", "5"}}},
    {"SELECT COL_LENGTH('Typen', 'm'), COL_LENGTH('Typen', 'dec'), COL_LENGTH('Typen', 'f'), "
     "COL_LENGTH('Typen', 'g')",
     {{"8", "5", "8", "16"}}},
    {"SELECT COL_LENGTH('Typen', 'nv'), COL_LENGTH('Typen', 'v'), COL_LENGTH('Typen', 'c'), "
     "COL_LENGTH('Typen', 'vm'), "
     "COL_LENGTH('Typen', 'nm'), COL_LENGTH('Typen', 'vb')",
     {{"40", "30", "3", "-1", "-1", "16"}}},
    {"SELECT ISNULL(CAST(COL_LENGTH('Typen', 'nirgends') AS VARCHAR(5)), 'NULL')", {{"NULL"}}},
    {"SELECT c.name, TYPE_NAME(c.system_type_id), c.max_length FROM sys.columns c WHERE "
     "c.object_id = OBJECT_ID('Typen') "
     "AND c.name IN ('d', 'dt', 'sd', 'd2') ORDER BY c.column_id",
     {{"d", "date", "3"},
      {"dt", "datetime", "8"},
      {"sd", "smalldatetime", "4"},
      {"d2", "datetime2", "8"}}},
    {"SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'Typen' AND COLUMN_NAME "
     "= 'd'",
     {{"date"}}},
};

TEST(CatalogueAnswers, ColumnLengthsAndTypesFollowTheDeclaredType) {
  auto db = Database::open(":memory:");
  db->execute(kTypes);
  for (const Case& c : kLengths) {
    SCOPED_TRACE(c.batch);
    EXPECT_EQ(query(*db, c.batch), c.rows);
  }
}

const char* kKeys = R"(
CREATE TABLE Land (La_Id INT PRIMARY KEY)
CREATE TABLE Satz (Id INT PRIMARY KEY, La_Id INT, Prozent INT)
INSERT INTO Land VALUES (1)
INSERT INTO Satz VALUES (1, 1, 19), (2, 7, -1)
)";

const char* kState =
    "SELECT name, is_not_trusted, is_disabled FROM sys.foreign_keys UNION ALL "
    "SELECT name, is_not_trusted, is_disabled FROM sys.check_constraints ORDER BY name";

// The cases run one after another on one database.
const Case kStates[] = {
    {"ALTER TABLE Satz WITH NOCHECK ADD CONSTRAINT FK_Satz_Land FOREIGN KEY (La_Id) REFERENCES "
     "Land (La_Id); "
     "ALTER TABLE Satz WITH NOCHECK ADD CONSTRAINT CK_Satz_Prozent CHECK (Prozent >= 0); " +
         std::string(kState),
     {{"CK_Satz_Prozent", "1", "0"}, {"FK_Satz_Land", "1", "0"}}},
    // a later change of the table keeps the state
    {"ALTER TABLE Satz ADD Bemerkung NVARCHAR(20) NULL; " + std::string(kState),
     {{"CK_Satz_Prozent", "1", "0"}, {"FK_Satz_Land", "1", "0"}}},
    {"ALTER TABLE Satz NOCHECK CONSTRAINT FK_Satz_Land; " + std::string(kState),
     {{"CK_Satz_Prozent", "1", "0"}, {"FK_Satz_Land", "1", "1"}}},
    // switched on again without WITH CHECK it stays untrusted
    {"ALTER TABLE Satz CHECK CONSTRAINT FK_Satz_Land; " + std::string(kState),
     {{"CK_Satz_Prozent", "1", "0"}, {"FK_Satz_Land", "1", "0"}}},
    {"ALTER TABLE Satz NOCHECK CONSTRAINT ALL; " + std::string(kState),
     {{"CK_Satz_Prozent", "1", "1"}, {"FK_Satz_Land", "1", "1"}}},
    {"DELETE FROM Satz WHERE Id = 2; ALTER TABLE Satz WITH CHECK CHECK CONSTRAINT ALL; " +
         std::string(kState),
     {{"CK_Satz_Prozent", "0", "0"}, {"FK_Satz_Land", "0", "0"}}},
    // added with the default WITH CHECK: trusted
    {"ALTER TABLE Satz DROP CONSTRAINT FK_Satz_Land; ALTER TABLE Satz ADD CONSTRAINT FK_Satz_Land "
     "FOREIGN KEY (La_Id) "
     "REFERENCES Land (La_Id); SELECT is_not_trusted, is_disabled FROM sys.foreign_keys",
     {{"0", "0"}}},
};

TEST(CatalogueAnswers, ConstraintsKeepTheirState) {
  auto db = Database::open(":memory:");
  db->execute(kKeys);
  for (const Case& c : kStates) {
    SCOPED_TRACE(c.batch);
    EXPECT_EQ(query(*db, c.batch), c.rows);
  }
}

const char* kDefinitions = R"(
CREATE TABLE Vorlage (Id INT PRIMARY KEY, Datum DATETIME CONSTRAINT DF_Vorlage_Datum DEFAULT GETDATE(),
  Anzahl INT CONSTRAINT DF_Vorlage_Anzahl DEFAULT 0, Name VARCHAR(10) CONSTRAINT DF_Vorlage_Name DEFAULT 'x',
  Kennung UNIQUEIDENTIFIER CONSTRAINT DF_Vorlage_Kennung DEFAULT NEWID(), Saldo DECIMAL(9,2) CONSTRAINT DF_Vorlage_Saldo DEFAULT -1,
  Art CHAR(1) NULL, v INT NULL,
  CONSTRAINT CK_Vorlage_v CHECK (v >= 0), CONSTRAINT CK_Vorlage_Bereich CHECK (v >= 0 AND v <= 100),
  CONSTRAINT CK_Vorlage_Art CHECK (Art IN ('a', 'b')), CONSTRAINT CK_Vorlage_Name CHECK (Name LIKE 'x%' OR Name IS NULL))
)";

const Case kDefinitionCases[] = {
    {"SELECT name, definition FROM sys.default_constraints ORDER BY name",
     {{"DF_Vorlage_Anzahl", "((0))"},
      {"DF_Vorlage_Datum", "(getdate())"},
      {"DF_Vorlage_Kennung", "(newid())"},
      {"DF_Vorlage_Name", "('x')"},
      {"DF_Vorlage_Saldo", "((-1))"}}},
    {"SELECT name, definition FROM sys.check_constraints ORDER BY name",
     {{"CK_Vorlage_Art", "([Art]='b' OR [Art]='a')"},
      {"CK_Vorlage_Bereich", "([v]>=(0) AND [v]<=(100))"},
      {"CK_Vorlage_Name", "([Name] like 'x%' OR [Name] IS NULL)"},
      {"CK_Vorlage_v", "([v]>=(0))"}}},
};

// The definitions read as SQL Server stores them, so that a script comparing them finds what it
// would find there.
TEST(CatalogueAnswers, DefinitionsInSqlServersForm) {
  auto db = Database::open(":memory:");
  db->execute(kDefinitions);
  for (const Case& c : kDefinitionCases) {
    SCOPED_TRACE(c.batch);
    EXPECT_EQ(query(*db, c.batch), c.rows);
  }
  // the comparison scripts make
  EXPECT_EQ(
      query(*db, "SELECT COUNT(*) FROM sys.default_constraints WHERE definition = '(getdate())'"),
      (Rows{{"1"}}));
}

}  // namespace
}  // namespace tsql::testing
