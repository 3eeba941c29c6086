// Insert, update and delete on the base table of the result, and transactions.
#include <gtest/gtest.h>

#include "record_set_fixture.h"

namespace rowsetcore::testing {
namespace {

// The rate-table statement of the tax-rate data object, for one rate id.
std::string rateTable(const std::string& condition) {
  return "SELECT Steuersatz.Stsatz_ID as plID, Steuersatz.Stschl_ID as plStSchlID, "
         "Steuersatz.Stsatz_Bezeichnung as psBezeichnung_StSatz, Steuersatz.Stsatz_GueltigVon as "
         "pdtGueltigVon, "
         "Steuersatz.Stsatz_GueltigBis as pdtGueltigBis, Steuersatz.Stsatz_Prozent as pcProzent, "
         "Steuersatz.Stsatz_Kz_EU as pbyKz_EU, Steuersatz.diVorsteuerBuchungskonto as "
         "pbVorsteuerBuchungskonto "
         "FROM Steuersatz WHERE " +
         condition;
}

class RecordSetEditTest : public RecordSetTest {
 protected:
  int32_t insertRow(int32_t row = 0) { return rs->glInsert(rows, row); }
  int32_t updateRow(int32_t row = 0) { return rs->glUpdate(rows, row); }
  void set(int32_t c, int32_t r, com::Variant v) { rows.array().at({c, r}) = std::move(v); }
};

TEST_F(RecordSetEditTest, InsertWritesTheSetColumnsAndLeavesTheNewKeyInColumnZero) {
  ASSERT_EQ(open(rateTable("Steuersatz.Stsatz_ID = -1")), status::Empty);
  const int32_t key = static_cast<int32_t>(
      number("SELECT StSchl_Id FROM tSteuerschluessel WHERE Kr_Id = 2 AND StSchl_Nr = 3"));
  set(1, 0, com::Variant(key));
  set(3, 0, com::Variant::date(com::dateSerial(2025, 1, 1)));
  set(5, 0, com::Variant::currency(190000));
  // columns 2 (description), 4 (valid to), 6 (EU marker) and 7 stay Empty: not written
  EXPECT_EQ(insertRow(), status::Current);
  const int32_t id = com::toLong(cell(0, 0));
  EXPECT_EQ(id, number("SELECT MAX(Stsatz_ID) FROM Steuersatz"));
  const std::string where = " FROM Steuersatz WHERE Stsatz_ID = " + std::to_string(id);
  EXPECT_EQ(number("SELECT Stschl_ID" + where), key);
  EXPECT_EQ(text("SELECT Stsatz_GueltigVon" + where), "2025-01-01 00:00:00");
  EXPECT_DOUBLE_EQ(
      scalar("SELECT Stsatz_Prozent" + where).r + scalar("SELECT Stsatz_Prozent" + where).i, 19.0);
  EXPECT_TRUE(scalar("SELECT Stsatz_Bezeichnung" + where).isNull());
  EXPECT_TRUE(scalar("SELECT Stsatz_GueltigBis" + where).isNull());
  EXPECT_EQ(number("SELECT Stsatz_Kz_EU" + where), 0);  // the column's default
}

TEST_F(RecordSetEditTest, InsertTakesRowZeroWhichTheCallerCopiedTheRowInto) {
  open(kStates);
  set(1, 0, com::Variant("Ausland"));
  set(2, 0, com::Variant("AU"));
  int32_t row = 2;  // its index before the copy
  EXPECT_EQ(rs->glInsert(rows, row), status::Current);
  EXPECT_EQ(com::toLong(cell(0, 0)), 17);
  EXPECT_EQ(text("SELECT Bul_Name FROM Bundesland WHERE Bul_Id = 17"), "Ausland");
  EXPECT_EQ(text("SELECT Bul_Name FROM Bundesland WHERE Bul_Id = 1"), "Baden-Württemberg");
}

TEST_F(RecordSetEditTest, AKeyTheDatabaseDoesNotGenerateIsTakenFromTheRowTheCallerStoodOn) {
  db->execute(
      "CREATE TABLE dbo.Kennziffer (Kz_Nr INT NOT NULL, Kz_Text NVARCHAR(30) NULL, "
      "CONSTRAINT PK_Kennziffer PRIMARY KEY (Kz_Nr))");
  db->execute(
      "INSERT INTO Kennziffer VALUES (10, N'zehn') INSERT INTO Kennziffer VALUES (20, N'zwanzig') "
      "INSERT INTO Kennziffer VALUES (30, N'dreißig')");
  ASSERT_EQ(open("SELECT Kz_Nr AS plID, Kz_Text AS psText FROM Kennziffer ORDER BY Kz_Nr"),
            status::Current);
  // As a data object inserts from row 2: its key (plID) written there, the other columns copied
  // into row 0, whose key stays that of the record 10.
  set(0, 2, com::Variant(int32_t{40}));
  set(1, 0, cell(1, 2));
  int32_t row = 2;
  EXPECT_EQ(rs->glInsert(rows, row), status::Current);
  EXPECT_EQ(com::toLong(cell(0, 0)), 40);
  EXPECT_EQ(text("SELECT Kz_Text FROM Kennziffer WHERE Kz_Nr = 40"), "dreißig");
  EXPECT_EQ(text("SELECT Kz_Text FROM Kennziffer WHERE Kz_Nr = 10"), "zehn");
}

TEST_F(RecordSetEditTest, UpdateWritesOnlyColumnsOfTheBaseTableAndNoEmptyOnes) {
  const std::string join =
      "SELECT Steuersatz.Stsatz_ID as plID, tSteuerschluessel.Stschl_Bezeichnung as "
      "psBezeichnung_Stschl, "
      "Steuersatz.Stsatz_Prozent as pcProzent, Steuersatz.Stsatz_Bezeichnung as "
      "psBezeichnung_StSatz "
      "FROM tSteuerschluessel LEFT JOIN Steuersatz ON tSteuerschluessel.Stschl_ID = "
      "Steuersatz.Stschl_ID  "
      "WHERE tSteuerschluessel.Kr_ID = 1 AND tSteuerschluessel.Stschl_Art=1 AND "
      "tSteuerschluessel.Stschl_Nr = 3 "
      "ORDER BY Steuersatz.StSatz_GueltigVon DESC";
  ASSERT_EQ(open(join), status::Current);
  const int32_t id = com::toLong(cell(0, 0));  // the 19 % rate from 2021
  set(1, 0, com::Variant("geändert"));         // a column of tSteuerschluessel: not written
  set(2, 0, com::Variant::currency(200000));
  set(3, 0, com::Variant());  // Empty: left as it is
  EXPECT_EQ(updateRow(), status::Current);
  const std::string where = " FROM Steuersatz WHERE Stsatz_ID = " + std::to_string(id);
  EXPECT_DOUBLE_EQ(
      scalar("SELECT Stsatz_Prozent" + where).r + scalar("SELECT Stsatz_Prozent" + where).i, 20.0);
  EXPECT_EQ(text("SELECT Stsatz_Bezeichnung" + where), "USt 19 %");
  EXPECT_EQ(text("SELECT StSchl_Bezeichnung FROM tSteuerschluessel WHERE Kr_Id = 1 AND StSchl_Art "
                 "= 1 AND StSchl_Nr = 3"),
            "Umsatzsteuer Regelsatz");
}

TEST_F(RecordSetEditTest, UpdateOfTheRowAsReadWritesTheSameValuesBack) {
  ASSERT_EQ(open(rateTable("Steuersatz.Stsatz_GueltigVon = '01.07.2020'")), status::Current);
  const auto before = db->execute("SELECT * FROM Steuersatz ORDER BY Stsatz_ID").front().rows;
  for (int32_t r = 0; r < rowCount(); ++r) {
    int32_t row = r;
    rs->glUpdate(rows, row);
  }
  EXPECT_EQ(db->execute("SELECT * FROM Steuersatz ORDER BY Stsatz_ID").front().rows, before);
}

TEST_F(RecordSetEditTest, DatesAreWrittenInTheStoredFormAndTheZeroDateAsNull) {
  ASSERT_EQ(open(rateTable("Steuersatz.Stsatz_ID = 1")), status::Current);
  set(3, 0, com::Variant("01.07.2021"));  // a date text of the regional form
  set(4, 0, com::Variant::date(0));       // the zero date: no date
  updateRow();
  EXPECT_EQ(text("SELECT Stsatz_GueltigVon FROM Steuersatz WHERE Stsatz_ID = 1"),
            "2021-07-01 00:00:00");
  EXPECT_TRUE(scalar("SELECT Stsatz_GueltigBis FROM Steuersatz WHERE Stsatz_ID = 1").isNull());
  set(3, 0, com::Variant("kein Datum"));
  EXPECT_NE(com::testing::errorNumberOf([&] { updateRow(); }), 0);
  EXPECT_EQ(text("SELECT Stsatz_GueltigVon FROM Steuersatz WHERE Stsatz_ID = 1"),
            "2021-07-01 00:00:00");
}

TEST_F(RecordSetEditTest, TextsWithQuotesCommentsAndBatchWordsAreStoredUnchanged) {
  open(kStates);
  // within the 50 characters of Bul_Name (a longer text is refused with 2628)
  const std::string odd = "O'Brien --x /* y */ GO dbo.Land ''; DROP TABLE t";
  set(1, 1, com::Variant(odd));
  updateRow(1);
  EXPECT_EQ(text("SELECT Bul_Name FROM Bundesland WHERE Bul_Id = 2"), odd);
  EXPECT_EQ(open("SELECT Bul_Id, Bul_Name FROM Bundesland WHERE Bul_Id = 2"), status::Current);
  EXPECT_EQ(cell(1, 0).stringValue(), odd);
}

TEST_F(RecordSetEditTest, DeleteByIdRemovesTheRecordOfTheBaseTable) {
  open(kStates);
  int32_t id = 5;
  rs->gDeleteByID(id);
  EXPECT_EQ(number("SELECT COUNT(*) FROM Bundesland"), 15);
  EXPECT_EQ(rs->plRecordCount(), 15);
  EXPECT_EQ(com::testing::errorNumberOf([&] { rs->gDeleteByID(id); }), 3021);
}

TEST_F(RecordSetEditTest, UpdateOfAVanishedRecordRaises) {
  open(kStates);
  db->execute("DELETE FROM Bundesland WHERE Bul_Id = 2");
  EXPECT_EQ(com::testing::errorNumberOf([&] { updateRow(1); }), 3021);
}

TEST_F(RecordSetEditTest, AResultWhoseKeyIsNoPrimaryKeyCannotBeEdited) {
  // flLand is the key column of the country-details statement but not the table's key: an
  // update by it would overwrite every details row of the country.
  ASSERT_EQ(open("Select TOP 1 flLand AS plID, ddGueltigAb AS pdtGueltigab, dlLaendergruppe as "
                 "plLaendergruppe, "
                 "dwStandardsteuersatz as MossProzentsatz FROM tLandDetails WHERE "
                 "tLandDetails.flLand=4 ORDER BY ddGueltigAb DESC"),
            status::Current);
  const auto before = db->execute("SELECT * FROM tLandDetails WHERE flLand = 4").front().rows;
  EXPECT_EQ(com::testing::errorNumberOf([&] { updateRow(); }), 3251);
  EXPECT_EQ(com::testing::errorNumberOf([&] { insertRow(); }), 3251);
  int32_t id = 4;
  EXPECT_EQ(com::testing::errorNumberOf([&] { rs->gDeleteByID(id); }), 3251);
  EXPECT_EQ(db->execute("SELECT * FROM tLandDetails WHERE flLand = 4").front().rows, before);
}

TEST_F(RecordSetEditTest, AResultWhoseKeyIsAnExpressionCannotBeEdited) {
  ASSERT_EQ(
      open("SELECT 1 as FeldDummy, StSchF_KR AS psKontenrahmen FROM tSteuerschluesselForeign WHERE "
           "StSchF_System = 1 "
           "AND StSchF_KR <> '' AND StSchF_KR IS NOT NULL GROUP BY StSchF_KR ORDER BY StSchF_KR"),
      status::Current);
  EXPECT_EQ(com::testing::errorNumberOf([&] { insertRow(); }), 3251);
}

TEST_F(RecordSetEditTest, RolledBackEditsAreGoneAndCommittedOnesStay) {
  open(kStates);
  int32_t begin = transaction::Begin, commit = transaction::Commit,
          rollback = transaction::Rollback;
  EXPECT_TRUE(rs->gbTransaction(begin));
  set(1, 0, com::Variant("Zurückgerollt"));
  insertRow();
  EXPECT_EQ(number("SELECT COUNT(*) FROM Bundesland"), 17);
  EXPECT_TRUE(rs->gbTransaction(rollback));
  EXPECT_EQ(number("SELECT COUNT(*) FROM Bundesland"), 16);

  rs->gbTransaction(begin);
  open(kStates);
  set(1, 0, com::Variant("Bestätigt"));
  insertRow();
  rs->gbTransaction(commit);
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(
      text("SELECT Bul_Name FROM Bundesland WHERE Bul_Id = (SELECT MAX(Bul_Id) FROM Bundesland)"),
      "Bestätigt");
}

TEST_F(RecordSetEditTest, NestedTransactionsCommitOnlyAtTheOutermostAndRollBackAll) {
  open(kStates);
  int32_t begin = transaction::Begin, commit = transaction::Commit,
          rollback = transaction::Rollback;
  rs->gbTransaction(begin);
  rs->gbTransaction(begin);
  int32_t id = 16;
  rs->gDeleteByID(id);
  rs->gbTransaction(commit);
  EXPECT_TRUE(db->inTransaction());
  rs->gbTransaction(rollback);
  EXPECT_EQ(number("SELECT COUNT(*) FROM Bundesland"), 16);
  EXPECT_EQ(com::testing::errorNumberOf([&] { rs->gbTransaction(commit); }), 3902);
  int32_t unknown = 4;
  EXPECT_EQ(com::testing::errorNumberOf([&] { rs->gbTransaction(unknown); }),
            com::err::InvalidCall);
}

TEST_F(RecordSetEditTest, AfterARollbackTheWalkGoesOnWithTheRowsAsTheyAreNow) {
  open(kStates);  // 1..3
  int32_t begin = transaction::Begin, rollback = transaction::Rollback;
  rs->gbTransaction(begin);
  set(1, 0, com::Variant("Vorübergehend"));
  insertRow();
  rs->gbTransaction(rollback);
  EXPECT_EQ(move(action::Next), status::Current);
  EXPECT_EQ(keys(), (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(rs->plRecordCount(), 16);
}

}  // namespace
}  // namespace rowsetcore::testing
