// Builds 3 and 7 of the office-organisation area on the demo database: the client's text
// template column with its relation, cascading after build 3 and "set null" after build 7
// however often build 7 runs; build 7 without the column does nothing.
#include "korg_area_fixture.h"

namespace dbpatch::testing {
namespace {

class KOrgBuilds3And7Test : public KOrgAreaTest {
 protected:
  void SetUp() override {
    KOrgAreaTest::SetUp();
    ASSERT_TRUE(runBuild(1)) << describeError();  // the templates that build 3 refers to
  }
  Rows relation() {
    return rows(
        "SELECT dcRelationName, dcMasterTable, dcMasterColumn, dcDetailColumn, dlRelationType "
        "FROM tSysQarnRelations WHERE dcDetailTable = 'MandantZusatz'");
  }
  Rows clients() { return rows("SELECT idMaZu, flTextVorlage FROM MandantZusatz ORDER BY 1"); }
};

TEST_F(KOrgBuilds3And7Test, Build3TheTemplateColumnAndItsCascadingRelation) {
  ASSERT_TRUE(runBuild(3)) << describeError();
  EXPECT_EQ(stepLines(), (Lines{"Aktualisiere Tabellen - MandantZusatz", "step"}));
  EXPECT_EQ(rows("SELECT c.dcDescription, c.dlDataType, c.dlAttribute FROM tSysQarnColumns c "
                 "INNER JOIN tSysQarnTables t ON t.idSysQarnTable = c.flSysQarnTable WHERE "
                 "t.dcTableName = 'MandantZusatz' AND c.dcColumnName = 'flTextVorlage'"),
            (Rows{{"ID der Textvorlage in der Tabelle RechnungTextVorlagen", "4", "1"}}));
  EXPECT_EQ(relation(),
            (Rows{{"MandantZusatz_RechnungTextVorlagen_flTextVorlage_ID_RgTextVorlagen",
                   "RechnungTextVorlagen", "ID_RgTextVorlagen", "flTextVorlage", "4"}}));
  EXPECT_EQ(clients(), (Rows{{"1", "NULL"}, {"2", "NULL"}}));
  expectSecondRunChangesNothing(3);
}

TEST_F(KOrgBuilds3And7Test, Build7LeavesTheRelationSetNullHoweverOftenItRuns) {
  ASSERT_TRUE(runBuild(3)) << describeError();
  for (int pass = 1; pass <= 3; ++pass) {
    ASSERT_TRUE(runBuild(7)) << describeError();
    EXPECT_EQ(stepLines(), (Lines{"Aktualisiere Tabellen - MandantZusatz", "step"}));
    EXPECT_EQ(relation(),
              (Rows{{"MandantZusatz_RechnungTextVorlagen_flTextVorlage_ID_RgTextVorlagen",
                     "RechnungTextVorlagen", "ID_RgTextVorlagen", "flTextVorlage", "6"}}))
        << "pass " << pass;
  }
  // A client whose template goes keeps its row and loses the reference.
  db->execute("UPDATE MandantZusatz SET flTextVorlage = 2 WHERE idMaZu = 2");
  db->execute("DELETE FROM RechnungTextVorlagen WHERE ID_RgTextVorlagen = 2");
  EXPECT_EQ(clients(), (Rows{{"1", "NULL"}, {"2", "NULL"}}));
}

TEST_F(KOrgBuilds3And7Test, Build7CreatesAMissingRelationAndWithoutTheColumnDoesNothing) {
  const std::string before = dump();
  ASSERT_TRUE(runBuild(7)) << describeError();
  EXPECT_EQ(stepLines(), (Lines{"Aktualisiere Tabellen - MandantZusatz", "step"}));
  EXPECT_EQ(dump(), before);

  // The column without its relation (the relation to drop is missing: passed over).
  db->execute("ALTER TABLE MandantZusatz ADD flTextVorlage INT NULL");
  ASSERT_TRUE(runBuild(7)) << describeError();
  EXPECT_EQ(relation(),
            (Rows{{"MandantZusatz_RechnungTextVorlagen_flTextVorlage_ID_RgTextVorlagen",
                   "RechnungTextVorlagen", "ID_RgTextVorlagen", "flTextVorlage", "6"}}));
}

TEST_F(KOrgBuilds3And7Test, AFailingRelationEndsTheStepWithItsName) {
  // A reference to a template that does not exist: the relation cannot be made.
  db->execute("ALTER TABLE MandantZusatz ADD flTextVorlage INT NULL");
  db->execute("UPDATE MandantZusatz SET flTextVorlage = 99");
  ASSERT_TRUE(runBuild(3)) << "the column is there: build 3 stops before the relation";
  ASSERT_FALSE(runBuild(7));
  const com::Array& e = error.array();
  EXPECT_EQ(com::toLong(e.at({0})), 547);
  EXPECT_TRUE(com::toString(e.at({1})).ends_with(
      "\r\ndbpatch2102.CDBUpdate_KOrg.mChangeTableMandantZusatz_B7"))
      << com::toString(e.at({1}));
  EXPECT_EQ(relation(), Rows{});
}

}  // namespace
}  // namespace dbpatch::testing
