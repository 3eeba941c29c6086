// Statements in the shapes the data objects compose: nested outer joins in brackets, unions
// with their order, grouped lists, the rate valid on a key day and finds over output names.
#include "test_support.h"

namespace tsql::testing {
namespace {

class ComposedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::open(":memory:");
    db->execute(R"(
CREATE TABLE tSteuerschluessel (StSchl_Id INT IDENTITY PRIMARY KEY, Kr_Id INT NOT NULL, StSchl_Art TINYINT NOT NULL,
  StSchl_Nr INT NOT NULL, StSchl_Bezeichnung NVARCHAR(60), StSchl_Datum DATETIME, StSchl_Mitarbeiter INT)
CREATE TABLE tSteuerschluesselForeign (StSchF_ID INT IDENTITY PRIMARY KEY, StSchF_System INT NOT NULL, StSchF_KR NVARCHAR(20),
  StSchF_Art TINYINT, StSchF_Nr INT, StSchF_Bezeichnung NVARCHAR(60), dlSachverhalt13b INT DEFAULT 0)
CREATE TABLE tSteuerschluesselRelation (Rel_ID INT IDENTITY PRIMARY KEY, Rel_TalvexID INT REFERENCES tSteuerschluessel (StSchl_Id),
  Rel_ForeignID INT REFERENCES tSteuerschluesselForeign (StSchF_ID))
INSERT INTO tSteuerschluessel (Kr_Id, StSchl_Art, StSchl_Nr, StSchl_Bezeichnung, StSchl_Datum, StSchl_Mitarbeiter) VALUES
  (3, 1, 1, 'USt 19 %', '01.01.2021', 1), (3, 1, 2, 'USt 7 %', '01.01.2021', 1), (3, 2, 1, 'VSt 19 %', '01.01.2021', 1),
  (4, 1, 1, 'USt anderer Kontenrahmen', '01.01.2021', 1)
INSERT INTO tSteuerschluesselForeign (StSchF_System, StSchF_KR, StSchF_Art, StSchF_Nr, StSchF_Bezeichnung) VALUES
  (1, 'SKR03', 1, 81, 'Umsatz 19'), (1, 'SKR03', 1, 86, 'Umsatz 7'), (1, 'SKR04', 2, 9, 'Vorsteuer'), (2, '', 1, 1, 'Fremd2')
INSERT INTO tSteuerschluesselRelation (Rel_TalvexID, Rel_ForeignID) VALUES (1, 1), (4, 2)
)");
  }
  std::shared_ptr<Database> db;
};

const std::string kL =
    "tSteuerschluessel.StSchl_Id AS plID, tSteuerschluessel.Kr_Id AS plKr_Id, "
    "tSteuerschluessel.StSchl_Art AS pbySteuerart, "
    "tSteuerschluessel.StSchl_Nr AS plNr, tSteuerschluessel.StSchl_Bezeichnung AS psBezeichnung, "
    "tSteuerschluessel.StSchl_Datum AS pdtDatum, tSteuerschluessel.StSchl_Mitarbeiter AS "
    "plMitarbeiter";
const std::string kR = "tSteuerschluesselForeign.StSchF_System = 1 AND tSteuerschluessel.Kr_Id = 3";
const std::string kMapped =
    " FROM tSteuerschluessel INNER JOIN (tSteuerschluesselForeign INNER JOIN "
    "tSteuerschluesselRelation  "
    " ON tSteuerschluesselForeign.StSchF_ID = tsteuerschluesselrelation.Rel_ForeignID) "
    " ON tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID";

TEST_F(ComposedTest, KeyListOfAChartWithMappedAndUnmappedKeys) {
  std::string sql =
      "Select DISTINCT " + kL + ", 1 AS pbyZuordExist " + kMapped + " WHERE " + kR +
      " AND tsteuerschluesselrelation.Rel_ID Is Not Null UNION SELECT DISTINCT " + kL +
      ", 0 as pbyZuordExist FROM tSteuerschluessel LEFT JOIN (tSteuerschluesselForeign RIGHT JOIN "
      "tSteuerschluesselRelation  ON tSteuerschluesselForeign.StSchF_ID = "
      "tsteuerschluesselrelation.Rel_ForeignID)"
      " ON tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID WHERE "
      "tSteuerschluessel.Kr_Id= 3"
      " AND tSteuerschluessel.StSchl_Id Not In (SELECT tsteuerschluesselrelation.Rel_TalvexID" +
      kMapped + " WHERE " + kR + ") ORDER BY pbySteuerart, plNr";
  auto rows = query(*db, sql);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ((std::vector<std::string>{rows[0][0], rows[0][3], rows[0][7]}),
            (std::vector<std::string>{"1", "1", "1"}));
  EXPECT_EQ((std::vector<std::string>{rows[1][0], rows[1][3], rows[1][7]}),
            (std::vector<std::string>{"2", "2", "0"}));
  EXPECT_EQ((std::vector<std::string>{rows[2][0], rows[2][2], rows[2][7]}),
            (std::vector<std::string>{"3", "2", "0"}));
  EXPECT_EQ(rows[0][5], "2021-01-01 00:00:00");
}

TEST_F(ComposedTest, UnionOrderedByQualifiedColumns) {
  std::string cols =
      "tSteuerschluesselForeign.StSchF_ID AS plID, tSteuerschluesselForeign.StSchF_KR AS "
      "psKontenrahmen, "
      "tSteuerschluesselForeign.StSchF_Art AS pbySteuerart, tSteuerschluesselForeign.StSchF_Nr AS "
      "plNr";
  std::string sql =
      "SELECT DISTINCT " + cols +
      ", 0 as pbyZuordExist FROM tSteuerschluesselForeign LEFT JOIN tSteuerschluesselRelation "
      " ON tSteuerschluesselForeign.StSchF_Id = tsteuerschluesselrelation.Rel_ForeignID WHERE "
      "tSteuerschluesselForeign.StSchF_System = 1 AND tsteuerschluesselrelation.Rel_ID Is Null "
      "UNION SELECT DISTINCT " +
      cols +
      ", 0 as pbyZuordExist FROM tSteuerschluessel RIGHT JOIN (tSteuerschluesselForeign LEFT JOIN "
      "tSteuerschluesselRelation ON tSteuerschluesselForeign.StSchF_ID = "
      "tsteuerschluesselrelation.Rel_ForeignID) "
      "ON tSteuerschluessel.StSchl_Id = tsteuerschluesselrelation.Rel_TalvexID WHERE "
      "tSteuerschluesselForeign.StSchF_System = 1 "
      "AND tsteuerschluesselrelation.Rel_ID Is Not Null AND tSteuerschluessel.Kr_Id <> 3 "
      "ORDER BY tSteuerschluesselForeign.StSchF_Art, tSteuerschluesselForeign.StSchF_Nr";
  EXPECT_EQ(query(*db, sql), (Rows{{"2", "SKR03", "1", "86", "0"}, {"3", "SKR04", "2", "9", "0"}}));
}

TEST_F(ComposedTest, GroupedChartListWithTheConditionInTheSource) {
  std::string sql =
      "SELECT 1 as FeldDummy, StSchF_KR AS psKontenrahmen FROM tSteuerschluesselForeign WHERE "
      "StSchF_System = 1 "
      "AND StSchF_KR <> '' AND StSchF_KR IS NOT NULL GROUP BY StSchF_KR HAVING StSchF_KR LIKE "
      "'skr%' ORDER BY StSchF_KR";
  EXPECT_EQ(query(*db, sql), (Rows{{"1", "SKR03"}, {"1", "SKR04"}}));
}

TEST_F(ComposedTest, FindOverOutputNamesOfAnOpenResult) {
  std::string inner =
      "SELECT tSteuerschluesselForeign.StSchF_Nr AS plForeignNr, "
      "tSteuerschluesselForeign.StSchF_Art AS pbyForeignArt, "
      "tSteuerschluesselForeign.dlSachverhalt13b AS plForeignSachverhalt13b FROM "
      "tSteuerschluesselForeign "
      "ORDER BY tSteuerschluesselForeign.StSchF_Nr";
  std::string sql =
      "SELECT * FROM (" + inner +
      ") AS found WHERE (plForeignNr=86) AND (pbyForeignArt=1) AND (plForeignSachverhalt13b=0)";
  EXPECT_EQ(query(*db, sql), (Rows{{"86", "1", "0"}}));
}

// The foreign keys mapped to own keys of a chart or not mapped at all: a subquery over a comma join
// that names the outer table again, and IS Null written in mixed case.
TEST_F(ComposedTest, ForeignKeysMappedToAChartOrNotAtAll) {
  std::string sql =
      "Select tSteuerschluesselForeign.StSchF_ID AS plID FROM tSteuerschluesselForeign LEFT JOIN "
      "tSteuerschluesselRelation "
      " ON tSteuerschluesselForeign.StSchF_Id = tsteuerschluesselrelation.Rel_ForeignID WHERE "
      "tSteuerschluesselForeign.StSchF_System = 1 AND (tsteuerschluesselrelation.Rel_TalvexID IN "
      "(SELECT tsteuerschluesselrelation.Rel_TalvexID FROM tSteuerschluesselRelation , "
      "tSteuerschluessel "
      "WHERE tsteuerschluesselrelation.Rel_TalvexID = tSteuerschluessel.StSchl_Id AND "
      "tSteuerschluessel.Kr_Id = 3) OR tsteuerschluesselrelation.Rel_TalvexID IS Null) "
      "ORDER BY tSteuerschluesselForeign.StSchF_Art, tSteuerschluesselForeign.StSchF_Nr";
  EXPECT_EQ(query(*db, sql), (Rows{{"1"}, {"3"}}));
}

TEST_F(ComposedTest, OssRateIdOnAKeyDayWithTheDateInCast) {
  db->execute(R"(
CREATE TABLE Land (La_Id INT PRIMARY KEY, La_Name NVARCHAR(50), dcISO2 VARCHAR(2))
CREATE TABLE REt_MossSteuersaetze (REt_MossSteuersaetze_Id INT IDENTITY PRIMARY KEY, La_Id INT, Steuersatz DECIMAL(9,2), GueltigAb DATETIME)
INSERT INTO Land VALUES (1, 'Irland', 'IE')
INSERT INTO REt_MossSteuersaetze (La_Id, Steuersatz, GueltigAb) VALUES (1, 23, '01.01.2012'), (1, 21, '01.09.2020'), (1, 13.5, '01.09.2020'), (1, 23, '01.03.2021')
)");
  std::string sql =
      "SELECT REt_MossSteuersaetze_Id FROM REt_MossSteuersaetze S1  INNER JOIN dbo.Land L1 ON "
      "L1.La_Id = S1.La_Id  WHERE "
      "l1.dcISO2 = 'ie'   AND s1.GueltigAb = (SELECT MAX(GueltigAb) FROM dbo.REt_MossSteuersaetze "
      "                        WHERE GueltigAb <= CAST('15.12.2020 13:45:00' AS DATETIME)          "
      "                AND La_Id = L1.La_Id) "
      "   AND s1.Steuersatz = 13.5";
  EXPECT_EQ(query(*db, sql), (Rows{{"3"}}));
  EXPECT_EQ(
      query(*db,
            " SELECT Steuersatz FROM dbo.REt_MossSteuersaetze WHERE REt_MossSteuersaetze_ID = 2"),
      (Rows{{"21"}}));
  // AND( without a blank before the bracket
  db->execute(
      "CREATE TABLE tLandDetails (flLand INT, dwStandardsteuersatz DECIMAL(9,2)); INSERT INTO "
      "tLandDetails VALUES (1, 23)");
  EXPECT_EQ(query(*db,
                  "SELECT La_Id as plLaId FROM Land l1 WHERE dcISO2 = 'IE'   AND(EXISTS (SELECT "
                  "dwStandardsteuersatz FROM tLandDetails "
                  "                WHERE flLand = l1.La_Id and dwStandardsteuersatz > 0))"),
            (Rows{{"1"}}));
}

}  // namespace
}  // namespace tsql::testing
