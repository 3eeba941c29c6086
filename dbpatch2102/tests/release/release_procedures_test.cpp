// The two procedures of the release's scripts on the updated demo database: the rate persisted
// by country code with its message for every outcome, and the receipt link of a booking.
#include "release_fixture.h"

namespace dbpatch::testing {
namespace {

class UpdatedDemoDatabase : public ReleaseTest {
 protected:
  void SetUp() override {
    ReleaseTest::SetUp();
    updateToRelease();
  }
};

class RatePersist : public UpdatedDemoDatabase {
 protected:
  // The message of one call: country code, rate, from, until (NULL when empty), delete flag.
  std::string persist(const std::string& kurz, const std::string& rate, const std::string& from,
                      const std::string& until, int deleteFlag) {
    return one(
        "DECLARE @msg NVARCHAR(255)\n"
        "EXEC dbo.REp_MossSteuersaetzePersist '" +
        kurz + "', " + rate + ", '" + from + "', " +
        (until.empty() ? std::string("NULL") : "'" + until + "'") + ", " +
        std::to_string(deleteFlag) + ", @msg OUTPUT\nSELECT @msg");
  }
  Rows austria(const std::string& rate) {
    return rows(
        "SELECT r.Steuersatz, CONVERT(VARCHAR(10), r.GueltigAb, 104), ISNULL(CONVERT(VARCHAR(10), "
        "r.GueltigBis, 104), '') "
        "FROM REt_MossSteuersaetze r INNER JOIN Land l ON l.La_Id = r.La_Id WHERE l.dcISO2 = 'AT' "
        "AND r.Steuersatz = " +
        rate + " ORDER BY r.GueltigAb");
  }
};

TEST_F(RatePersist, EveryOutcomeWithItsMessage) {
  const std::string total = one("SELECT COUNT(*) FROM REt_MossSteuersaetze");
  // insert, change (the end of the rate), delete
  EXPECT_EQ(persist("A", "7.5", "01.01.2022", "", 0),
            "Der Steuersatz wurde erfolgreich eingefügt (A, 7.50, 01.01.2022).");
  EXPECT_EQ(austria("7.5"), (Rows{{"7.5", "01.01.2022", ""}}));
  EXPECT_EQ(persist("A", "7.5", "01.01.2022", "31.12.2022", 0),
            "Der Steuersatz wurde erfolgreich geändert (A, 7.50, 01.01.2022).");
  EXPECT_EQ(austria("7.5"), (Rows{{"7.5", "01.01.2022", "31.12.2022"}}));
  EXPECT_EQ(persist("A", "7.5", "01.01.2022", "", 1),
            "Der Steuersatz wurde erfolgreich gelöscht (A, 7.50, 01.01.2022).");
  EXPECT_TRUE(austria("7.5").empty());
  // a country that is not there, a rate to delete that is not there: nothing written
  EXPECT_EQ(persist("ZZ", "7.5", "01.01.2022", "", 0),
            "Für das Land \"ZZ\" konnte kein Eintrag in der Tabelle \"Land\" gefunden werden.");
  EXPECT_EQ(persist("A", "8", "01.01.2022", "", 1),
            "Beim Einfügen eines Steuersatzes muss der Parameter @Delete ungleich 1 sein. (A, "
            "8.00, 01.01.2022) "
            "Der Steuersatz wird nicht eingefügt.");
  EXPECT_EQ(one("SELECT COUNT(*) FROM REt_MossSteuersaetze"), total);
}

// A rate that a booking refers to cannot be deleted: the procedure reports the database's error.
TEST_F(RatePersist, ADatabaseErrorIsReportedWithItsNumber) {
  db->execute(
      "UPDATE Buchungssatz SET flOssStSatzId_Soll = (SELECT r.REt_MossSteuersaetze_Id FROM "
      "REt_MossSteuersaetze r "
      "INNER JOIN Land l ON l.La_Id = r.La_Id WHERE l.dcISO2 = 'AT' AND r.Steuersatz = 13 AND "
      "r.GueltigAb = '01.07.2021') "
      "WHERE Bus_Id = 1");
  EXPECT_EQ(persist("A", "13", "01.07.2021", "", 1),
            "Beim Löschen des Steuersatzes (A, 13.00, 01.07.2021) ist der Fehler mit der Nummer  "
            "547 aufgetreten.");
  EXPECT_EQ(austria("13"), (Rows{{"13", "01.07.2021", ""}}));
}

class RecordLink : public UpdatedDemoDatabase {
 protected:
  void link(const std::string& arguments) {
    db->execute("EXEC dbo.RE_RecordLinkUpdate " + arguments);
  }
  Rows receipts(int booking) {
    return rows(
        "SELECT Ps_Id, WJ_Id, archivNumber, Buchungsmonat, dokVerweisArt, dokPfadName FROM "
        "tBuchBelegDokument "
        "WHERE Bus_Id = " +
        std::to_string(booking) + " ORDER BY idBuchBelegDokument");
  }
  Rows archiveBook() {
    return rows("SELECT archiveKey, total, entryId FROM ZEB_Archivebuch ORDER BY id");
  }
};

// The booking of the office supplies (Bus_Id 1) has its archive receipt UA:4711 with an archive
// book entry and an older link of kind 2.
TEST_F(RecordLink, ANewKeyReplacesTheReceiptAndMovesTheArchiveBookEntry) {
  link("@accountId = 1, @total = 119, @documentKey = 'DOC-17', @archiveKey = '4712'");
  EXPECT_EQ(receipts(1), (Rows{{"2", "2", "UA:4712", "2", "6", "Beleg RE-2021-17"}}));
  EXPECT_EQ(rows("SELECT documentKey, buSatzId, accYearId FROM ZEB_RecordEntry"),
            (Rows{{"UA:DOC-17", "1", "2"}}));
  EXPECT_EQ(rows("SELECT DokVerweis FROM Buchungssatz WHERE Bus_Id = 1"), (Rows{{"1"}}));
  EXPECT_EQ(archiveBook(), (Rows{{"UA:4712", "119", "1"}}));
  // a second link keeps the record entry there is, and with an empty key the key it had
  link("1, 119, 'DOC-18', ''");
  EXPECT_EQ(receipts(1), (Rows{{"2", "2", "UA:4712", "2", "6", "Beleg RE-2021-17"}}));
  EXPECT_EQ(rows("SELECT documentKey FROM ZEB_RecordEntry"), (Rows{{"UA:DOC-17"}}));
  EXPECT_EQ(archiveBook(), (Rows{{"UA:4712", "119", "1"}}));
}

TEST_F(RecordLink, AnExternalArchiveTakesItsOwnPrefix) {
  link(
      "@accountId = 1, @total = 119, @documentKey = 'DOC-17', @archiveKey = '4712', @isExtern = 1");
  EXPECT_EQ(receipts(1), (Rows{{"2", "2", "Dw:4712", "2", "6", "Beleg RE-2021-17"}}));
  EXPECT_EQ(rows("SELECT documentKey FROM ZEB_RecordEntry"), (Rows{{"Dw:DOC-17"}}));
  EXPECT_EQ(archiveBook(), (Rows{{"Dw:4712", "119", "1"}}));
}

// A new archive item drops the old receipt first: the receipt id and the old key are not taken
// over, and the archive book gets an entry of its own.
TEST_F(RecordLink, ANewArchiveItemStartsAfresh) {
  link(
      "@accountId = 1, @total = 50, @documentKey = '', @archiveKey = '4713', @isNewArchiveBookItem "
      "= 1");
  EXPECT_EQ(receipts(1), (Rows{{"2", "2", "UA:4713", "2", "6", "BDV-Dokument"}}));
  EXPECT_TRUE(rows("SELECT * FROM ZEB_RecordEntry").empty());  // no document key
  EXPECT_EQ(archiveBook(), (Rows{{"UA:4711", "119", "1"}, {"UA:4713", "50", "1"}}));
}

// The machine's booking (Bus_Id 2) has no archive receipt yet, two older links, and its asset.
TEST_F(RecordLink, TheAssetsOfTheBookingAreMarkedAndTheOlderLinksGo) {
  link("2, 2380, 'DOC-20', 'M-1'");
  EXPECT_EQ(receipts(2), (Rows{{"2", "2", "UA:M-1", "3", "6", "BDV-Dokument"}}));
  EXPECT_EQ(rows("SELECT WG_Id, DokVerweis FROM Wirtschaftsgut"), (Rows{{"1", "1"}}));
  EXPECT_EQ(rows("SELECT Bus_Id, DokVerweis FROM Buchungssatz ORDER BY Bus_Id"),
            (Rows{{"1", "0"}, {"2", "1"}}));
  EXPECT_EQ(archiveBook(), (Rows{{"UA:4711", "119", "1"}, {"UA:M-1", "2380", "2"}}));
}

// A booking that does not exist: its links are removed, nothing is written, the archive book is
// not called.
TEST_F(RecordLink, ABookingThatIsNotThereEndsAfterTheLinksAreRemoved) {
  db->execute(
      "INSERT INTO tBuchBelegDokument (Ps_Id, WJ_Id, Bus_Id, archivNumber, Buchungsmonat, "
      "dokVerweisArt, dokPfadName) "
      "VALUES (2, 2, 99, NULL, 1, 2, 'verwaist')");
  link("99, 10, 'DOC', 'X'");
  EXPECT_TRUE(receipts(99).empty());
  EXPECT_TRUE(rows("SELECT * FROM ZEB_RecordEntry").empty());
  EXPECT_EQ(archiveBook(), (Rows{{"UA:4711", "119", "1"}}));
}

}  // namespace
}  // namespace dbpatch::testing
