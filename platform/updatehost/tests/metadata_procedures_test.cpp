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
