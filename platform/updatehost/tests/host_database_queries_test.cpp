// DBUDatabase: statements, queries and the values they give.
#include "com/convert.h"
#include "host_errors.h"
#include "host_fixture.h"

namespace updatehost::testing {
namespace {

class Queries : public HostFixture {
 protected:
  Queries() {
    db->execute(
        "CREATE TABLE dbo.Probe (Id INT NOT NULL PRIMARY KEY, Klein SMALLINT NULL, Betrag MONEY "
        "NULL, "
        "Tag DATETIME NULL, Name NVARCHAR(50) NULL, Faktor FLOAT NULL)");
    dbu->gExecute(
        "INSERT INTO dbo.Probe (Id, Klein, Betrag, Tag, Name, Faktor) VALUES (1, -1, 12.5, "
        "'24.12.2021', 'Müller', 0.5)\r\n"
        "INSERT INTO dbo.Probe (Id, Klein, Betrag, Tag, Name, Faktor) VALUES (2, 0, NULL, NULL, "
        "NULL, NULL)");
  }
};

TEST_F(Queries, ExecuteRunsEveryStatementOfTheText) {
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.Probe"), 2);
}

TEST_F(Queries, AnEmptyCommandTextIsTheErrorTheScriptRunnerPassesOver) {
  for (const char* sql : {"", "  \r\n\t"})
    EXPECT_EQ(errorOf([&] { dbu->gExecute(sql); }), kErrEmptyCommand);
}

TEST_F(Queries, ADatabaseErrorKeepsItsNumberAndNamesWhereItSurfaced) {
  try {
    dbu->gExecute("INSERT INTO dbo.Probe (Id) VALUES (1)");
    FAIL() << "no error for a duplicate key";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 2627);
    EXPECT_TRUE(e.source().ends_with("\r\nupdatehost.DBUDatabase.gExecute")) << e.source();
  }
}

TEST_F(Queries, RecordExists) {
  EXPECT_TRUE(dbu->gbRecordExists("SELECT Id FROM dbo.Probe WHERE Id = 2"));
  EXPECT_FALSE(dbu->gbRecordExists("SELECT Id FROM dbo.Probe WHERE Id = 3"));
}

TEST_F(Queries, GetValueGivesTheFirstColumnOfTheFirstRowInItsKind) {
  struct Case {
    const char* column;
    com::VarType kind;
    const char* text;
  } cases[] = {{"Id", com::VarType::Long, "1"},
               {"Klein", com::VarType::Integer, "-1"},
               {"Betrag", com::VarType::Currency, "12,5"},
               {"Tag", com::VarType::Date, "24.12.2021"},
               {"Name", com::VarType::String, "Müller"},
               {"Faktor", com::VarType::Double, "0,5"}};
  for (const auto& c : cases) {
    const com::Variant v =
        dbu->gvntGetValue(std::string("SELECT ") + c.column + " FROM dbo.Probe ORDER BY Id");
    EXPECT_EQ(v.type(), c.kind) << c.column;
    EXPECT_EQ(com::toString(v), c.text) << c.column;
  }
  EXPECT_TRUE(dbu->gvntGetValue("SELECT Name FROM dbo.Probe WHERE Id = 2").isNull());
  EXPECT_TRUE(dbu->gvntGetValue("SELECT Name FROM dbo.Probe WHERE Id = 9").isEmpty());
  EXPECT_EQ(dbu->gvntGetValue("SELECT COUNT(*) FROM dbo.Probe").type(), com::VarType::Long);
}

TEST_F(Queries, GetRowsIsIndexedColumnThenRow) {
  const com::Variant rows = dbu->gvntGetRows("SELECT Id, Name FROM dbo.Probe ORDER BY Id");
  ASSERT_TRUE(rows.isArray());
  const com::Array& a = rows.array();
  EXPECT_EQ(a.lbound(1), 0);
  EXPECT_EQ(a.ubound(1), 1);
  EXPECT_EQ(a.lbound(2), 0);
  EXPECT_EQ(a.ubound(2), 1);
  EXPECT_EQ(a.at({0, 1}).longValue(), 2);
  EXPECT_EQ(a.at({1, 0}).stringValue(), "Müller");
  EXPECT_TRUE(a.at({1, 1}).isNull());
  EXPECT_TRUE(dbu->gvntGetRows("SELECT Id FROM dbo.Probe WHERE Id > 5").isEmpty());
}

TEST_F(Queries, ColumnExistsWithoutRegardToCase) {
  EXPECT_TRUE(dbu->gbColumnExists("Probe", "Betrag"));
  EXPECT_TRUE(dbu->gbColumnExists("probe", "BETRAG"));
  EXPECT_FALSE(dbu->gbColumnExists("Probe", "dbPrivat"));
  EXPECT_FALSE(dbu->gbColumnExists("Fehlt", "Id"));
  EXPECT_EQ(errorOf([&] { dbu->gbColumnExists("Probe; DROP TABLE Probe", "Id"); }),
            hosterr::BadDefinition);
}

TEST_F(Queries, MaxValue) {
  EXPECT_EQ(dbu->glMaxValue("Probe", "Id"), 2);
  dbu->gExecute("DELETE FROM dbo.Probe");
  EXPECT_EQ(dbu->glMaxValue("Probe", "Id"), 0);
  EXPECT_EQ(errorOf([&] { dbu->glMaxValue("Fehlt", "Id"); }), hosterr::TableMissing);
  EXPECT_EQ(errorOf([&] { dbu->glMaxValue("Probe", "Fehlt"); }), hosterr::ColumnMissing);
}

TEST_F(Queries, SyncKeyCounterBringsTheCounterUpToTheHighestKey) {
  dbu->gSyncKeyCounter("Probe");
  EXPECT_EQ(number("SELECT dlLastKey FROM dbo.tSysKeyCounter WHERE dcTableName = 'Probe'"), 2);
  dbu->gExecute("INSERT INTO dbo.Probe (Id) VALUES (7)");
  dbu->gSyncKeyCounter("Probe");
  dbu->gSyncKeyCounter("Probe");
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.tSysKeyCounter"), 1);
  EXPECT_EQ(number("SELECT dlLastKey FROM dbo.tSysKeyCounter WHERE dcTableName = 'Probe'"), 7);
  db->execute("CREATE TABLE dbo.OhneSchluessel (a INT NULL)");
  EXPECT_EQ(errorOf([&] { dbu->gSyncKeyCounter("OhneSchluessel"); }), hosterr::ColumnMissing);
}

TEST_F(Queries, TheDateLiteralGoesIntoAnInsertAndComesBackAsTheSameDay) {
  const com::DateValue day{com::dateSerial(2021, 7, 1) + com::timeSerial(13, 45, 10)};
  EXPECT_EQ(dbu->gsSQLDate(day, false), "'2021-07-01T00:00:00'");
  EXPECT_EQ(dbu->gsSQLDate(day, true), "'2021-07-01T13:45:10'");
  dbu->gExecute("INSERT INTO dbo.Probe (Id, Tag) VALUES (3, " + dbu->gsSQLDate(day, false) + ")");
  const com::Variant back = dbu->gvntGetValue("SELECT Tag FROM dbo.Probe WHERE Id = 3");
  EXPECT_EQ(back.type(), com::VarType::Date);
  EXPECT_EQ(back.dateValue(), com::dateSerial(2021, 7, 1));
}

TEST_F(Queries, RecordBuildKeepsVersionAndTag) {
  dbu->gRecordBuild("21.02.3", "2x3");
  dbu->gRecordBuild("21.02.4", "2x3");
  EXPECT_EQ(text("SELECT TOP 1 dcVersion FROM dbo.tSysDBBuilds ORDER BY idDBBuild DESC"),
            "21.02.4");
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.tSysDBBuilds WHERE dcTag = '2x3'"), 2);
  EXPECT_EQ(errorOf([&] { dbu->gRecordBuild("21.2", "2x3"); }), com::err::InvalidCall);
}

}  // namespace
}  // namespace updatehost::testing
