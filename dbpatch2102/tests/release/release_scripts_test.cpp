// The scripts of release 21.2 on the demo database: what each build leaves (seen through the
// catalogue and the data), a second run of every script without a change, and the counts the
// driver takes from them.
#include "release_fixture.h"

namespace dbpatch::testing {
namespace {

using ReleaseScripts = ReleaseTest;

TEST_F(ReleaseScripts, EachBuildCountsItsStatementsAndABuildWithoutScriptNone) {
  for (const ScriptedBuild& b : kScriptedBuilds) {
    EXPECT_EQ(sql->plTasksBuild(b.version, true), 1) << b.version;
    EXPECT_EQ(sql->plTasksBuild(b.version, false), b.statements) << b.version;
  }
  const std::string before = dump();
  EXPECT_EQ(sql->plTasksBuild("210208", true), 0);
  EXPECT_EQ(sql->plTasksBuild("210208", false), 0);
  sql->gUpdateBuild("210208");
  EXPECT_EQ(dump(), before);
}

TEST_F(ReleaseScripts, Build1NewMessageCategoryTabCaptionsAndTheAssessmentTable) {
  updateToRelease();
  // the next category id after the highest (25), the types 150 and 151 moved to it, 152 added
  EXPECT_EQ(rows("SELECT MsgCategoryId, IsCommonType FROM PortalMsgCategories WHERE "
                 "MsgCategoryValue = 'KVT'"),
            (Rows{{"26", "0"}}));
  EXPECT_EQ(rows("SELECT MsgTypeId, MsgCategoryId, MsgDirection FROM PortalMsgTypesAssign ORDER BY "
                 "MsgTypeId"),
            (Rows{{"100", "1", "0"},
                  {"150", "26", "0"},
                  {"151", "26", "1"},
                  {"152", "26", "0"},
                  {"153", "25", "0"}}));
  const std::string all = "Auswahl|Dokument|Ausgabe|Sortierung|Rg-Status";
  EXPECT_EQ(
      rows("SELECT DokV_Id, DokV_PropTabCaptions, DokV_DocPropTabCaptions FROM Dokumentvorlagen "
           "WHERE App_Id IN (1830, 1840, 1860) ORDER BY DokV_Id"),
      (Rows{{"5", all, all},
            {"6", all, all},
            {"7", all, all},
            {"21", "Auswahl|Rg-Status", "Auswahl|Rg-Status"},   // had the tab already
            {"22", "Auswahl|Dokument", "Auswahl|Dokument"}}));  // another key
  EXPECT_EQ(rows("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE FROM "
                 "INFORMATION_SCHEMA.COLUMNS "
                 "WHERE TABLE_NAME = 'eBescheidDaten' ORDER BY ORDINAL_POSITION"),
            (Rows{{"Id", "int", "NULL", "NO"},
                  {"PostbuchId", "int", "NULL", "YES"},
                  {"PortalMsgGuid", "varchar", "40", "NO"},
                  {"MeldungsId", "varchar", "40", "NO"},
                  {"Vorgang", "nvarchar", "50", "NO"},
                  {"Bescheiddatum", "datetime", "NULL", "NO"},
                  {"PdfBlob", "varbinary", "-1", "YES"},
                  {"isLocked", "bit", "NULL", "NO"}}));  // build 22
  EXPECT_EQ(one("SELECT COLUMNPROPERTY(OBJECT_ID('eBescheidDaten'), 'Id', 'IsIdentity')"), "1");
  // the defaults of the process and the lock flag (build 22), by name
  EXPECT_EQ(rows("SELECT name FROM sys.default_constraints WHERE parent_object_id = "
                 "OBJECT_ID('eBescheidDaten') ORDER BY name"),
            (Rows{{"DF_eBescheidDaten_isLocked"}, {"DF_eBescheidDaten_Vorgang"}}));
  db->execute(
      "INSERT INTO eBescheidDaten (PortalMsgGuid, MeldungsId, Bescheiddatum) VALUES ('G', 'M', "
      "'12.05.2021')");
  EXPECT_EQ(rows("SELECT Id, Vorgang, isLocked FROM eBescheidDaten"), (Rows{{"1", "01", "0"}}));
  EXPECT_EQ(rows("SELECT name, is_primary_key FROM sys.indexes WHERE object_id = "
                 "OBJECT_ID('eBescheidDaten') ORDER BY name"),
            (Rows{{"PK_eBescheidDaten", "1"}, {"UD_NCI_MeldungsId_Vorgang", "0"}}));
  EXPECT_EQ(
      tsql::testing::rawQuery(
          *db,
          "SELECT group_concat(name, ',') FROM pragma_index_info('UD_NCI_MeldungsId_Vorgang')"),
      (Rows{{"Vorgang,MeldungsId"}}));
  // the catalogue: the table, its columns, its primary index; the UD index is left out of it
  EXPECT_EQ(one("SELECT dcDescription FROM tSysQarnTables WHERE dcTableName = 'eBescheidDaten'"),
            "v21.02 - Bescheid-Daten");
  EXPECT_EQ(rows("SELECT c.dcColumnName, c.dcDescription, c.dlIDType, c.dbAnonymisieren FROM "
                 "tSysQarnColumns c "
                 "INNER JOIN tSysQarnTables t ON t.idSysQarnTable = c.flSysQarnTable "
                 "WHERE t.dcTableName = 'eBescheidDaten' ORDER BY c.idSysQarnColumn"),
            (Rows{{"Id", "Primärschlüssel, Eindeutige Id", "4", "0"},
                  {"PostbuchId", "Id des Postbucheintrages", "0", "0"},
                  {"PortalMsgGuid", "Guid der PortalMessage", "0", "0"},
                  {"MeldungsId", "Guid zum ADS", "0", "0"},
                  {"Vorgang", "Steuervorgang", "0", "0"},
                  {"Bescheiddatum", "Bescheiddatum aus Portalnachricht", "0", "0"},
                  {"PdfBlob", "Pdf-Datei", "0", "0"},
                  {"isLocked", "Daten aktuell in Bearbeitung", "0", "0"}}));
  EXPECT_EQ(rows("SELECT i.dcIndexName, i.dcColumnName, i.dlIndexOrder, i.dlIndexType, "
                 "i.dcDescription FROM tSysQarnIndexes i "
                 "INNER JOIN tSysQarnTables t ON t.idSysQarnTable = i.flSysQarnTable WHERE "
                 "t.dcTableName = 'eBescheidDaten'"),
            (Rows{{"PK_eBescheidDaten", "Id", "1", "2", "Primärindex"}}));
}

TEST_F(ReleaseScripts, Builds2To7ProcedureMessageTypeSyncVersionOrderTextsAndGroups) {
  updateToRelease();
  EXPECT_EQ(one("SELECT COUNT(*) FROM sys.procedures WHERE name = 'RE_RecordLinkUpdate'"), "1");
  EXPECT_EQ(rows("SELECT COLUMN_NAME, DATA_TYPE, IS_NULLABLE, COLUMN_DEFAULT FROM "
                 "INFORMATION_SCHEMA.COLUMNS "
                 "WHERE TABLE_NAME = 'RcSyncTime' AND COLUMN_NAME = 'SyncVersion'"),
            (Rows{{"SyncVersion", "smallint", "NO", "0"}}));
  EXPECT_EQ(rows("SELECT dcTabelle, SyncVersion FROM RcSyncTime"), (Rows{{"Adressen", "0"}}));
  // the empty text and the duplicates of type 3 are gone; the first of each and type 1 stay
  EXPECT_EQ(rows("SELECT Txt_Id, flAuftrag, dlAufTextTyp, Txt_Text FROM AuftragTeilText_v4 ORDER "
                 "BY Txt_Id"),
            (Rows{{"1", "1", "3", "Erstellung des Jahresabschlusses"},
                  {"4", "1", "1", "Erstellung des Jahresabschlusses"},
                  {"5", "2", "3", "Einkommensteuererklärung"}}));
  // an order follows its matter's group, unless the matter has none
  EXPECT_EQ(rows("SELECT idMPAuftrag, flAuftragsgruppe FROM tMPAuftrag ORDER BY idMPAuftrag"),
            (Rows{{"1", "3"}, {"2", "4"}, {"3", "5"}, {"4", "3"}}));
}

TEST_F(ReleaseScripts, Build21MessageAndObjectionColumnsWithTheirDescriptions) {
  updateToRelease();
  for (const char* table : {"eNachricht", "eEinspruch"}) {
    EXPECT_EQ(rows(std::string("SELECT COLUMN_NAME, DATA_TYPE, IS_NULLABLE FROM "
                               "INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = '") +
                   table + "' AND ORDINAL_POSITION > 3 ORDER BY ORDINAL_POSITION"),
              (Rows{{"LetzteAenderungAm", "datetime", "NO"},
                    {"LetzteAenderungVon", "int", "YES"},
                    {"ErinnerungAm", "datetime", "YES"},
                    {"ZuErledigenBis", "datetime", "YES"},
                    {"GesendetAm", "datetime", "YES"}}))  // build 22
        << table;
    // the row that was there got the moment of the update, a new row the moment of its insert
    EXPECT_EQ(one(std::string("SELECT COUNT(*) FROM ") + table +
                  " WHERE LetzteAenderungAm IS NULL OR LetzteAenderungVon IS NOT NULL"),
              "0");
    db->execute(std::string("INSERT INTO ") + table + " (Betreff) VALUES ('neu')");
    EXPECT_EQ(one(std::string("SELECT DATEDIFF(minute, LetzteAenderungAm, GETDATE()) FROM ") +
                  table + " WHERE Betreff = 'neu'"),
              "0");
    EXPECT_EQ(rows(std::string("SELECT c.dcColumnName, c.dcDescription FROM tSysQarnColumns c "
                               "INNER JOIN tSysQarnTables t "
                               "ON t.idSysQarnTable = c.flSysQarnTable WHERE t.dcTableName = '") +
                   table + "' ORDER BY c.dcColumnName"),
              (Rows{{"ErinnerungAm", "Erinnerung Am"},
                    {"GesendetAm", "An Elster gesendet am"},
                    {"LetzteAenderungAm", "Letzte Aenderung Am"},
                    {"LetzteAenderungVon", "Letzte Aenderung Von"},
                    {"ZuErledigenBis", "ZuErledigen Bis"}}))
        << table;
  }
}

TEST_F(ReleaseScripts, Build22TheRateTableItsKeysAndTheReferencesToIt) {
  updateToRelease();
  // (the row version is filled by the database; the layer keeps it out of the NOT NULL check)
  EXPECT_EQ(rows("SELECT COLUMN_NAME, DATA_TYPE, CASE WHEN DATA_TYPE = 'timestamp' THEN '' ELSE "
                 "IS_NULLABLE END "
                 "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'REt_MossSteuersaetze' ORDER "
                 "BY ORDINAL_POSITION"),
            (Rows{{"REt_MossSteuersaetze_Id", "int", "NO"},
                  {"La_Id", "int", "NO"},
                  {"Steuersatz", "decimal", "NO"},
                  {"GueltigAb", "datetime", "NO"},
                  {"GueltigBis", "datetime", "YES"},
                  {"RowVersion", "timestamp", ""}}));
  EXPECT_EQ(rows("SELECT NUMERIC_PRECISION, NUMERIC_SCALE FROM INFORMATION_SCHEMA.COLUMNS "
                 "WHERE TABLE_NAME = 'REt_MossSteuersaetze' AND COLUMN_NAME = 'Steuersatz'"),
            (Rows{{"9", "2"}}));
  EXPECT_EQ(one("SELECT COLUMNPROPERTY(OBJECT_ID('REt_MossSteuersaetze'), "
                "'REt_MossSteuersaetze_Id', 'IsIdentity')"),
            "1");
  EXPECT_EQ(rows("SELECT name, is_primary_key, is_unique FROM sys.indexes WHERE object_id = "
                 "OBJECT_ID('REt_MossSteuersaetze') "
                 "ORDER BY name"),
            (Rows{{"IDX_UNIQUE_REt_MossSteuersaetze_La_ID_GueltigAb_Steuersatz", "0", "1"},
                  {"PK_REt_MossSteuersaetze_Id", "1", "1"}}));
  EXPECT_EQ(
      tsql::testing::rawQuery(*db,
                              "SELECT group_concat(name, ',') FROM pragma_index_info("
                              "'IDX_UNIQUE_REt_MossSteuersaetze_La_ID_GueltigAb_Steuersatz')"),
      (Rows{{"La_Id,GueltigAb,Steuersatz"}}));
  // the foreign keys: to the countries with cascade, from bookings, booking lines and open items
  EXPECT_EQ(
      rows("SELECT f.name, OBJECT_NAME(f.parent_object_id), OBJECT_NAME(f.referenced_object_id), "
           "f.delete_referential_action "
           "FROM sys.foreign_keys f WHERE f.name LIKE '%REt_MossSteuersaetze%' ORDER BY f.name"),
      (Rows{
          {"REt_MossSteuersaetze_Land_La_Id_La_Id", "REt_MossSteuersaetze", "Land", "1"},
          {"UDBuch_REt_MossSteuersaetze_ID_flOssStSatzId", "Buchung", "REt_MossSteuersaetze", "0"},
          {"UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_Haben", "Buchungssatz",
           "REt_MossSteuersaetze", "0"},
          {"UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_Skonto", "Buchungssatz",
           "REt_MossSteuersaetze", "0"},
          {"UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_Soll", "Buchungssatz",
           "REt_MossSteuersaetze", "0"},
          {"UDOP_REt_MossSteuersaetze_ID_flOssStSatzId", "Offener_Posten", "REt_MossSteuersaetze",
           "0"}}));
  for (const char* c : {"Buchungssatz.flOssStSatzId_Soll", "Buchungssatz.flOssStSatzId_Haben",
                        "Buchungssatz.flOssStSatzId_Skonto", "Offener_Posten.flOssStSatzId",
                        "Buchung.flOssStSatzId"}) {
    const std::string column(c);
    const std::string table = column.substr(0, column.find('.')),
                      name = column.substr(column.find('.') + 1);
    EXPECT_EQ(rows("SELECT DATA_TYPE, IS_NULLABLE, COLUMN_DEFAULT FROM INFORMATION_SCHEMA.COLUMNS "
                   "WHERE TABLE_NAME = '" +
                   table + "' AND COLUMN_NAME = '" + name + "'"),
              (Rows{{"int", "YES", "NULL"}}))
        << c;
    EXPECT_EQ(one("SELECT c.dcDescription FROM tSysQarnColumns c INNER JOIN tSysQarnTables t ON "
                  "t.idSysQarnTable = c.flSysQarnTable "
                  "WHERE t.dcTableName = '" +
                  table + "' AND c.dcColumnName = '" + name + "'"),
              "Fremdschlüssel auf die Tabelle REt_MossSteuersaetze")
        << c;
  }
  EXPECT_EQ(one("SELECT COUNT(*) FROM Buchungssatz WHERE flOssStSatzId_Soll IS NOT NULL OR "
                "flOssStSatzId_Haben IS NOT NULL"),
            "0");
  EXPECT_EQ(
      tsql::testing::errorOf(*db, "UPDATE Buchungssatz SET flOssStSatzId_Skonto = 99999").number(),
      547);
  // the catalogue: table, columns and indexes; of the relations those that keep no UD prefix of
  // bookings (the UD ones of Buchungssatz are taken out again, also the one of a pre-release)
  EXPECT_EQ(
      one("SELECT dcDescription FROM tSysQarnTables WHERE dcTableName = 'REt_MossSteuersaetze'"),
      "v21.02 - Prozentsätze für MOSS/OSS, pro GueltigAb, Land und Prozentsatz ist nur ein Eintrag "
      "möglich");
  EXPECT_EQ(rows("SELECT c.dcColumnName, c.dcDescription, c.dlIDType FROM tSysQarnColumns c INNER "
                 "JOIN tSysQarnTables t "
                 "ON t.idSysQarnTable = c.flSysQarnTable WHERE t.dcTableName = "
                 "'REt_MossSteuersaetze' ORDER BY c.idSysQarnColumn"),
            (Rows{{"REt_MossSteuersaetze_Id", "Primärschlüssel, Eindeutige INT (AutoId)", "0"},
                  {"La_Id", "Verweis auf Land", "0"},
                  {"Steuersatz", "MOSS/OSS Steuersatz", "0"},
                  {"GueltigAb", "Gültigkeit ab Datum", "0"},
                  {"GueltigBis", "Gültigkeit bis Datum", "0"},
                  {"RowVersion", "RowVersion", "0"}}));
  EXPECT_EQ(
      rows("SELECT i.dcIndexName, i.dcColumnName, i.dlIndexOrder, i.dlIndexType, i.dcDescription "
           "FROM tSysQarnIndexes i "
           "INNER JOIN tSysQarnTables t ON t.idSysQarnTable = i.flSysQarnTable WHERE t.dcTableName "
           "= 'REt_MossSteuersaetze' "
           "ORDER BY i.dcIndexName, i.dlIndexOrder"),
      (Rows{
          {"IDX_UNIQUE_REt_MossSteuersaetze_La_ID_GueltigAb_Steuersatz", "La_Id", "1", "3", ""},
          {"IDX_UNIQUE_REt_MossSteuersaetze_La_ID_GueltigAb_Steuersatz", "GueltigAb", "2", "3", ""},
          {"IDX_UNIQUE_REt_MossSteuersaetze_La_ID_GueltigAb_Steuersatz", "Steuersatz", "3", "3",
           ""},
          {"PK_REt_MossSteuersaetze", "REt_MossSteuersaetze_Id", "1", "2", "Primärindex"}}));
  EXPECT_EQ(rows("SELECT dcRelationName, dcMasterTable, dcMasterColumn, dcDetailTable, "
                 "dcDetailColumn, dlRelationType "
                 "FROM tSysQarnRelations WHERE dcRelationName LIKE '%REt_MossSteuersaetze%' OR "
                 "dcRelationName LIKE '%UDBusSatz%' "
                 "ORDER BY dcRelationName"),
            (Rows{{"REt_MossSteuersaetze_Land_La_Id_La_Id", "Land", "La_Id", "REt_MossSteuersaetze",
                   "La_Id", "4"},
                  {"UDBuch_REt_MossSteuersaetze_ID_flOssStSatzId", "REt_MossSteuersaetze",
                   "REt_MossSteuersaetze_ID", "Buchung", "flOssStSatzId", "1"},
                  {"UDOP_REt_MossSteuersaetze_ID_flOssStSatzId", "REt_MossSteuersaetze",
                   "REt_MossSteuersaetze_ID", "Offener_Posten", "flOssStSatzId", "1"}}));
  EXPECT_EQ(one("SELECT COUNT(*) FROM sys.procedures WHERE name = 'REp_MossSteuersaetzePersist'"),
            "1");
  EXPECT_EQ(rows("SELECT OP_Id FROM Offener_Posten ORDER BY OP_Id"),
            (Rows{{"1"}}));  // those without a discount number go
}

TEST_F(ReleaseScripts, Build22NorthernIrelandAndTheRates) {
  updateToRelease();
  EXPECT_EQ(rows("SELECT La_Id - (SELECT MAX(La_Id) FROM Land WHERE dcISO2 <> 'XI'), La_Kurz, "
                 "La_Name, La_KZ, La_WaehrungBez, "
                 "La_WaehrungKz, La_EUR_Kurs, dcLandtyp, dcKFZ, dlLaendernummer, dcKurzbez FROM "
                 "Land WHERE dcISO2 = 'XI'"),
            (Rows{{"1", "NIR", "Nordirland", "2", "Pfund Sterling", "GBP", "0", "PS", "NI", "6",
                   "NORDIR"}}));
  auto rates = [&](const std::string& iso) {
    return rows(
        "SELECT r.Steuersatz, CONVERT(VARCHAR(10), r.GueltigAb, 104), ISNULL(CONVERT(VARCHAR(10), "
        "r.GueltigBis, 104), '') "
        "FROM REt_MossSteuersaetze r INNER JOIN Land l ON l.La_Id = r.La_Id WHERE l.dcISO2 = '" +
        iso + "' ORDER BY r.GueltigAb, r.Steuersatz");
  };
  // the standard rates of the details, each until the day before the next; then the set of
  // 01.07.2021 without an end
  EXPECT_EQ(rates("DE"), (Rows{{"19", "01.01.2015", "30.06.2020"},
                               {"16", "01.07.2020", "31.12.2020"},
                               {"19", "01.01.2021", ""},
                               {"7", "01.07.2021", ""},
                               {"19", "01.07.2021", ""}}));
  EXPECT_EQ(rates("IE"), (Rows{{"23", "01.01.2015", "31.08.2020"},
                               {"21", "01.09.2020", "28.02.2021"},
                               {"23", "01.03.2021", ""},
                               {"0", "01.07.2021", ""},
                               {"4.8", "01.07.2021", ""},
                               {"9", "01.07.2021", ""},
                               {"13.5", "01.07.2021", ""},
                               {"23", "01.07.2021", ""}}));
  EXPECT_EQ(rates("XI"), (Rows{{"5", "01.07.2021", ""}, {"20", "01.07.2021", ""}}));
  EXPECT_TRUE(rates("CH").empty());  // no standard rate, no set
  // Every set of 01.07.2021 as the list has it; none of the deleted rates.
  const std::pair<const char*, const char*> sets[] = {{"BE", "0,6,12,21"},
                                                      {"BG", "9,20"},
                                                      {"DK", "0,25"},
                                                      {"DE", "7,19"},
                                                      {"EE", "9,14,20"},
                                                      {"FI", "10,14,24"},
                                                      {"FR", "0,2.1,5.5,10,20"},
                                                      {"GR", "6,13,16,24"},
                                                      {"IE", "0,4.8,9,13.5,23"},
                                                      {"IT", "4,5,10,22"},
                                                      {"HR", "5,13,24"},
                                                      {"LV", "5,12,21"},
                                                      {"LT", "5,9,21"},
                                                      {"LU", "3,8,14,17"},
                                                      {"MT", "5,7,18"},
                                                      {"NL", "9,21"},
                                                      {"XI", "5,20"},
                                                      {"AT", "5,10,13,19,20"},
                                                      {"PL", "5,8,23"},
                                                      {"PT", "6,13,18,22,23"},
                                                      {"RO", "5,9,19"},
                                                      {"SE", "0,6,12,25"},
                                                      {"SK", "10,20"},
                                                      {"SI", "5,9.5,22"},
                                                      {"ES", "4,10,21"},
                                                      {"CZ", "10,15,21"},
                                                      {"HU", "5,18,27"},
                                                      {"CY", "5,9,19"}};
  for (const auto& [iso, list] : sets) {
    std::string found;
    for (const auto& r : rates(iso))
      if (r[1] == "01.07.2021") found += (found.empty() ? "" : ",") + r[0];
    EXPECT_EQ(found, list) << iso;
  }
  EXPECT_EQ(one("SELECT COUNT(*) FROM REt_MossSteuersaetze WHERE GueltigAb = '01.07.2021'"), "91");
}

TEST_F(ReleaseScripts, ASecondRunOfEveryScriptChangesNothing) {
  updateToRelease();
  const std::string first = dump();
  for (const ScriptedBuild& b : kScriptedBuilds) {
    EXPECT_EQ(runScript(b.version), b.statements);
    EXPECT_EQ(dump(), first) << b.version;
  }
}

}  // namespace
}  // namespace dbpatch::testing
