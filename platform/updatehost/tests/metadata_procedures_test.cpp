// The catalogue procedures and dbo.ConstraintExists as update scripts call them.
#include "host_fixture.h"

namespace updatehost::testing {
namespace {

using Procedures = HostFixture;

TEST_F(Procedures, PersistTwiceKeepsOneEntryWithTheLastValues) {
  for (const char* description : {"alt", "v21.02 - Bescheid-Daten"}) {
    db->execute(std::string("EXEC dbo.SYSp_MetaTable_Persist @TableName = 'eBescheidDaten', "
                            "@TableDescription = '") +
                description + "'");
    db->execute(
        std::string(
            "EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eBescheidDaten', @ColumnName = 'Id', "
            "@ColumnDescription = '") +
        description + "', @ColumnIDType = 4, @ColumnAnonymisieren = 0");
    db->execute(
        "EXEC dbo.SYSp_MetaIndex_Persist @TableName = 'eBescheidDaten', @ColumnName = 'Id', "
        "@IndexName = 'PK_eBescheidDaten', "
        "@ColumnOrder = 0, @IndexOrder = 1, @IndexType = 2, @Description = 'Primärindex'");
    db->execute(
        "EXEC dbo.SYSp_MetaRelation_Persist @MasterTableName = 'Land', @MasterColumnName = "
        "'La_Id', "
        "@DetailTableName = 'REt_MossSteuersaetze', @DetailColumnName = 'La_Id', "
        "@RelationName = 'REt_MossSteuersaetze_Land_La_Id_La_Id', @RelationType = 4");
  }
  EXPECT_EQ(text("SELECT COUNT(*), MAX(dcDescription) FROM dbo.tSysQarnTables"),
            "1/v21.02 - Bescheid-Daten");
  EXPECT_EQ(text("SELECT COUNT(*), MAX(dcDescription), MAX(dlIDType) FROM dbo.tSysQarnColumns"),
            "1/v21.02 - Bescheid-Daten/4");
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.tSysQarnIndexes WHERE dlIndexType = 2"), 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM dbo.tSysQarnRelations WHERE dlRelationType = 4"), 1);
}

TEST_F(Procedures, AColumnOfATableNotYetKnownEntersTheTableToo) {
  db->execute(
      "EXEC dbo.SYSp_MetaColumn_Persist @TableName = 'eNachricht', @ColumnName = 'GesendetAm', "
      "@ColumnDescription = 'An Elster gesendet am', @ColumnIDType = 0, @ColumnAnonymisieren = 0");
  EXPECT_EQ(text("SELECT t.dcTableName, c.dcColumnName FROM dbo.tSysQarnColumns c "
                 "JOIN dbo.tSysQarnTables t ON t.idSysQarnTable = c.flSysQarnTable"),
            "eNachricht/GesendetAm");
}

TEST_F(Procedures, ConstraintExistsIsZeroForAMissingConstraint) {
  db->execute(
      "CREATE TABLE dbo.Buchungssatz (Bus_Id INT NOT NULL CONSTRAINT PK_Buchungssatz PRIMARY KEY, "
      "flOssStSatzId_Soll INT NULL CONSTRAINT DF_Buchungssatz_flOssStSatzId_Soll DEFAULT 0)");
  EXPECT_EQ(
      number("SELECT dbo.ConstraintExists('Buchungssatz', 'DF_Buchungssatz_flOssStSatzId_Soll')"),
      1);
  EXPECT_EQ(number("SELECT dbo.ConstraintExists('Buchungssatz', 'PK_Buchungssatz')"), 1);
  EXPECT_EQ(
      number("SELECT dbo.ConstraintExists('Buchungssatz', 'DF_Buchungssatz_flOssStSatzId_Haben')"),
      0);
  db->execute("ALTER TABLE dbo.Buchungssatz DROP CONSTRAINT DF_Buchungssatz_flOssStSatzId_Soll");
  EXPECT_EQ(
      number("SELECT dbo.ConstraintExists('Buchungssatz', 'DF_Buchungssatz_flOssStSatzId_Soll')"),
      0);
}

}  // namespace
}  // namespace updatehost::testing

namespace updatehost::testing {
namespace {

// The metadata text of build 6: one EXEC per line, each ended by a semicolon.
TEST_F(Procedures, SeveralCallsInOneTextThroughTheDatabaseObject) {
  const char* columns[] = {"Id", "MandantId", "SeiteGuid", "Betrag"};
  std::string text =
      "EXEC dbo.SYSp_MetaTable_Persist @TableName = 'ZEB_PortalData', @TableDescription = '';";
  for (const char* c : columns)
    text +=
        std::string(
            "\r\nEXEC dbo.SYSp_MetaColumn_Persist @TableName = 'ZEB_PortalData', @ColumnName = '") +
        c + "', @ColumnDescription = '" +
        (std::string(c) == "Id" ? "Primärschlüssel, Eindeutige Id" : "") +
        "', @ColumnIDType = " + (std::string(c) == "Id" ? "4" : "0") +
        ", @ColumnAnonymisieren = 0;";
  dbu->gExecute(text);
  dbu->gExecute(text);
  EXPECT_EQ(
      this->text(
          "SELECT c.dcColumnName, c.dlIDType FROM dbo.tSysQarnColumns c JOIN dbo.tSysQarnTables t "
          "ON t.idSysQarnTable = c.flSysQarnTable WHERE t.dcTableName = 'ZEB_PortalData' "
          "ORDER BY c.idSysQarnColumn"),
      "Id/4,MandantId/0,SeiteGuid/0,Betrag/0");
}

}  // namespace
}  // namespace updatehost::testing
