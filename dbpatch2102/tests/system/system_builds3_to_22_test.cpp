// Builds 3, 4, 5, 6 and 22 of the System area on the demo database: new columns with their
// catalogue entries, the client field of the dispatch text template, the portal tables'
// catalogue entries and the tax file GUID table; each a second time without a change.
#include "system_area_fixture.h"

namespace dbpatch::testing {
namespace {

class SystemBuildsTest : public SystemAreaTest {
 protected:
  // A column as SQLite has it and as the catalogue describes it: name, declared type, not null,
  // description, data-type code, size, attribute.
  Rows described(const std::string& table, const std::string& firstColumn) {
    Rows out;
    bool from = false;
    for (const auto& c : columns(table)) {
      from = from || c[0] == firstColumn;
      if (!from) continue;
      const Rows meta = rows(
          "SELECT c.dcDescription, c.dlDataType, c.dlSize, c.dlAttribute FROM tSysQarnColumns c "
          "INNER JOIN tSysQarnTables t ON t.idSysQarnTable = c.flSysQarnTable WHERE "
          "t.dcTableName = '" +
          table + "' AND c.dcColumnName = '" + c[0] + "'");
      std::vector<std::string> row{c[0], c[1], c[2]};
      if (!meta.empty()) row.insert(row.end(), meta[0].begin(), meta[0].end());
      out.push_back(row);
    }
    return out;
  }
};

TEST_F(SystemBuildsTest, Build3TheDispatchTextTemplateAndItsClientField) {
  ASSERT_TRUE(runBuild(3)) << describeError();
  EXPECT_EQ(stepLines(), (Lines{"Aktualisiere Tabellen - tEMVAuftragswesen", "step",
                                "Aktualisiere Daten - tEMVClientFields", "step"}));
  EXPECT_EQ(described("tEMVAuftragswesen", "AUF_TextvorlageRG"),
            (Rows{{"AUF_TextvorlageRG", "NVARCHAR(255)", "0", "Textvorlage zum Versandweg", "14",
                   "255", "1"}}));
  EXPECT_EQ(rows("SELECT flEMVTable, dlClientType, dlPageKey, dlFieldSortnr, dlFilter, "
                 "dlListType, dbEMV, dbPflicht, dcFieldname, dcCaption, dcTmpTblField FROM "
                 "tEMVClientFields WHERE dlFieldSortnr > 4401"),
            (Rows{{"10", "7", "26", "4501", "0", "0", "1", "0", "Textvorlage zum Versandweg",
                   "Textvorlage", "AUF_TextvorlageRG"}}));
  expectSecondRunChangesNothing(3);
}

TEST_F(SystemBuildsTest, Build4FourTaxColumnsEachAddedWhereMissing) {
  // One of them is there already: the others are added all the same.
  db->execute("ALTER TABLE tSZFibuSteuern ADD dwNichtAbzBA MONEY NULL");
  ASSERT_TRUE(runBuild(4)) << describeError();
  EXPECT_EQ(stepLines(), (Lines{"Aktualisiere Tabellen - tSZFibuSteuern", "step"}));
  EXPECT_EQ(
      described("tSZFibuSteuern", "dwNichtAbzBA"),
      (Rows{{"dwNichtAbzBA", "MONEY", "0"},
            {"dwSteuerfrGewinne", "MONEY", "0", "steuerfreie Gewinne", "5", "0", "1"},
            {"dwGewinnVerlustAnteile", "MONEY", "0", "GewinnAnteile/VerlustAnteile", "5", "0", "1"},
            {"dwVeraeusserungsAufgabegewinn", "MONEY", "0", "Veraeusserungs/Aufgabegewinn", "5",
             "0", "1"}}));
  EXPECT_EQ(rows("SELECT idSZFibuSteuern, dwGewinn, dwSteuerfrGewinne FROM tSZFibuSteuern ORDER "
                 "BY 1"),
            (Rows{{"1", "48250", "NULL"}, {"2", "312000", "NULL"}}));
  expectSecondRunChangesNothing(4);
}

TEST_F(SystemBuildsTest, Build5TwoPortalMessageColumnsInOneCall) {
  ASSERT_TRUE(runBuild(5)) << describeError();
  EXPECT_EQ(stepLines(), (Lines{"Aktualisiere Tabellen - PortalMsgStatus", "step"}));
  EXPECT_EQ(described("PortalMsgStatus", "ddtDocuwareBriefkorb"),
            (Rows{{"ddtDocuwareBriefkorb", "DATETEXT", "0",
                   "letzter Export in den Docuware-Briefkorb", "8", "0", "1"},
                  {"flIdMitDocuwareBriefkorb", "INT", "0",
                   "Ps-Id des Mitarbeiters, der die Kommunikation zuletzt in den "
                   "Docuware-Briefkorb exportiert hat",
                   "4", "0", "1"}}));
  expectSecondRunChangesNothing(5);
}

TEST_F(SystemBuildsTest, Build6CatalogueEntriesEveryTimeAndTheAccountColumnsOnce) {
  ASSERT_TRUE(runBuild(6)) << describeError();
  EXPECT_EQ(stepLines(), (Lines{"Aktualisiere Tabellen - ZEB_PortalData", "step",
                                "Aktualisiere Tabellen - ZEB_PortalJobData", "step"}));
  for (const char* table : {"ZEB_PortalData", "ZEB_PortalJobData"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(rows("SELECT c.dcColumnName, c.dcDescription, c.dlIDType FROM tSysQarnColumns c "
                   "INNER JOIN tSysQarnTables t ON t.idSysQarnTable = c.flSysQarnTable WHERE "
                   "t.dcTableName = '" +
                   std::string(table) +
                   "' AND c.dcColumnName IN ('Id', "
                   "'MandantId', 'UStId') ORDER BY c.dcColumnName"),
              (Rows{{"Id", "Primärschlüssel, Eindeutige Id", "4"},
                    {"MandantId", "", "0"},
                    {"UStId", "", "0"}}));
    EXPECT_EQ(described(table, "Konto"),
              (Rows{{"Konto", "INT", "0", "Konto", "4", "0", "1"},
                    {"Gegenkonto", "INT", "0", "Gegenkonto", "4", "0", "1"},
                    {"Steuerschluessel", "INT", "0", "Steuerschluessel", "4", "0", "1"},
                    {"Belegnummer2", "NVARCHAR(50)", "0", "Belegnummer2", "15", "50", "1"},
                    {"Kost1", "INT", "0", "Kost1", "4", "0", "1"},
                    {"Kost2", "INT", "0", "Kost2", "4", "0", "1"}}));
  }
  EXPECT_EQ(number("SELECT COUNT(*) FROM tSysQarnColumns c INNER JOIN tSysQarnTables t ON "
                   "t.idSysQarnTable = c.flSysQarnTable WHERE t.dcTableName = 'ZEB_PortalJobData'"),
            15);
  // A description changed since is written back by the next run.
  db->execute("UPDATE tSysQarnColumns SET dcDescription = 'alt' WHERE dcColumnName = 'SeiteGuid'");
  ASSERT_TRUE(runBuild(6)) << describeError();
  EXPECT_EQ(rows("SELECT dcDescription FROM tSysQarnColumns WHERE dcColumnName = 'SeiteGuid'"),
            (Rows{{""}}));
  expectSecondRunChangesNothing(6);
}

TEST_F(SystemBuildsTest, Build22TheTaxFileGuidTableWithRegistrationRelationsAndIndexes) {
  ASSERT_TRUE(runBuild(22)) << describeError();
  EXPECT_EQ(stepLines(), (Lines{"Erstelle Tabellen - tDsaGuid", "step"}));
  EXPECT_EQ(described("tDsaGuid", "idDsaGuid"),
            (Rows{{"idDsaGuid", "INTEGER", "1", "", "4", "0", "5"},
                  {"flPsId", "INT", "1", "Id des Mandanten", "4", "0", "2"},
                  {"flDocId", "INT", "0", "Id des Dokuments (bei Erb, Schenk und Bewertung)", "4",
                   "0", "1"},
                  {"dcModelName", "VARCHAR(50)", "0", "Steuerart", "10", "50", "0"},
                  {"dlJahr", "INT", "1", "Veranlagungszeitraum", "4", "0", "2"},
                  {"GUID", "UNIQUEIDENTIFIER", "1", "", "19", "0", "2"}}));
  EXPECT_EQ(rows("SELECT dcDescription, dcApplication FROM tSysQarnTables WHERE dcTableName = "
                 "'tDsaGuid'"),
            (Rows{{"21.02 GUIDs für die Digitale Steuerakte (IK)", "Steuern"}}));
  EXPECT_EQ(
      rows("SELECT dcMasterTable, dcMasterColumn, dcDetailColumn, dlRelationType FROM "
           "tSysQarnRelations WHERE dcDetailTable = 'tDsaGuid' ORDER BY dcMasterTable"),
      (Rows{{"DokumentInfo", "DI_Id", "flDocId", "4"}, {"Person_v4", "Ps_Id", "flPsId", "4"}}));
  EXPECT_EQ(rows("SELECT i.dlIndexType, i.dlIndexOrder, i.dcColumnName FROM tSysQarnIndexes i "
                 "INNER JOIN tSysQarnTables t ON t.idSysQarnTable = i.flSysQarnTable WHERE "
                 "t.dcTableName = 'tDsaGuid' ORDER BY i.dlIndexType, i.dlIndexOrder"),
            (Rows{{"2", "1", "idDsaGuid"},
                  {"3", "1", "dcModelName"},
                  {"3", "2", "flPsId"},
                  {"3", "3", "flDocId"},
                  {"3", "4", "dlJahr"}}));
  // The table works: a GUID per row, one row per tax, client, document and year, and the rows
  // go with their client.
  db->execute(
      "INSERT INTO tDsaGuid (flPsId, flDocId, dcModelName, dlJahr) VALUES (1, 1, 'ErbSt', 2020)");
  EXPECT_EQ(number("SELECT COUNT(*) FROM tDsaGuid WHERE LEN(CAST(GUID AS VARCHAR(40))) = 36"), 1);
  EXPECT_THROW(db->execute("INSERT INTO tDsaGuid (flPsId, flDocId, dcModelName, dlJahr) VALUES "
                           "(1, 1, 'ErbSt', 2020)"),
               com::Error);
  expectSecondRunChangesNothing(22);
}

TEST_F(SystemBuildsTest, Build22CompletesATableThatLacksItsRelations) {
  // A table made earlier without its relations and unique index gets them.
  db->execute(
      "CREATE TABLE tDsaGuid (idDsaGuid INT IDENTITY(1,1) NOT NULL, flPsId INT NOT NULL, flDocId "
      "INT NULL, dcModelName VARCHAR(50), dlJahr INT NOT NULL, GUID UNIQUEIDENTIFIER NOT NULL "
      "DEFAULT NEWID(), CONSTRAINT PK_tDsaGuid PRIMARY KEY (idDsaGuid))");
  ASSERT_TRUE(runBuild(22)) << describeError();
  EXPECT_EQ(number("SELECT COUNT(*) FROM tSysQarnRelations WHERE dcDetailTable = 'tDsaGuid'"), 2);
  EXPECT_EQ(number("SELECT COUNT(*) FROM tSysQarnIndexes WHERE dcIndexName LIKE 'UQ_tDsaGuid%'"),
            4);
  expectSecondRunChangesNothing(22);
}

TEST_F(SystemBuildsTest, Build22PassesOverNoOtherError) {
  // A table of that name but another shape: its creation fails (50500), and the step with it.
  db->execute("CREATE TABLE tDsaGuid (dcNotiz VARCHAR(50) NULL)");
  EXPECT_FALSE(runBuild(22));
  ASSERT_TRUE(error.isArray());
  EXPECT_EQ(com::toLong(error.array().at({0})), 50500);
  EXPECT_TRUE(com::toString(error.array().at({1}))
                  .ends_with("\r\ndbpatch2102.CDBUpdate_System.mCreateTableDsaGuidB22"));
  EXPECT_EQ(number("SELECT COUNT(*) FROM tSysQarnRelations WHERE dcDetailTable = 'tDsaGuid'"), 0);
}

}  // namespace
}  // namespace dbpatch::testing
