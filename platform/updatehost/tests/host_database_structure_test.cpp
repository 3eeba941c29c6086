// DBUDatabase: tables, columns, defaults, indexes and relations, each made once and then again
// when it is there already.
#include "host_errors.h"
#include "host_fixture.h"
#include "tsql/catalogue.h"

namespace updatehost::testing {
namespace {

// The columns of the tax-file GUID table of build 22, every data-type code besides.
std::vector<DBUColumnDef> guidTable() {
  return {column("idDsaGuid", kTypeLong, kColumnIdentity, 0, "", "ID"),
          column("flPsId", kTypeLong, kColumnNotNull, 0, "", "Id des Mandanten"),
          column("flDocId", kTypeLong, kColumnNull, 0, "", "Id des Dokuments"),
          column("dcModelName", kTypeText10, kColumnNothingSet, 50, "", "Steuerart"),
          column("dlJahr", kTypeSmallInt, kColumnNotNull, 0, "0", "Veranlagungszeitraum"),
          column("dbAktiv", kTypeBoolean, kColumnNotNull, 0, "-1", "aktiv"),
          column("dwBetrag", kTypeAmount, kColumnNull),
          column("ddtAm", kTypeDateTime, kColumnNull),
          column("dsTitel", kTypeText15, kColumnNull, 255),
          column("dsInhalt", kTypeText15, kColumnNull, 0),
          column("AUF_Text", kTypeText14, kColumnNull, 255),
          column("GUID", kTypeGuid, kColumnNotNull, 0, "NEWID()")};
}

class Structure : public HostFixture {
 protected:
  Structure() {
    db->execute(
        "CREATE TABLE dbo.Person_v4 (Ps_Id INT NOT NULL PRIMARY KEY, Ps_Nr INT NOT NULL)\r\n"
        "INSERT INTO dbo.Person_v4 (Ps_Id, Ps_Nr) VALUES (1, 10001), (2, 10002)\r\n"
        "CREATE TABLE dbo.Konto (Kt_Id INT NOT NULL, Ps_Id INT NULL, Kt_Nr INT NULL)\r\n"
        "INSERT INTO dbo.Konto (Kt_Id, Ps_Id, Kt_Nr) VALUES (1, 1, 1200), (2, 2, 1800)");
  }
  size_t columnCount(const std::string& table) {
    return static_cast<size_t>(
        number("SELECT COUNT(*) FROM sys.columns WHERE object_id = OBJECT_ID('" + table + "')"));
  }
};

TEST_F(Structure, CreateTableMakesColumnsDefaultsIdentityAndTheirCatalogueEntries) {
  dbu->gCreateTable("tDsaGuid", "21.02 GUIDs für die Digitale Steuerakte (IK)", guidTable());
  db->execute(
      "INSERT INTO dbo.tDsaGuid (flPsId) VALUES (1)\r\nINSERT INTO dbo.tDsaGuid (flPsId) VALUES "
      "(2)");
  EXPECT_EQ(text("SELECT idDsaGuid FROM dbo.tDsaGuid ORDER BY idDsaGuid"), "1,2");
  EXPECT_EQ(number("SELECT dbAktiv FROM dbo.tDsaGuid WHERE idDsaGuid = 1"), -1);
  EXPECT_EQ(number("SELECT dlJahr FROM dbo.tDsaGuid WHERE idDsaGuid = 1"), 0);
  EXPECT_EQ(text("SELECT GUID FROM dbo.tDsaGuid WHERE idDsaGuid = 1").size(), 36u);
  EXPECT_NE(text("SELECT GUID FROM dbo.tDsaGuid WHERE idDsaGuid = 1"),
            text("SELECT GUID FROM dbo.tDsaGuid WHERE idDsaGuid = 2"));
  EXPECT_EQ(errorOf([&] { db->execute("INSERT INTO dbo.tDsaGuid (flDocId) VALUES (1)"); }), 515)
      << "flPsId is NOT NULL";

  EXPECT_EQ(text("SELECT dcDescription FROM dbo.tSysQarnTables WHERE dcTableName = 'tDsaGuid'"),
            "21.02 GUIDs für die Digitale Steuerakte (IK)");
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.tSysQarnColumns c JOIN dbo.tSysQarnTables t ON "
                   "t.idSysQarnTable = c.flSysQarnTable "
                   "WHERE t.dcTableName = 'tDsaGuid'"),
            12);
  EXPECT_EQ(text("SELECT dlIDType, dlDataType, dlAttribute FROM dbo.tSysQarnColumns WHERE "
                 "dcColumnName = 'idDsaGuid'"),
            "4/4/5");
  EXPECT_EQ(text("SELECT dcDescription, dlIDType, dlSize FROM dbo.tSysQarnColumns WHERE "
                 "dcColumnName = 'dcModelName'"),
            "Steuerart/0/50");
  EXPECT_EQ(sink->details, std::vector<std::string>{"Tabelle tDsaGuid wird erstellt"});
}

// Each structural change is one detail line, and the database object raises nothing else: the
// update driver owns the build's progress range and information line, and every event of the
// database object reaches the host once through each constructed area of a module, so a range,
// a step or an information line of its own would reset or overrun the build's progress bar.
TEST_F(Structure, EveryChangeIsOneDetailLineAndNeverAProgressEvent) {
  dbu->gCreateTable("tDsaGuid", "", guidTable());
  dbu->gAddColumns("Konto", {column("dbPrivat", kTypeBoolean, kColumnNotNull, 0, "0")});
  dbu->gSetColumnDefault("Konto", "dbPrivat", "-1");
  dbu->gCreateIndex("Konto", {{"Kt_Id", 0}}, kIndexPrimaryKey);
  dbu->gCreateIndex("Konto", {{"Kt_Nr", 0}}, kIndexUnique);
  dbu->gCreateRelation("Person_v4", "Konto", "Ps_Id", "Ps_Id", 1);
  dbu->gDropRelation("Person_v4", "Konto", "Ps_Id", "Ps_Id");
  dbu->gExecute("UPDATE dbo.Konto SET dbPrivat = 0");
  dbu->gvntGetRows("SELECT Kt_Id FROM dbo.Konto");
  dbu->gSyncKeyCounter("Konto");
  dbu->gRecordBuild("21.02.3", "2x3");
  EXPECT_EQ(sink->details, (std::vector<std::string>{
                               "Tabelle tDsaGuid wird erstellt",
                               "Tabelle Konto: Spalten werden hinzugefügt",
                               "Tabelle Konto: Standardwert von dbPrivat wird gesetzt",
                               "Tabelle Konto: Primärschlüssel wird erstellt",
                               "Tabelle Konto: Index UQ_Konto_Kt_Nr wird erstellt",
                               "Tabelle Konto: Relation zu Person_v4 wird erstellt",
                               "Tabelle Konto: Relation zu Person_v4 wird entfernt",
                           }));
  EXPECT_TRUE(sink->others.empty());
}

TEST_F(Structure, CreateTableAgainIs50500AndChangesNothing) {
  dbu->gCreateTable("tDsaGuid", "erst", guidTable());
  EXPECT_EQ(errorOf([&] {
              dbu->gCreateTable("TDSAGUID", "zweit", {column("x", kTypeLong, kColumnNull)});
            }),
            hosterr::TableExists);
  EXPECT_EQ(columnCount("tDsaGuid"), 12u);
  EXPECT_EQ(text("SELECT dcDescription FROM dbo.tSysQarnTables WHERE dcTableName = 'tDsaGuid'"),
            "erst");
}

TEST_F(Structure, DefinitionsThatCannotBeMadeAre50505AndLeaveNoTable) {
  const std::vector<std::vector<DBUColumnDef>> bad = {
      {},
      {column("a", 3, kColumnNull)},
      {column("a", kTypeLong, 7)},
      {column("a b", kTypeLong, kColumnNull)},
      {column("a", kTypeLong, kColumnIdentity), column("b", kTypeLong, kColumnIdentity)},
      {column("a", kTypeDateTime, kColumnIdentity)},
      {column("a", kTypeText15, kColumnNull, -1)}};
  for (const auto& columns : bad) {
    EXPECT_EQ(errorOf([&] { dbu->gCreateTable("tNeu", "", columns); }), hosterr::BadDefinition);
    EXPECT_FALSE(dbu->gbColumnExists("tNeu", "a"));
  }
  EXPECT_EQ(errorOf([&] { dbu->gCreateTable("t]; DROP TABLE Konto; --", "", guidTable()); }),
            hosterr::BadDefinition);
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.tSysQarnTables"), 0);
}

TEST_F(Structure, AddColumnsGivesExistingRowsTheDefault) {
  dbu->gAddColumns("Konto", {column("dbPrivat", kTypeBoolean, kColumnNotNull, 0, "0",
                                    "Bankkonto Privat oder Unternehmen"),
                             column("dsBemerkung", kTypeText15, kColumnNull, 100)});
  EXPECT_EQ(text("SELECT dbPrivat FROM dbo.Konto ORDER BY Kt_Id"), "0,0");
  EXPECT_EQ(text("SELECT dcDescription FROM dbo.tSysQarnColumns WHERE dcColumnName = 'dbPrivat'"),
            "Bankkonto Privat oder Unternehmen");
  EXPECT_EQ(sink->details, std::vector<std::string>{"Tabelle Konto: Spalten werden hinzugefügt"});
}

TEST_F(Structure, AddColumnsAgainIs50503AndAddsNoneOfTheList) {
  dbu->gAddColumns("Konto", {column("dbPrivat", kTypeBoolean, kColumnNotNull, 0, "0")});
  EXPECT_EQ(errorOf([&] {
              dbu->gAddColumns("Konto", {column("dsNeu", kTypeText15, kColumnNull, 10),
                                         column("DBPRIVAT", kTypeBoolean, kColumnNull)});
            }),
            hosterr::ColumnExists);
  EXPECT_FALSE(dbu->gbColumnExists("Konto", "dsNeu"));
  EXPECT_EQ(errorOf([&] { dbu->gAddColumns("Fehlt", {column("x", kTypeLong, kColumnNull)}); }),
            hosterr::TableMissing);
  EXPECT_EQ(
      errorOf([&] { dbu->gAddColumns("Konto", {column("id2", kTypeLong, kColumnIdentity)}); }),
      hosterr::BadDefinition);
}

TEST_F(Structure, SetColumnDefaultReplacesTheDefaultAndCanRunAgain) {
  dbu->gAddColumns("Konto", {column("dbPrivat", kTypeBoolean, kColumnNotNull, 0, "0")});
  dbu->gSetColumnDefault("Konto", "dbPrivat", "-1");
  dbu->gSetColumnDefault("Konto", "dbPrivat", "-1");
  db->execute("INSERT INTO dbo.Konto (Kt_Id) VALUES (3)");
  EXPECT_EQ(number("SELECT dbPrivat FROM dbo.Konto WHERE Kt_Id = 3"), -1);
  EXPECT_EQ(text("SELECT dbPrivat FROM dbo.Konto WHERE Kt_Id < 3 ORDER BY Kt_Id"), "0,0")
      << "rows keep their values";
  EXPECT_EQ(text("SELECT dcDefault FROM dbo.tSysQarnColumns WHERE dcColumnName = 'dbPrivat'"),
            "-1");
  EXPECT_EQ(errorOf([&] { dbu->gSetColumnDefault("Konto", "Fehlt", "0"); }),
            hosterr::ColumnMissing);
}

TEST_F(Structure, APrimaryIndexIsMadeOnceThen50504) {
  dbu->gCreateIndex("Konto", {{"Kt_Id", 0}}, kIndexPrimaryKey);
  EXPECT_EQ(errorOf([&] { db->execute("INSERT INTO dbo.Konto (Kt_Id) VALUES (1)"); }), 2627);
  EXPECT_EQ(text("SELECT dcIndexName, dlIndexType, dcDescription FROM dbo.tSysQarnIndexes"),
            "PK_Konto/2/Primärindex");
  EXPECT_EQ(errorOf([&] {
              dbu->gCreateIndex("Konto", {{"Kt_Id", 0}}, kIndexPrimaryKey);
            }),
            hosterr::IndexExists);
  EXPECT_EQ(text("SELECT Kt_Nr FROM dbo.Konto ORDER BY Kt_Id"), "1200,1800");
}

TEST_F(Structure, APrimaryIndexOnATableOthersReferTo) {
  db->execute(
      "CREATE TABLE dbo.Register (Reg_Nr INT NOT NULL, Name NVARCHAR(20) NULL)\r\n"
      "CREATE UNIQUE INDEX UQ_Register_Reg_Nr ON dbo.Register (Reg_Nr)\r\n"
      "CREATE TABLE dbo.Vorlage (Id INT NOT NULL PRIMARY KEY, Reg_Nr INT NULL "
      "CONSTRAINT FK_Vorlage_Register FOREIGN KEY REFERENCES dbo.Register (Reg_Nr))\r\n"
      "INSERT INTO dbo.Register (Reg_Nr, Name) VALUES (113, 'Steuern')\r\n"
      "INSERT INTO dbo.Vorlage (Id, Reg_Nr) VALUES (1, 113)");
  dbu->gCreateIndex("Register", {{"Reg_Nr", 0}}, kIndexPrimaryKey);
  EXPECT_EQ(text("SELECT Id, Reg_Nr FROM dbo.Vorlage"), "1/113");
  EXPECT_EQ(errorOf([&] { db->execute("DELETE FROM dbo.Register"); }), 547)
      << "the reference still holds";
  EXPECT_EQ(errorOf([&] {
              dbu->gCreateIndex("Register", {{"Reg_Nr", 0}}, kIndexPrimaryKey);
            }),
            hosterr::IndexExists);
}

TEST_F(Structure, TheKeyOfAnIdentityTableOnlyGetsItsCatalogueEntry) {
  dbu->gCreateTable("tDsaGuid", "", guidTable());
  dbu->gCreateIndex("tDsaGuid", {{"idDsaGuid", 0}}, kIndexPrimaryKey);
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.tSysQarnIndexes WHERE dcIndexName = 'PK_tDsaGuid'"),
            1);
  EXPECT_EQ(errorOf([&] {
              dbu->gCreateIndex("tDsaGuid", {{"idDsaGuid", 0}}, kIndexPrimaryKey);
            }),
            hosterr::IndexExists);
  EXPECT_EQ(errorOf([&] {
              dbu->gCreateIndex("tDsaGuid", {{"flPsId", 0}}, kIndexPrimaryKey);
            }),
            hosterr::IndexExists);
}

TEST_F(Structure, AUniqueIndexIsEnforcedAndEnteredPerColumn) {
  dbu->gCreateIndex("Konto", {{"Ps_Id", 0}, {"Kt_Nr", 0}}, kIndexUnique);
  EXPECT_EQ(errorOf([&] {
              db->execute("INSERT INTO dbo.Konto (Kt_Id, Ps_Id, Kt_Nr) VALUES (9, 1, 1200)");
            }),
            2601);
  EXPECT_EQ(text("SELECT dcColumnName, dlIndexOrder, dlIndexType FROM dbo.tSysQarnIndexes "
                 "WHERE dcIndexName = 'UQ_Konto_Ps_Id_Kt_Nr'"),
            "Ps_Id/1/3,Kt_Nr/2/3");
  EXPECT_EQ(errorOf([&] {
              dbu->gCreateIndex("Konto", {{"Ps_Id", 0}, {"Kt_Nr", 0}}, kIndexUnique);
            }),
            hosterr::IndexExists);
  EXPECT_EQ(errorOf([&] {
              dbu->gCreateIndex("Konto", {{"Kt_Nr", 0}}, 9);
            }),
            hosterr::BadDefinition);
  EXPECT_EQ(errorOf([&] {
              dbu->gCreateIndex("Konto", {{"Fehlt", 0}}, kIndexUnique);
            }),
            hosterr::ColumnMissing);
  EXPECT_EQ(errorOf([&] { dbu->gCreateIndex("Konto", {}, kIndexUnique); }), hosterr::BadDefinition);
}

// What deleting a client does to its accounts under each relation type.
TEST_F(Structure, RelationTypesDecideWhatDeletingTheMasterDoes) {
  struct Case {
    int32_t type;
    int32_t deleteError;    // of deleting client 1
    const char* remaining;  // Ps_Id of the accounts afterwards
  } cases[] = {{1, 547, "1,2"}, {kRelationDeleteCascade, 0, "2"}, {6, 0, ",2"}};
  for (const auto& c : cases) {
    db->execute(
        "DELETE FROM dbo.Konto\r\nDELETE FROM dbo.Person_v4\r\n"
        "INSERT INTO dbo.Person_v4 (Ps_Id, Ps_Nr) VALUES (1, 10001), (2, 10002)\r\n"
        "INSERT INTO dbo.Konto (Kt_Id, Ps_Id, Kt_Nr) VALUES (1, 1, 1200), (2, 2, 1800)");
    dbu->gCreateRelation("Person_v4", "Konto", "Ps_Id", "Ps_Id", c.type);
    EXPECT_EQ(number("SELECT dlRelationType FROM dbo.tSysQarnRelations WHERE dcRelationName = "
                     "'Konto_Person_v4_Ps_Id_Ps_Id'"),
              c.type);
    const auto deleteClient = [&] { db->execute("DELETE FROM dbo.Person_v4 WHERE Ps_Id = 1"); };
    if (c.deleteError == 0) {
      EXPECT_NO_THROW(deleteClient()) << c.type;
    } else {
      EXPECT_EQ(errorOf(deleteClient), c.deleteError) << c.type;
    }
    EXPECT_EQ(text("SELECT Ps_Id FROM dbo.Konto ORDER BY Kt_Id"), c.remaining) << c.type;
    EXPECT_EQ(errorOf([&] { db->execute("INSERT INTO dbo.Konto (Kt_Id, Ps_Id) VALUES (5, 99)"); }),
              547)
        << "still enforced";
    EXPECT_EQ(
        errorOf([&] { dbu->gCreateRelation("Person_v4", "Konto", "Ps_Id", "Ps_Id", c.type); }),
        hosterr::RelationState);
    dbu->gDropRelation("Person_v4", "Konto", "Ps_Id", "Ps_Id");
  }
}

TEST_F(Structure, DropRelationRemovesKeyAndEntryAndAgainIs50016) {
  dbu->gCreateRelation("Person_v4", "Konto", "Ps_Id", "Ps_Id", kRelationDeleteCascade);
  dbu->gDropRelation("Person_v4", "Konto", "Ps_Id", "Ps_Id");
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.tSysQarnRelations"), 0);
  db->execute("INSERT INTO dbo.Konto (Kt_Id, Ps_Id) VALUES (5, 99)");  // no longer checked
  EXPECT_EQ(errorOf([&] { dbu->gDropRelation("Person_v4", "Konto", "Ps_Id", "Ps_Id"); }),
            hosterr::RelationState);
  // Build 7 of the release: drop and create again with type 6, however often it runs.
  db->execute("DELETE FROM dbo.Konto WHERE Kt_Id = 5");
  dbu->gCreateRelation("Person_v4", "Konto", "Ps_Id", "Ps_Id", kRelationDeleteCascade);
  for (int pass = 0; pass < 2; ++pass) {
    dbu->gDropRelation("Person_v4", "Konto", "Ps_Id", "Ps_Id");
    dbu->gCreateRelation("Person_v4", "Konto", "Ps_Id", "Ps_Id", 6);
  }
  auto keys = tsql::Catalogue(*db).foreignKeys("Konto");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].onDelete, "SET NULL");
}

TEST_F(Structure, RelationsThatCannotBeMade) {
  EXPECT_EQ(errorOf([&] { dbu->gCreateRelation("Konto", "Person_v4", "Kt_Nr", "Ps_Nr", 1); }),
            hosterr::MasterNotKey);
  EXPECT_EQ(errorOf([&] { dbu->gCreateRelation("Person_v4", "Konto", "Ps_Id", "Ps_Id", 5); }),
            hosterr::BadDefinition);
  EXPECT_EQ(errorOf([&] { dbu->gCreateRelation("Person_v4", "Fehlt", "Ps_Id", "Ps_Id", 1); }),
            hosterr::TableMissing);
  EXPECT_EQ(errorOf([&] { dbu->gCreateRelation("Person_v4", "Konto", "Ps_Id", "Fehlt", 1); }),
            hosterr::ColumnMissing);
  EXPECT_EQ(errorOf([&] { dbu->gCreateRelation("Person_v4", "Konto", "Ps_Id", "Kt_Id", 6); }),
            hosterr::BadDefinition)
      << "set null needs a column that allows NULL";
  db->execute("INSERT INTO dbo.Konto (Kt_Id, Ps_Id) VALUES (5, 99)");
  EXPECT_THROW(dbu->gCreateRelation("Person_v4", "Konto", "Ps_Id", "Ps_Id", 1), com::Error)
      << "checked against the rows";
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.tSysQarnRelations"), 0);
  EXPECT_TRUE(tsql::Catalogue(*db).foreignKeys("Konto").empty());
}

}  // namespace
}  // namespace updatehost::testing
