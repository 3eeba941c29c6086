// Build 22 on databases that differ from the demo data where an installation may: columns that
// an earlier pre-release made with a default, Irish country details that are missing.
#include "release_fixture.h"

namespace dbpatch::testing {
namespace {

using EarlierState = ReleaseTest;

// The booking columns were first made with the default 0, which clashes with the foreign keys:
// the script keeps the columns and their rows, makes the keys, and drops the defaults.
TEST_F(EarlierState, DefaultsOfThePreReleaseColumnsAreDropped) {
  db->execute(R"(
ALTER TABLE dbo.Buchungssatz ADD flOssStSatzId_Soll INT NULL CONSTRAINT DF_Buchungssatz_flOssStSatzId_Soll DEFAULT 0
ALTER TABLE dbo.Buchungssatz ADD flOssStSatzId_Haben INT NULL CONSTRAINT DF_Buchungssatz_flOssStSatzId_Haben DEFAULT 0
EXEC dbo.SYSp_MetaColumn_Persist 'Buchungssatz', 'flOssStSatzId_Soll', 'OSS Soll'
EXEC dbo.SYSp_MetaColumn_Persist 'Buchungssatz', 'flOssStSatzId_Haben', 'OSS Haben'
)");
  updateToRelease();
  EXPECT_TRUE(rows("SELECT name FROM sys.default_constraints WHERE parent_object_id = "
                   "OBJECT_ID('Buchungssatz') "
                   "AND name LIKE 'DF_Buchungssatz_flOssStSatzId%'")
                  .empty());
  EXPECT_EQ(one("SELECT COUNT(*) FROM sys.foreign_keys WHERE name LIKE "
                "'UDBusSatz_REt_MossSteuersaetze_ID_flOssStSatzId_%'"),
            "3");
  EXPECT_EQ(rows("SELECT Bus_Id, flOssStSatzId_Soll, flOssStSatzId_Haben, flOssStSatzId_Skonto "
                 "FROM Buchungssatz ORDER BY Bus_Id"),
            (Rows{{"1", "NULL", "NULL", "NULL"}, {"2", "NULL", "NULL", "NULL"}}));
  // a new booking without a rate, as the applications write one
  db->execute("INSERT INTO Buchungssatz (Bus_Id, WJ_Id, Bus_Monat) VALUES (3, 2, 4)");
  EXPECT_EQ(
      rows("SELECT flOssStSatzId_Soll, flOssStSatzId_Haben FROM Buchungssatz WHERE Bus_Id = 3"),
      (Rows{{"NULL", "NULL"}}));
  EXPECT_EQ(one("SELECT c.dcDescription FROM tSysQarnColumns c INNER JOIN tSysQarnTables t ON "
                "t.idSysQarnTable = c.flSysQarnTable "
                "WHERE t.dcTableName = 'Buchungssatz' AND c.dcColumnName = 'flOssStSatzId_Soll'"),
            "Fremdschlüssel auf die Tabelle REt_MossSteuersaetze");
}

// Ireland's rates of September 2020 and March 2021 added by the script after its copy of the
// rates: the copy takes them at once, with the ends the copy gives, and a second run of the
// script copies nothing again.
TEST_F(EarlierState, IrishDetailsAddedByTheScriptAreCopiedOnce) {
  db->execute(
      "DELETE d FROM dbo.tLandDetails d INNER JOIN dbo.Land l ON l.La_Id = d.flLand "
      "WHERE l.dcISO2 = 'IE' AND d.ddGueltigAb > '01.01.2015'");
  updateToRelease();
  EXPECT_EQ(
      rows("SELECT CONVERT(VARCHAR(10), d.ddGueltigAb, 104), d.dlLaendergruppe, "
           "d.dwStandardsteuersatz FROM tLandDetails d "
           "INNER JOIN Land l ON l.La_Id = d.flLand WHERE l.dcISO2 = 'IE' ORDER BY d.ddGueltigAb"),
      (Rows{{"01.01.2015", "1", "23"}, {"01.09.2020", "1", "21"}, {"01.03.2021", "1", "23"}}));
  const Rows standard{{"23", "01.01.2015", "31.08.2020"},
                      {"21", "01.09.2020", "28.02.2021"},
                      {"23", "01.03.2021", ""}};
  auto copied = [&] {
    return rows(
        "SELECT r.Steuersatz, CONVERT(VARCHAR(10), r.GueltigAb, 104), ISNULL(CONVERT(VARCHAR(10), "
        "r.GueltigBis, 104), '') "
        "FROM REt_MossSteuersaetze r INNER JOIN Land l ON l.La_Id = r.La_Id WHERE l.dcISO2 = 'IE' "
        "AND r.GueltigAb < '01.07.2021' ORDER BY r.GueltigAb");
  };
  EXPECT_EQ(copied(), standard);
  const std::string first = dump();
  EXPECT_EQ(runScript("210222"), 29);
  EXPECT_EQ(dump(), first);
}

}  // namespace
}  // namespace dbpatch::testing
